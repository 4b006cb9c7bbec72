/*
 * Tests polygon routines: signed areas and winding, the plane of a polygon, convex hulls,
 * point-in-polygon tests and self-crossing. Most cases are small shapes whose answers can be
 * worked out by hand. Whether the first vertex has to be repeated at the end differs between
 * routines: the area and winding checks on lists are given closed lists, while the plane, hull and
 * containment checks work with lists that do not repeat it. Winding is counter-clockwise when seen
 * from the tip of the normal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/polygon.h"

namespace geom {
namespace {

using test::Near;

const Points kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(GeomPolygon, SignedAreas) {
    const V3 a(0, 0, 0);
    const V3 b(2, 1, 0);
    const V3 c(1, 2, 0);
    // This is twice the signed area, with no halving: 2 * 2 - 1 * 1 = 3.
    EXPECT_EQ(area_2d(a, b, c), 3);
    EXPECT_EQ(area_2d(a, c, b), -3);
    EXPECT_TRUE(is_ccw(a, b, c, 1e-6));
    EXPECT_FALSE(is_ccw(a, c, b, 1e-6));
    EXPECT_FALSE(is_ccw(a, V3(1, 1, 0), V3(2, 2, 0), 1e-6));  // straight on is no left turn

    const Points closed = {a, b, c, a};
    // The sign is opposite to that of area_2d: a counter-clockwise loop is negative. Adding (x1 -
    // x0) * (y0 + y1) over the edges gives 2 - 3 - 2 = -3, and without the closing edge the sum
    // stops at -1.
    EXPECT_EQ(area_2d_dbl(closed), -3);
    EXPECT_EQ(area_2d_dbl(Points{a, b, c}), -1);  // no closing edge
    EXPECT_TRUE(is_ccw(closed, V3(0, 0, 1)));
    EXPECT_FALSE(is_ccw(closed, V3(0, 0, -1)));
    // In the yz plane, y then z runs counter-clockwise around x.
    const Points side = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    // The normal is not an exact axis, but x is its largest part, so the loop is judged as seen
    // along x.
    EXPECT_TRUE(is_ccw(side, V3(2, 0.5, 0)));
    EXPECT_FALSE(is_ccw(side, V3(-2, 0.5, 0)));
}

TEST(GeomPolygon, PlaneNormalFollowsTheWinding) {
    const Plane up = compute_plane(kSquare, 1e-12);
    EXPECT_TRUE(Near(up.normal(), V3(0, 0, 1)));
    EXPECT_EQ(up.d(), 0);
    const Points reversed(kSquare.rbegin(), kSquare.rend());
    EXPECT_TRUE(Near(compute_plane(reversed, 1e-12).normal(), V3(0, 0, -1)));

    const Points wall = {{3, 0, 0}, {3, 1, 0}, {3, 1, 1}, {3, 0, 1}};
    const Plane x = compute_plane(wall, 1e-12);
    EXPECT_TRUE(Near(x.normal(), V3(1, 0, 0)));
    EXPECT_EQ(x.d(), 3);
}

TEST(GeomPolygon, PlaneOfAConcavePolygonFromEitherStart) {
    const Points concave = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0.5, 0}, {0, 2, 0}};
    // The length of the normal depends on the three points used and is not the polygon's area.
    // From this start (2, 0) x (2, 2) = 4, while the rotated list below gives 3 for the same
    // plane.
    EXPECT_TRUE(Near(compute_plane(concave, 1e-12).normal(), V3(0, 0, 4)));
    // From (2, 2) the first three points turn right, and the raw normal (0, 0, -3) is flipped.
    const Points rotated = {{2, 2, 0}, {1, 0.5, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}};
    EXPECT_TRUE(Near(compute_plane(rotated, 1e-12).normal(), V3(0, 0, 3)));
}

TEST(GeomPolygon, PlaneChoosesItsThirdPoint) {
    // The repeated first point is skipped and (2, 0, 0) lies on the line: (2, 1, 0) is used.
    const Points repeated = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    EXPECT_TRUE(Near(compute_plane(repeated, 1e-12).normal(), V3(0, 0, 1)));
    // The first point far enough off the line wins over a farther one.
    const Points early = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 5, 0}};
    // (1, 1, 0) is 1 away from the line, more than 0.5, and gives length 1; the farther (0, 5, 0)
    // would have given 5.
    EXPECT_TRUE(Near(compute_plane(early, 0.5).normal(), V3(0, 0, 1)));
    // None is far enough: the farthest is used.
    const Points flat = {{0, 0, 0}, {1, 0, 0}, {2, 1e-4, 0}, {3, 3e-4, 0}, {4, 1e-4, 0}};
    // The farthest point is 3e-4 off the line through the first two, which are 1 apart, so the
    // cross product has that length. The check leaves the sign open.
    EXPECT_NEAR(std::fabs(compute_plane(flat, 1).normal().z), 3e-4, 1e-15);
}

TEST(GeomPolygon, PlaneWithoutThreeUsablePointsIsZero) {
    // No points, one point, one point three times, and two distinct points: none of them spans a
    // plane, and the result is a zero normal.
    const Points cases[] = {
        {}, {{1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {1, 0, 0}}};
    for (const Points& pts : cases) {
        EXPECT_TRUE(Near(compute_plane(pts, 1e-12).normal(), V3::ZERO)) << pts.size();
    }
}

TEST(GeomConvexHull, DropsInteriorAndCollinearPoints) {
    Points hull;
    compute_convex_hull_2d({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                           hull);
    EXPECT_TRUE(Near(hull, Points{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}));

    hull.clear();
    compute_convex_hull_2d({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, hull);
    // When all points lie on one line, just its two ends remain.
    EXPECT_TRUE(Near(hull, Points{{0, 0, 0}, {2, 2, 0}}));
}

TEST(GeomConvexHull, RunsCounterClockwiseFromTheSmallestPointAndKeepsZ) {
    const Points pts = {{3, 1, 5}, {-1, 2, 1}, {1, -2, 2}, {1, 4, 3},
                        {0, 1, 9}, {1, 1, 0},  {1, 1, 0}};
    Points hull;
    compute_convex_hull_2d(pts, hull);
    // The start is the point with the smallest x, and each hull point brings its own z along. The
    // repeated (1, 1, 0) lies inside and drops out.
    EXPECT_TRUE(Near(hull, Points{{-1, 2, 1}, {1, -2, 2}, {3, 1, 5}, {1, 4, 3}}));
    // The hull does not repeat its start, so the loop is closed by hand before its winding is
    // checked.
    hull.push_back(hull.front());
    EXPECT_TRUE(is_ccw(hull, V3(0, 0, 1)));
    EXPECT_EQ(pts.size(), 7u);  // the input is a copy
}

TEST(GeomConvexHull, FewerThanThreeDistinctPointsAreTheirOwnHull) {
    Points hull;
    compute_convex_hull_2d({{1, 1, 0}, {1, 1, 0}, {0, 0, 0}}, hull);
    // The duplicate is dropped and the rest comes out in sorted order, not in the order given.
    EXPECT_TRUE(Near(hull, Points{{0, 0, 0}, {1, 1, 0}}));
}

TEST(GeomPointInPolygon, HalfOpenBoundary) {
    struct Case {
        V3 p;
        bool inside;
    };
    // The left and bottom edges count as inside, the right and top edges as outside, so squares
    // laid side by side do not both claim a point on their shared edge. There is no tolerance:
    // 1e-9 below the bottom is already outside.
    const Case cases[] = {
        {{0.5, 0.5, 0}, true},   {{0, 0.5, 0}, true},      {{0.5, 0, 0}, true},
        {{1, 0.5, 0}, false},    {{0.5, 1, 0}, false},     {{1.5, 0.5, 0}, false},
        {{-0.5, 0.5, 0}, false}, {{0.5, -1e-9, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point_in_polygon(c.p, kSquare), c.inside) << c.p.x << ", " << c.p.y;
    }
    // Even-odd: the notch of a concave polygon is outside.
    const Points u = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0},
                      {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    // Going right from (1.5, 2) one crosses the edges at x = 2 and x = 3, an even number; from the
    // two arms below the number is odd.
    EXPECT_FALSE(point_in_polygon(V3(1.5, 2, 0), u));
    EXPECT_TRUE(point_in_polygon(V3(0.5, 2, 0), u));
    EXPECT_TRUE(point_in_polygon(V3(2.5, 2, 0), u));
}

TEST(GeomPointInPolygon, ConvexWithTolerance) {
    const V3 up(0, 0, 1);
    EXPECT_TRUE(point_in_convex_polygon(V3(0.5, 0.5, 0), kSquare, up));
    EXPECT_TRUE(point_in_convex_polygon(V3(1, 1, 0), kSquare, up));
    // A point 1e-7 beyond the edge is still accepted, and one 0.1 beyond is not; the corner (1, 1)
    // also passes, unlike in the half-open test.
    EXPECT_TRUE(point_in_convex_polygon(V3(1.0000001, 0.5, 0), kSquare, up));
    EXPECT_FALSE(point_in_convex_polygon(V3(1.1, 0.5, 0), kSquare, up));
    // Seen from below the winding is clockwise: only the boundary passes.
    EXPECT_FALSE(point_in_convex_polygon(V3(0.5, 0.5, 0), kSquare, -up));
}

TEST(GeomSelfCrossing, Cases) {
    struct Case {
        const char* name;
        Points pts;
        bool closed;
        bool crossing;
    };
    // Consecutive segments may share their joint, but running back over the previous one counts,
    // and so does merely touching an earlier one. The zigzag crosses itself once closed: the added
    // segment from (2, 2) to (0, 0) meets the middle one at (1, 1).
    const Case cases[] = {
        {"bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, false, true},
        {"square", kSquare, true, false},
        {"square, open", kSquare, false, false},
        {"square repeating its start",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
         true,
         false},
        {"runs back over itself", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, false, true},
        {"straight on", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, false},
        {"repeated vertex", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, false},
        {"touching an earlier segment", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}}, false, true},
        {"spiral",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 4, 0}, {1, 1, 0}, {3, 1, 0}},
         false,
         false},
        {"zigzag", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, false, false},
        {"zigzag, closed", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, true, true},
        {"one point", {{1, 1, 0}}, true, false},
        {"none", {}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_crossing_2d(c.pts, c.closed), c.crossing) << c.name;
    }
}

}  // namespace
}  // namespace geom
