#pragma once

#include <GLES2/gl2.h>

#include "vyr/gl/objects.h"

namespace vyr::gl {

// An empty RGBA texture to draw into: linear filtering, clamped at the border, so that linear
// filtering there never wraps round to the far side (clamping also keeps a side that is no power
// of two complete on ES 2.0). The active unit and unit 0's binding are as
// before. Empty when GL makes no texture.
Texture CreateColourTarget(GLsizei width, GLsizei height);

}  // namespace vyr::gl
