/*
 * Blends vectors of two, three and four components by barycentric weights, a Catmull-Rom curve or
 * a Hermite curve. Each vector function passes its components one at a time, with the same
 * parameters, to a scalar formula, then returns out so that calls can be nested. Nothing is kept
 * between calls. No parameter is clamped, so values outside the usual range extrapolate.
 */
#include "vyr/math/vector_functions.h"

// Each interpolation works component by component, through these scalar forms.

namespace vyr {
namespace {

// The weights 1 - f - g, f and g add up to 1: f = g = 0 gives p1, and f = 1 with g = 0 gives p2.
// For 0, 10, 20 with f = 0.25 and g = 0.5 the result is 0 + 2.5 + 10 = 12.5.
float BaryCentric(float p1, float p2, float p3, float f, float g) {
    return (1.0f - f - g) * p1 + f * p2 + g * p3;
}

// Runs from p1 at s = 0 to p2 at s = 1. p0 and p3 only shape the slopes, (p2 - p0) / 2 at p1 and
// (p3 - p1) / 2 at p2, so consecutive segments join smoothly. For 0, 10, 20, 0 and s = 0.5: 0.5 *
// (20 + 10 + 7.5 - 3.75) = 16.875.
float CatmullRom(float p0, float p1, float p2, float p3, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (p3 - 3.0f * p2 + 3.0f * p1 - p0) * s3);
}

// The weights of t1 and t2 vanish at s = 0 and s = 1, so the curve meets p1 and p2 there and the
// tangents set its slope. With p1 = p2 = t2 = 0, t1 = 8 and s = 0.5, the weight of t1 is 0.125 -
// 0.5 + 0.5, which gives 1.
float Hermite(float p1, float t1, float p2, float t2, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * p1 + (s3 - 2.0f * s2 + s) * t1 +
           (-2.0f * s3 + 3.0f * s2) * p2 + (s3 - s2) * t2;
}

}  // namespace

// The whole vector is built before *out is assigned, so out may point to one of the inputs.
D3DXVECTOR2* D3DXVec2BaryCentric(D3DXVECTOR2* out, const D3DXVECTOR2* p1, const D3DXVECTOR2* p2,
                                 const D3DXVECTOR2* p3, float f, float g) {
    *out =
        D3DXVECTOR2(BaryCentric(p1->x, p2->x, p3->x, f, g), BaryCentric(p1->y, p2->y, p3->y, f, g));
    return out;
}

D3DXVECTOR3* D3DXVec3BaryCentric(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                                 const D3DXVECTOR3* p3, float f, float g) {
    *out =
        D3DXVECTOR3(BaryCentric(p1->x, p2->x, p3->x, f, g), BaryCentric(p1->y, p2->y, p3->y, f, g),
                    BaryCentric(p1->z, p2->z, p3->z, f, g));
    return out;
}

D3DXVECTOR4* D3DXVec4BaryCentric(D3DXVECTOR4* out, const D3DXVECTOR4* p1, const D3DXVECTOR4* p2,
                                 const D3DXVECTOR4* p3, float f, float g) {
    *out =
        D3DXVECTOR4(BaryCentric(p1->x, p2->x, p3->x, f, g), BaryCentric(p1->y, p2->y, p3->y, f, g),
                    BaryCentric(p1->z, p2->z, p3->z, f, g), BaryCentric(p1->w, p2->w, p3->w, f, g));
    return out;
}

D3DXVECTOR2* D3DXVec2CatmullRom(D3DXVECTOR2* out, const D3DXVECTOR2* p0, const D3DXVECTOR2* p1,
                                const D3DXVECTOR2* p2, const D3DXVECTOR2* p3, float s) {
    *out = D3DXVECTOR2(CatmullRom(p0->x, p1->x, p2->x, p3->x, s),
                       CatmullRom(p0->y, p1->y, p2->y, p3->y, s));
    return out;
}

D3DXVECTOR3* D3DXVec3CatmullRom(D3DXVECTOR3* out, const D3DXVECTOR3* p0, const D3DXVECTOR3* p1,
                                const D3DXVECTOR3* p2, const D3DXVECTOR3* p3, float s) {
    *out = D3DXVECTOR3(CatmullRom(p0->x, p1->x, p2->x, p3->x, s),
                       CatmullRom(p0->y, p1->y, p2->y, p3->y, s),
                       CatmullRom(p0->z, p1->z, p2->z, p3->z, s));
    return out;
}

D3DXVECTOR4* D3DXVec4CatmullRom(D3DXVECTOR4* out, const D3DXVECTOR4* p0, const D3DXVECTOR4* p1,
                                const D3DXVECTOR4* p2, const D3DXVECTOR4* p3, float s) {
    *out = D3DXVECTOR4(
        CatmullRom(p0->x, p1->x, p2->x, p3->x, s), CatmullRom(p0->y, p1->y, p2->y, p3->y, s),
        CatmullRom(p0->z, p1->z, p2->z, p3->z, s), CatmullRom(p0->w, p1->w, p2->w, p3->w, s));
    return out;
}

D3DXVECTOR2* D3DXVec2Hermite(D3DXVECTOR2* out, const D3DXVECTOR2* p1, const D3DXVECTOR2* t1,
                             const D3DXVECTOR2* p2, const D3DXVECTOR2* t2, float s) {
    *out =
        D3DXVECTOR2(Hermite(p1->x, t1->x, p2->x, t2->x, s), Hermite(p1->y, t1->y, p2->y, t2->y, s));
    return out;
}

D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1,
                             const D3DXVECTOR3* p2, const D3DXVECTOR3* t2, float s) {
    *out =
        D3DXVECTOR3(Hermite(p1->x, t1->x, p2->x, t2->x, s), Hermite(p1->y, t1->y, p2->y, t2->y, s),
                    Hermite(p1->z, t1->z, p2->z, t2->z, s));
    return out;
}

D3DXVECTOR4* D3DXVec4Hermite(D3DXVECTOR4* out, const D3DXVECTOR4* p1, const D3DXVECTOR4* t1,
                             const D3DXVECTOR4* p2, const D3DXVECTOR4* t2, float s) {
    *out =
        D3DXVECTOR4(Hermite(p1->x, t1->x, p2->x, t2->x, s), Hermite(p1->y, t1->y, p2->y, t2->y, s),
                    Hermite(p1->z, t1->z, p2->z, t2->z, s), Hermite(p1->w, t1->w, p2->w, t2->w, s));
    return out;
}

}  // namespace vyr
