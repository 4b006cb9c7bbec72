/*
 * Multiplies 2D row vectors by a 4x4 matrix, either as points with w = 1, left homogeneous or
 * divided by the resulting w, or as directions that skip the translation in row 3.
 */
#include "vyr/math/vector_functions.h"

// The two-component transforms take z as 0, so row 2 of the matrix plays no part.

namespace vyr {

D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    *out = D3DXVECTOR4(
        m[0][0] * v->x + m[1][0] * v->y + m[3][0], m[0][1] * v->x + m[1][1] * v->y + m[3][1],
        m[0][2] * v->x + m[1][2] * v->y + m[3][2], m[0][3] * v->x + m[1][3] * v->y + m[3][3]);
    return out;
}

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    const float w = m[0][3] * v->x + m[1][3] * v->y + m[3][3];
    // A point with w = 0 has no finite image and becomes (0, 0) instead of infinities or NaN. The
    // test is exact: a tiny w still divides.
    if (w == 0.0f) {
        *out = D3DXVECTOR2(0.0f, 0.0f);
        return out;
    }
    *out = D3DXVECTOR2((m[0][0] * v->x + m[1][0] * v->y + m[3][0]) / w,
                       (m[0][1] * v->x + m[1][1] * v->y + m[3][1]) / w);
    return out;
}

// The result is not normalized, so a scaling matrix changes its length.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v,
                                     const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    *out = D3DXVECTOR2(m[0][0] * v->x + m[1][0] * v->y, m[0][1] * v->x + m[1][1] * v->y);
    return out;
}

}  // namespace vyr
