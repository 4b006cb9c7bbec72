/*
 * Measures points against segments, lines, rectangles and boxes at places where the distance is
 * known by hand. The cases go from simple to composite: a segment has ends, a line has none, a
 * rectangle is met on its face or its border, and a box is met on the nearest part of its surface.
 * Degenerate shapes, such as a segment of length 0 or a flat box, must still give a finite
 * distance.
 */
#include "vyr/util/distance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

TEST(Distance, ToSegment) {
    const D3DXVECTOR3 a(0, 0, 0);
    const D3DXVECTOR3 b(1, 0, 0);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToEdge(D3DXVECTOR3(-1, 0, 0), a, b), 1);  // before a
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToEdge(D3DXVECTOR3(3, 0, 0), a, b), 2);   // beyond b
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToEdge(D3DXVECTOR3(0.5f, 2, 0), a, b), 2);
    // With both ends equal the squared length is 0 and can't be divided by; the answer is the
    // distance to that point, sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToEdge(D3DXVECTOR3(3, 4, 0), a, a), 5);  // a point
}

TEST(Distance, ToLine) {
    const D3DXVECTOR3 a(0, 0, 0);
    const D3DXVECTOR3 b(1, 0, 0);
    EXPECT_FLOAT_EQ(VYR_PointToLine(D3DXVECTOR3(0.5f, 2, 0), a, b), 2);
    // The nearest point of the line is (5, 0, 0), at distance 3. Held to the segment, the answer
    // would be sqrt(16 + 9) = 5.
    EXPECT_FLOAT_EQ(VYR_PointToLine(D3DXVECTOR3(5, 0, 3), a, b), 3);  // beyond the segment
    EXPECT_FLOAT_EQ(VYR_PointToLine(D3DXVECTOR3(-7, 4, 0), b, a), 4);
    EXPECT_FLOAT_EQ(VYR_PointToLine(D3DXVECTOR3(3, 4, 0), a, a), 5);
}

TEST(Distance, PointsOnALongSegmentAreOnIt) {
    // |w|^2 - d^2 / L cancels here and falls below 0 for many of the points.
    const D3DXVECTOR3 a(0.1f, 12.7f, -3.3f);
    const D3DXVECTOR3 b(731.3f, -90.1f, 1234.5f);
    // Near b, |w|^2 is about 2 million, where neighbouring floats lie 0.125 apart. An error of
    // that size has a root of about 0.35, far above the limit of 1e-3, and a negative difference
    // would give NaN.
    for (int i = 1; i < 1000; ++i) {
        const D3DXVECTOR3 p = a + (b - a) * (static_cast<float>(i) / 1000);
        const float onSegment = VYR_MinDistFromVtxToEdge(p, a, b);
        const float onLine = VYR_PointToLine(p, a, b);
        ASSERT_FALSE(std::isnan(onSegment)) << i;
        ASSERT_FALSE(std::isnan(onLine)) << i;
        EXPECT_LT(onSegment, 1e-3f);
        EXPECT_LT(onLine, 1e-3f);
    }
}

TEST(Distance, ToRectangle) {
    const D3DXVECTOR3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(0.5f, 0.5f, 2), square), 2);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(0.25f, 0.5f, -3), square), 3);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(2, 0.5f, 0), square), 1);  // an edge
    // The point is past two edges at once, so the nearest point is the corner (1, 1, 0).
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(2, 2, 0), square), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(0.5f, 0.5f, 0), square), 0);
}

TEST(Distance, ToAFaceShearedOutOfSquare) {
    // The face of a box carried through a shear: a parallelogram in z = 0.
    const D3DXVECTOR3 face[4] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}};
    // The sides at the first corner are (2, 0, 0) and (1, 1, 0), which are not at right angles.
    // The point is above the middle of the face, so its distance is its height.
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToPlane(D3DXVECTOR3(1.5f, 0.5f, 2), face), 2);
}

TEST(Distance, ToBoxSurface) {
    BOUNDBOX box;
    VYR_SetBox(box, D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(0, 0, 0));
    // A point inside the box gets its distance to the nearest face, not 0: at z = 0.9 the face z =
    // 1 is 0.1 away.
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(D3DXVECTOR3(0.5f, 0.5f, 0.5f), box), 0.5f);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(D3DXVECTOR3(0.5f, 0.5f, 0.9f), box), 0.1f);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(D3DXVECTOR3(0.5f, 0.5f, 3), box), 2);
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(D3DXVECTOR3(2, 2, 0.5f), box), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(D3DXVECTOR3(-1, -2, -2), box), 3);  // a corner
}

TEST(Distance, AFlatBoxIsItsRectangle) {
    // Flat along z, x and y in turn; the point lies 2 above the middle of the rectangle and
    // beside it by 1.
    const struct {
        D3DXVECTOR3 b;
        D3DXVECTOR3 above;
        D3DXVECTOR3 beside;
    } cases[] = {
        {{1, 1, 0}, {0.5f, 0.5f, 2}, {2, 0.5f, 0}},
        {{0, 1, 1}, {2, 0.5f, 0.5f}, {0, 0.5f, 2}},
        {{1, 0, 1}, {0.5f, 2, 0.5f}, {0.5f, 0, 2}},
    };
    for (const auto& c : cases) {
        BOUNDBOX box;
        // With no extent along one axis, two faces coincide and the other four shrink to lines
        // without a normal, so the answer must come from the remaining rectangle and its edges.
        VYR_SetBox(box, D3DXVECTOR3(0, 0, 0), c.b);
        EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(c.above, box), 2);
        EXPECT_FLOAT_EQ(VYR_MinDistFromVtxToBound(c.beside, box), 1);
    }
}

}  // namespace
}  // namespace vyr
