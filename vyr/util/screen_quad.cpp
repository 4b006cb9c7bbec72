/*
 * Turns a line segment into a camera-facing quad and writes its corners into caller-owned vertex
 * memory. The segment's direction is taken in view space, turned a quarter on screen, and applied
 * in world space along the given axes. For a constant screen size, each end's width is first
 * scaled by how much the projection shrinks lengths there.
 */
#include "vyr/util/screen_quad.h"

#include <cmath>
#include <cstring>

#include "vyr/math/float_math.h"

namespace vyr {
namespace {

// Normalised device x of a view-space point.
float ProjectedX(const D3DXVECTOR3& v, const D3DXMATRIX& proj) {
    // Row vector times matrix, with just the x and w columns worked out. A point with w = 0 has no
    // finite result.
    const auto& m = proj.m;
    const float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    return x / w;
}

void Store(uint8_t* at, const D3DXVECTOR3& p) {
    const float xyz[3] = {p.x, p.y, p.z};
    std::memcpy(at, xyz, sizeof xyz);
}

}  // namespace

void ComputePoint(D3DXVECTOR3& out, float s, float t, const D3DXMATRIX& m, const D3DXVECTOR3& p) {
    out = p + D3DXVECTOR3(m._11, m._12, m._13) * s + D3DXVECTOR3(m._21, m._22, m._23) * t;
}

float ComputeConstantScale(const D3DXVECTOR3& p, const D3DXMATRIX& view, const D3DXMATRIX& proj,
                           int n) {
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &p, &view);
    // One unit of view x moves the projected point by x1 - x0, so the reciprocal is the length
    // that covers 1 in device x. With _11 = 1 and w = 10 the step is 0.1 and the length 10; n =
    // 100 makes it 0.1. n must not be 0.
    const float x0 = ProjectedX(v, proj);
    const float x1 = ProjectedX(v + D3DXVECTOR3(1, 0, 0), proj);
    return (1 / (x1 - x0)) / static_cast<float>(n);
}

void ComputeScreenQuad(const D3DXMATRIX& axes, const D3DXMATRIX& view, const D3DXMATRIX& proj,
                       uint8_t* positions, uint8_t* texcoords, uint32_t stride,
                       const D3DXVECTOR3& a, const D3DXVECTOR3& b, float width, bool constant,
                       int n) {
    // The segment's direction as the camera sees it; a direction, so the view's translation
    // stays out of it.
    const D3DXVECTOR3 segment = b - a;
    D3DXVECTOR3 d;
    D3DXVec3TransformNormal(&d, &segment, &view);

    float widthA = width;
    float widthB = width;
    if (constant) {
        // Each end is scaled at its own depth: under perspective the farther end gets the larger
        // world width and both look equally wide.
        widthA = width * ComputeConstantScale(a, view, proj, n);
        widthB = width * ComputeConstantScale(b, view, proj, n);
    }

    // (cos, -sin) of these angles is the screen direction across the segment.
    const float alpha = std::atan2(-d.x, -d.y);
    // beta is half a turn from alpha, and the signs below are swapped to match, so corners 0 and 2
    // lie on one side of the segment and 1 and 3 on the other. For a segment running right on
    // screen, 0 and 2 are above it. atan2 ignores length, so d needs no normalising.
    const float beta = std::atan2(d.x, d.y);
    D3DXVECTOR3 corners[4];
    ComputePoint(corners[0], std::cos(alpha) * widthA, -(std::sin(alpha) * widthA), axes, a);
    ComputePoint(corners[1], -(std::cos(alpha) * widthA), std::sin(alpha) * widthA, axes, a);
    ComputePoint(corners[2], -(std::cos(beta) * widthB), std::sin(beta) * widthB, axes, b);
    ComputePoint(corners[3], std::cos(beta) * widthB, -(std::sin(beta) * widthB), axes, b);
    // Writes 12 bytes per corner and leaves the rest of each stride as it was.
    for (int i = 0; i < 4; ++i) Store(positions + static_cast<size_t>(i) * stride, corners[i]);

    if (texcoords) {
        static constexpr float kTexcoords[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            std::memcpy(texcoords + static_cast<size_t>(i) * stride, kTexcoords[i],
                        sizeof kTexcoords[i]);
        }
    }
}

}  // namespace vyr
