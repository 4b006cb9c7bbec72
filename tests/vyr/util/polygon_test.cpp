/*
 * Checks the polygon helpers on small shapes whose normals, areas and lengths can be worked out by
 * hand. The polygons are point lists, mostly closed by repeating the first point, and
 * counter-clockwise order seen from +z gives a normal of +z. Degenerate input gets as much
 * attention as good input: points on one line, repeated points and empty lists must give false or
 * zero, and outputs must then stay as they were.
 */
#include "vyr/util/polygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using test::ExpectNear;

// Closed: the first point comes again at the end, so the four sides are the four pairs of
// neighbours.
const Polygon kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

// Row vector times matrix without the translation row, so only the turning part of the frame
// shows.
D3DXVECTOR3 Direction(const D3DXMATRIX& m, const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &m);
    return out;
}

// The result is (p1 - p0) x (p2 - p0). In the second case (2, 0, 0) x (0, 0, 3) = (0, -6, 0),
// whose length is twice the triangle's area of 3.
TEST(Polygon, TriangleNormalIsNotNormalised) {
    ExpectNear(VYR_CaculateNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), D3DXVECTOR3(0, 0, 1));
    ExpectNear(VYR_CaculateNormal({1, 1, 1}, {3, 1, 1}, {1, 1, 4}), D3DXVECTOR3(0, -6, 0));
}

TEST(Polygon, FrameOfThreePoints) {
    ExpectNear(VYR_GetCoordSysFrom3Vertice({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), test::Identity());
    // The matrix takes p1 - p0 to x and the normal to z. Here the normal is (0, 0, 1) x (1, 0, 0)
    // = (0, 1, 0), which leaves (1, 0, 0) for y.
    const D3DXMATRIX m = VYR_GetCoordSysFrom3Vertice({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    ExpectNear(Direction(m, {0, 0, 1}), D3DXVECTOR3(1, 0, 0));
    ExpectNear(Direction(m, {1, 0, 0}), D3DXVECTOR3(0, 1, 0));
    ExpectNear(Direction(m, {0, 1, 0}), D3DXVECTOR3(0, 0, 1));
    // No translation: the frame turns directions, so p0 is not the origin.
    D3DXVECTOR3 p;
    const D3DXVECTOR3 p0(5, 5, 5);
    const D3DXMATRIX moved = VYR_GetCoordSysFrom3Vertice(p0, {6, 5, 5}, {5, 6, 5});
    ExpectNear(*D3DXVec3TransformCoord(&p, &p0, &moved), p0);
}

// The sign of a cross product: 1 * 1 - 0 * 0 > 0 for the first call, and 1 * 2 - 1 * 2 = 0 for
// points on one line with the origin.
TEST(Polygon, LeftRight) {
    EXPECT_EQ(left_right({1, 0}, {0, 1}, {0, 0}), 1);
    EXPECT_EQ(left_right({0, 1}, {1, 0}, {0, 0}), -1);
    EXPECT_EQ(left_right({1, 1}, {2, 2}, {0, 0}), 0);
}

// Neither the number of points nor a closing point decides, only whether some point leaves the
// line. The last two cases begin with a zero-length edge or a straight run, so looking at the
// first three points alone would wrongly reject them.
TEST(Polygon, ValidWhenThePointsSpanAPlane) {
    const struct {
        const char* name;
        Polygon pts;
        bool valid;
    } cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false},
        {"open line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false},
        {"closed line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}}, false},
        {"line through the first point", {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, false},
        {"repeated points", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false},
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, true},
        {"repeated first point", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true},
        {"collinear start", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(VYR_ValidatePolygon(c.pts), c.valid) << c.name;
}

TEST(Polygon, NormalRunsCounterClockwise) {
    D3DXVECTOR3 n;
    ASSERT_TRUE(VYR_ComputePolygonNormal(n, kUnitSquare));
    ExpectNear(n, D3DXVECTOR3(0, 0, 1));
    const Polygon reversed(kUnitSquare.rbegin(), kUnitSquare.rend());
    ASSERT_TRUE(VYR_ComputePolygonNormal(n, reversed));
    ExpectNear(n, D3DXVECTOR3(0, 0, -1));
    // Concave, starting at a reflex corner whose first three points turn the other way.
    const Polygon notch = {{1, 1, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}};
    // The cross terms of neighbouring points, 2 + 0 + 0 + 4 + 0 = 6, give a signed area of +3,
    // hence +z.
    ASSERT_TRUE(VYR_ComputePolygonNormal(n, notch));
    ExpectNear(n, D3DXVECTOR3(0, 0, 1));

    // A marker value: on failure the caller's vector must not be touched.
    n = D3DXVECTOR3(7, 7, 7);
    EXPECT_FALSE(VYR_ComputePolygonNormal(n, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}}));
    EXPECT_TRUE(n == D3DXVECTOR3(7, 7, 7));
}

TEST(Polygon, CoordinatesInThePolygonsPlane) {
    const Polygon raised = {{0, 0, 5}, {2, 0, 5}, {2, 3, 5}, {0, 0, 5}};
    // The point already there must survive, as the conversion appends to the vector instead of
    // replacing its contents.
    std::vector<D3DXVECTOR2> flat = {{9, 9}};
    ASSERT_TRUE(VYR_Convert3Dto2D(raised, flat));
    const D3DXVECTOR2 expected[] = {{9, 9}, {0, 0}, {2, 0}, {2, 3}, {0, 0}};
    ASSERT_EQ(flat.size(), 5u);
    for (size_t i = 0; i < flat.size(); ++i) {
        EXPECT_NEAR(flat[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(flat[i].y, expected[i].y, 1e-5f) << i;
    }
    // A failed conversion appends nothing, so the size is still 5.
    EXPECT_FALSE(VYR_Convert3Dto2D({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, flat));
    EXPECT_EQ(flat.size(), 5u);
}

TEST(Polygon, PerimeterAndArea) {
    EXPECT_FLOAT_EQ(VYR_CalcCircumference(kUnitSquare), 4);
    EXPECT_FLOAT_EQ(VYR_CalcArea(kUnitSquare), 1);

    // An L of area 3 in a tilted plane: turned 30 degrees about x and moved.
    const Polygon flatL = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0},
                           {1, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    D3DXMATRIX tilt;
    D3DXMatrixRotationX(&tilt, 0.5236f);
    // Set after D3DXMatrixRotationX, which writes the whole matrix and would clear the move.
    tilt._41 = 3;
    tilt._43 = -1;
    Polygon tiltedL;
    for (const D3DXVECTOR3& p : flatL) {
        D3DXVECTOR3 q;
        tiltedL.push_back(*D3DXVec3TransformCoord(&q, &p, &tilt));
    }
    // Turning and moving keep both measures: area 2 * 2 - 1 * 1 = 3, sides 2 + 1 + 1 + 1 + 1 + 2 =
    // 8.
    EXPECT_NEAR(VYR_CalcArea(tiltedL), 3, 1e-5f);
    EXPECT_NEAR(VYR_CalcCircumference(tiltedL), 8, 1e-5f);

    // The first three corners on one line: the area is still that of the 2 x 2 square.
    const Polygon straightStart = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                   {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    EXPECT_FLOAT_EQ(VYR_CalcArea(straightStart), 4);

    EXPECT_EQ(VYR_CalcArea({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}}), 0);
    EXPECT_EQ(VYR_CalcArea({}), 0);
    EXPECT_EQ(VYR_CalcCircumference({}), 0);
}

}  // namespace
}  // namespace vyr
