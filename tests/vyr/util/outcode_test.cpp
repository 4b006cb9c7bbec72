/*
 * Checks how points in clip space are sorted against the planes x, y, z = w and -w. The result is
 * Outside if one plane has every point beyond it, Inside if no point is beyond a plane, and
 * Crossing otherwise. Points on a plane count as inside.
 */
#include "vyr/util/outcode.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(Outcode, Triangles) {
    const struct {
        const char* name;
        D3DXVECTOR4 points[3];
        ClipResult expected;
    } cases[] = {
        {"all beyond x = w", {{2, 0, 0, 1}, {3, 1, 0, 1}, {5, -1, 0, 2}}, ClipResult::Outside},
        {"all beyond z = -w", {{0, 0, -2, 1}, {0, 0, -3, 1}, {0, 0, -9, 2}}, ClipResult::Outside},
        {"inside", {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {-1, -1, -1, 2}}, ClipResult::Inside},
        {"on the boundary", {{1, 0, 0, 1}, {-1, 1, 1, 1}, {0, -2, 2, 2}}, ClipResult::Inside},
        {"crossing", {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, -2, 0, 1}}, ClipResult::Crossing},
        // Outside past a corner: beyond x = w and beyond y = w, but no plane has all three.
        {"past a corner", {{2, 0, 0, 1}, {0, 2, 0, 1}, {3, 3, 0, 1}}, ClipResult::Crossing},
    };
    for (const auto& c : cases) EXPECT_EQ(VYR_ClipTri(c.points), c.expected) << c.name;
}

TEST(Outcode, BoxCorners) {
    D3DXVECTOR4 corners[8];
    // The three low bits of i choose the x, y and z of a corner, so just the x range varies
    // between the cases.
    const auto fill = [&](float x0, float x1) {
        for (int i = 0; i < 8; ++i) {
            corners[i] =
                D3DXVECTOR4(i & 1 ? x1 : x0, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1);
        }
    };
    fill(-0.5f, 0.5f);
    EXPECT_EQ(VYR_ClipMesh(corners), ClipResult::Inside);
    // The corners at x = 1.5 are beyond x = w and those at 0.5 are not.
    fill(0.5f, 1.5f);
    EXPECT_EQ(VYR_ClipMesh(corners), ClipResult::Crossing);
    fill(-3, -1.5f);
    EXPECT_EQ(VYR_ClipMesh(corners), ClipResult::Outside);
    // A corner behind the eye, w < 0, lies beyond some plane.
    fill(-0.5f, 0.5f);
    corners[7] = D3DXVECTOR4(0, 0, 0, -1);
    EXPECT_EQ(VYR_ClipMesh(corners), ClipResult::Crossing);
}

TEST(Outcode, OccluderClipTestsNothing) {
    const BOUNDBOX box{};
    // The second argument comes back unchanged.
    EXPECT_EQ(VYR_OccluderClip(box, 7), 7);
}

}  // namespace
}  // namespace vyr
