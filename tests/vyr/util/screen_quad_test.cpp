#include "vyr/util/screen_quad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using test::ExpectNear;

struct QuadVertex {
    float position[3];
    float texcoord[2];
};

D3DXVECTOR3 PositionOf(const QuadVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

TEST(ScreenQuad, PointAlongTheFirstTwoRows) {
    D3DXMATRIX axes;
    D3DXMatrixRotationZ(&axes, std::numbers::pi_v<float> / 2);  // rows (0, 1, 0), (-1, 0, 0)
    D3DXVECTOR3 out;
    ComputePoint(out, 2, 3, axes, D3DXVECTOR3(1, 1, 1));
    ExpectNear(out, D3DXVECTOR3(-2, 3, 1));
}

TEST(ScreenQuad, BandAcrossAVerticalSegment) {
    // The camera at (-3, -2, 5) looking down -z; the segment runs up the screen.
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 3, 2, -5);
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovRH(&proj, std::numbers::pi_v<float> / 2, 1, 1, 100);
    QuadVertex quad[4];
    std::memset(quad, 0, sizeof quad);
    auto* bytes = reinterpret_cast<uint8_t*>(quad);
    ComputeScreenQuad(test::Identity(), view, proj, bytes, bytes + 12, sizeof(QuadVertex),
                      D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), 0.5f, false, 1);
    ExpectNear(PositionOf(quad[0]), D3DXVECTOR3(-0.5f, 0, 0));
    ExpectNear(PositionOf(quad[1]), D3DXVECTOR3(0.5f, 0, 0));
    ExpectNear(PositionOf(quad[2]), D3DXVECTOR3(-0.5f, 1, 0));
    ExpectNear(PositionOf(quad[3]), D3DXVECTOR3(0.5f, 1, 0));
    const float texcoords[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].texcoord[0], texcoords[i][0]);
        EXPECT_EQ(quad[i].texcoord[1], texcoords[i][1]);
    }
}

TEST(ScreenQuad, ConstantWidthKeepsItsSizeOnScreen) {
    const D3DXMATRIX view = test::Identity();
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovRH(&proj, std::numbers::pi_v<float> / 2, 1, 1, 100);
    // At distance 2 one unit sideways moves x / w by 0.5: two units span a whole unit.
    EXPECT_NEAR(ComputeConstantScale(D3DXVECTOR3(0, 0, -2), view, proj, 1), 2, 1e-5f);
    EXPECT_NEAR(ComputeConstantScale(D3DXVECTOR3(0, 0, -2), view, proj, 4), 0.5f, 1e-5f);

    // A segment going away from the camera along the ground: the far end's band is wider.
    float positions[4][3];
    ComputeScreenQuad(view, view, proj, reinterpret_cast<uint8_t*>(positions), nullptr, 12,
                      D3DXVECTOR3(0, -1, -2), D3DXVECTOR3(0, -1, -8), 0.1f, true, 1);
    EXPECT_NEAR(positions[1][0] - positions[0][0], 2 * 0.1f * 2, 1e-5f);
    EXPECT_NEAR(positions[3][0] - positions[2][0], 2 * 0.1f * 8, 1e-4f);
}

}  // namespace
}  // namespace vyr
