#pragma once

#include <cmath>

#include "vyr/math/matrix_types.h"
#include "vyr/math/vector_types.h"

// Free functions on D3DXVECTOR2, D3DXVECTOR3 and D3DXVECTOR4, in single precision. Those that
// produce a vector write it through their first argument and return that pointer; the output
// may be an input unless said otherwise.

namespace vyr {

// Lengths and products.
inline float D3DXVec2Length(const D3DXVECTOR2* v) {
    return std::sqrt(v->x * v->x + v->y * v->y);
}
inline float D3DXVec3LengthSq(const D3DXVECTOR3* v) {
    return v->x * v->x + v->y * v->y + v->z * v->z;
}
inline float D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(D3DXVec3LengthSq(v));
}
inline float D3DXVec4Length(const D3DXVECTOR4* v) {
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w);
}
inline float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}
inline float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// Vector arithmetic.
inline D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
    return out;
}
inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                       a->x * b->y - a->y * b->x);
    return out;
}
// Per component: a's when it is less (greater) than b's, else b's.
inline D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    out->x = a->x < b->x ? a->x : b->x;
    out->y = a->y < b->y ? a->y : b->y;
    out->z = a->z < b->z ? a->z : b->z;
    return out;
}
inline D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    out->x = a->x > b->x ? a->x : b->x;
    out->y = a->y > b->y ? a->y : b->y;
    out->z = a->z > b->z ? a->z : b->z;
    return out;
}
// The four-dimensional cross product, orthogonal to a, b and c (vector_functions.cpp).
D3DXVECTOR4* D3DXVec4Cross(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b,
                           const D3DXVECTOR4* c);

// Normalisation: a length of exactly 0 gives all zeros (vector_functions.cpp).
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v);
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v);

// Interpolation, per component (vector_interpolation.cpp).
// (1 - f - g) p1 + f p2 + g p3.
D3DXVECTOR2* D3DXVec2BaryCentric(D3DXVECTOR2* out, const D3DXVECTOR2* p1, const D3DXVECTOR2* p2,
                                 const D3DXVECTOR2* p3, float f, float g);
D3DXVECTOR3* D3DXVec3BaryCentric(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                                 const D3DXVECTOR3* p3, float f, float g);
D3DXVECTOR4* D3DXVec4BaryCentric(D3DXVECTOR4* out, const D3DXVECTOR4* p1, const D3DXVECTOR4* p2,
                                 const D3DXVECTOR4* p3, float f, float g);
// The spline through p1 (s = 0) and p2 (s = 1), shaped by p0 and p3.
D3DXVECTOR2* D3DXVec2CatmullRom(D3DXVECTOR2* out, const D3DXVECTOR2* p0, const D3DXVECTOR2* p1,
                                const D3DXVECTOR2* p2, const D3DXVECTOR2* p3, float s);
D3DXVECTOR3* D3DXVec3CatmullRom(D3DXVECTOR3* out, const D3DXVECTOR3* p0, const D3DXVECTOR3* p1,
                                const D3DXVECTOR3* p2, const D3DXVECTOR3* p3, float s);
D3DXVECTOR4* D3DXVec4CatmullRom(D3DXVECTOR4* out, const D3DXVECTOR4* p0, const D3DXVECTOR4* p1,
                                const D3DXVECTOR4* p2, const D3DXVECTOR4* p3, float s);
// The cubic from p1 with tangent t1 (s = 0) to p2 with tangent t2 (s = 1).
D3DXVECTOR2* D3DXVec2Hermite(D3DXVECTOR2* out, const D3DXVECTOR2* p1, const D3DXVECTOR2* t1,
                             const D3DXVECTOR2* p2, const D3DXVECTOR2* t2, float s);
D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1,
                             const D3DXVECTOR3* p2, const D3DXVECTOR3* t2, float s);
D3DXVECTOR4* D3DXVec4Hermite(D3DXVECTOR4* out, const D3DXVECTOR4* p1, const D3DXVECTOR4* t1,
                             const D3DXVECTOR4* p2, const D3DXVECTOR4* t2, float s);

// Transformation by a matrix, as row vectors; each result is formed in a temporary.
// (x, y, 0, 1) x M (vector_transform.cpp).
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* mat);
// x and y of (x, y, 0, 1) x M divided by its w; (0, 0) when w is exactly 0.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* mat);
// x and y of (x, y, 0, 0) x M.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* mat);

// (x, y, z, 1) x M, not divided.
inline D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v,
                                      const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    *out = D3DXVECTOR4(m[0][0] * v->x + m[1][0] * v->y + m[2][0] * v->z + m[3][0],
                       m[0][1] * v->x + m[1][1] * v->y + m[2][1] * v->z + m[3][1],
                       m[0][2] * v->x + m[1][2] * v->y + m[2][2] * v->z + m[3][2],
                       m[0][3] * v->x + m[1][3] * v->y + m[2][3] * v->z + m[3][3]);
    return out;
}
// The point (x, y, z, 1) x M divided by its w; (0, 0, 0) when w is exactly 0.
inline D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                                           const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    const float w = m[0][3] * v->x + m[1][3] * v->y + m[2][3] * v->z + m[3][3];
    if (w == 0.0f) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return out;
    }
    *out = D3DXVECTOR3((m[0][0] * v->x + m[1][0] * v->y + m[2][0] * v->z + m[3][0]) / w,
                       (m[0][1] * v->x + m[1][1] * v->y + m[2][1] * v->z + m[3][1]) / w,
                       (m[0][2] * v->x + m[1][2] * v->y + m[2][2] * v->z + m[3][2]) / w);
    return out;
}
// The direction (x, y, z, 0) x M: the upper 3 x 3 alone, not renormalised.
inline D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                                            const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    *out = D3DXVECTOR3(m[0][0] * v->x + m[1][0] * v->y + m[2][0] * v->z,
                       m[0][1] * v->x + m[1][1] * v->y + m[2][1] * v->z,
                       m[0][2] * v->x + m[1][2] * v->y + m[2][2] * v->z);
    return out;
}
// (x, y, z, w) x M.
inline D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v,
                                      const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    *out = D3DXVECTOR4(m[0][0] * v->x + m[1][0] * v->y + m[2][0] * v->z + m[3][0] * v->w,
                       m[0][1] * v->x + m[1][1] * v->y + m[2][1] * v->z + m[3][1] * v->w,
                       m[0][2] * v->x + m[1][2] * v->y + m[2][2] * v->z + m[3][2] * v->w,
                       m[0][3] * v->x + m[1][3] * v->y + m[2][3] * v->z + m[3][3] * v->w);
    return out;
}

}  // namespace vyr
