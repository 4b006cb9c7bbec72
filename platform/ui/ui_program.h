#pragma once

#include "platform/ui/gl_objects.h"

namespace platform {

// The attribute locations of the 2D layer's one program.
enum UiAttribute : GLuint { kUiPosition = 0, kUiTexCoord = 1, kUiColor = 2 };

// Textured, tinted quads: positions in points, mapped to clip space by the uniform "u_toClip"
// (scale xy, offset zw); "u_texture" samples unit 0. Empty on failure, which is logged.
GlProgram buildUiProgram();

}  // namespace platform
