#pragma once

#include "vyr/math/matrix_types.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// One face of a world box as a frame for box-mapped texture coordinates.
struct PLANE_COORD {
    D3DXMATRIX frame;    // takes world directions into the face's frame
    D3DXVECTOR3 origin;  // the face's first corner, in that frame
};

}  // namespace vyr
