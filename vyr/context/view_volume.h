#pragma once

#include "vyr/util/bound_box.h"
#include "vyr/util/outcode.h"

namespace vyr {

// The box, under the current context's matrix-stack top (and mirror matrix while mirroring),
// against the view volume of its view matrix and device projection.
ClipResult VYR_Clip(const BOUNDBOX& box);

}  // namespace vyr
