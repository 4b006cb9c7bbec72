#pragma once

#include <cstdint>

#include "vyr/math/vector_types.h"
#include "vyr/util/bound_box.h"

namespace vyr {

// Where a set of clip-space points (before the division by w) lies against the view volume
// -w <= x, y, z <= w.
enum class ClipResult : int32_t {
    Outside = 0,   // all beyond one plane
    Inside = 1,    // all within, on the boundary included
    Crossing = 2,  // anything else, also sets that pass outside a corner of the volume
};

// The eight corners of a box.
ClipResult VYR_ClipMesh(const D3DXVECTOR4* points);
// The three corners of a triangle.
ClipResult VYR_ClipTri(const D3DXVECTOR4* points);

// Does no test: returns n.
int32_t VYR_OccluderClip(const BOUNDBOX& box, int32_t n);

}  // namespace vyr
