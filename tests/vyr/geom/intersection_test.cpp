/*
 * Covers planes and parametric lines, then the intersection routines for lines, segments,
 * intervals, planes and polylines. Lines and segments are passed as an origin and a direction, and
 * results come back as parameters in units of that direction or as points. The returned value
 * tells a single point from an overlap or no contact, and decides which outputs mean anything. The
 * 2d forms find the meeting in x and y alone, and the overloads differ in how they fill in z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/intersection.h"
#include "vyr/geom/line.h"
#include "vyr/geom/plane.h"

namespace geom {
namespace {

using test::Near;

TEST(GeomPlane, ThreePointsRunCounterClockwiseAroundTheNormal) {
    const Plane p(V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0));
    EXPECT_TRUE(Near(p.normal(), V3(0, 0, 1)));
    EXPECT_EQ(p.d(), 0);
    const Plane flipped = -p;
    EXPECT_TRUE(Near(flipped.normal(), V3(0, 0, -1)));
    // The normal is the raw cross product, not a unit vector: (2, 0, 0) x (0, 2, 0) = (0, 0, 4). d
    // is the normal times a point of the plane, so it scales along with it: 4 * 1 = 4.
    const Plane q(V3(0, 0, 1), V3(2, 0, 1), V3(0, 2, 1));
    EXPECT_TRUE(Near(q.normal(), V3(0, 0, 4)));
    EXPECT_EQ(q.d(), 4);
    EXPECT_EQ((-q).d(), -4);
}

TEST(GeomLine, ProjectionAndSquaredDistance) {
    Line3 line(V3(1, 1, 0), V3(0, 0, 5));
    EXPECT_TRUE(Near(line.p(0.5), V3(1, 1, 2.5)));
    // The projection below is a distance because the direction now has length 1. From (1, 1, 0) to
    // (4, 5, 7) is (3, 4, 7): 7 along the line and 9 + 16 = 25 squared across it.
    line.normalize();
    EXPECT_TRUE(Near(line.direction(), V3(0, 0, 1)));
    EXPECT_EQ(line.fast_proj(V3(4, 5, 7)), 7);
    EXPECT_EQ(line.fast_dist_sqr(V3(4, 5, 7)), 25);
    EXPECT_EQ(line.fast_dist_sqr(V3(1, 1, -3)), 0);
    const Line<V2> flat(V2(0, 1), V2(2, 0));
    EXPECT_TRUE(Near(flat.p(1.5), V2(3, 1)));
}

struct SegmentCase {
    const char* name;
    V3 a0, a1, b0, b1;
    Intersection result;
    double s;  // on the first segment, when the result is positive
};

TEST(GeomIntersection, SegmentCases) {
    // The tolerance does not lengthen segments that cross at an angle: a miss by 1e-7 is still no
    // contact under 1e-6. For collinear segments s marks where the common stretch begins along the
    // first one, whichever way the second runs.
    const SegmentCase cases[] = {
        {"crossing diagonals", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, INTR_POINT, 0.5},
        {"meeting just past the end",
         {0, 0, 0},
         {1, 0, 0},
         {1.0000001, -1, 0},
         {1.0000001, 1, 0},
         INTR_NONE,
         0},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, INTR_OVERLAP, 0.5},
        {"collinear, reversed", {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, INTR_OVERLAP, 0.5},
        {"collinear touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, INTR_POINT, 1},
        {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, INTR_NONE, 0},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, INTR_NONE, 0},
        {"touching at an end", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 5, 0}, INTR_POINT, 0.5},
    };
    for (const SegmentCase& c : cases) {
        V3 x[2] = {V3::ZERO, V3::ZERO};
        EXPECT_EQ(compute_intersection_2d(c.a0, c.a1 - c.a0, c.b0, c.b1 - c.b0, 1e-6, x), c.result)
            << c.name;
        // Without contact s is a filler and the point has no expected value.
        if (c.result != INTR_NONE) {
            EXPECT_TRUE(Near(x[0], c.a0 + (c.a1 - c.a0) * c.s)) << c.name;
        }
    }
}

TEST(GeomIntersection, SegmentOverlapGivesBothEnds) {
    // (0,0)-(2,0) against (1,0,5)-(3,0,5): the common stretch runs from x = 1 to x = 2.
    V3 x[2];
    ASSERT_EQ(compute_intersection_2d(V3(0, 0, 1), V3(2, 0, 0), V3(1, 0, 5), V3(2, 0, 0), 1e-6, x),
              INTR_OVERLAP);
    // Height plays no part in finding the overlap, and the two ends carry different ones: z = 1
    // from the first segment here, z = 5 from the second at the other end.
    EXPECT_TRUE(Near(x[0], V3(1, 0, 1)));
    EXPECT_TRUE(Near(x[1], V3(2, 0, 5)));
}

TEST(GeomIntersection, SegmentPointTakesZFromTheFirstSegment) {
    V3 x[2];
    ASSERT_EQ(
        compute_intersection_2d(V3(0, 0, 7), V3(2, 2, 4), V3(0, 2, -1), V3(2, -2, 0), 1e-6, x),
        INTR_POINT);
    // z is that of the first segment's origin and is not interpolated; halfway along (2, 2, 4) it
    // would have been 7 + 2 = 9.
    EXPECT_TRUE(Near(x[0], V3(1, 1, 7)));
}

TEST(GeomIntersection, LineFormsReportBothParameters) {
    R s = 0;
    R t = 0;
    // y = 1 through (0, 1) along (2, 0) against x = 3 through (3, 0) along (0, 4).
    ASSERT_EQ(compute_intersection(V2(0, 1), V2(2, 0), V2(3, 0), V2(0, 4), 1e-12, &s, &t),
              INTR_POINT);
    EXPECT_DOUBLE_EQ(s, 1.5);
    EXPECT_DOUBLE_EQ(t, 0.25);
    // Beyond both segments, but the lines meet.
    ASSERT_EQ(compute_intersection(V2(0, 0), V2(1, 1), V2(10, 0), V2(0, 1), 1e-12, &s, nullptr),
              INTR_POINT);
    EXPECT_DOUBLE_EQ(s, 10);

    R st[2];
    ASSERT_EQ(
        compute_intersection_2d(V3(0, 1, 0), V3(2, 0, 0), V3(3, 0, 0), V3(0, 4, 0), 1e-12, st),
        INTR_POINT);
    EXPECT_DOUBLE_EQ(st[0], 1.5);
    EXPECT_DOUBLE_EQ(st[1], 0.25);

    // The point interpolates z along the first line.
    V3 x(9, 9, 9);
    // Unlike the segment form, this one follows the slope: x = 3 is reached at s = 1.5, so z = 0 +
    // 1.5 * 2 = 3.
    ASSERT_EQ(compute_intersection_2d(V3(0, 1, 0), V3(2, 0, 2), V3(3, 0, 0), V3(0, 4, 0), 1e-12, x),
              INTR_POINT);
    EXPECT_TRUE(Near(x, V3(3, 1, 3)));
    // Parallel lines write nothing.
    x = V3(9, 9, 9);
    EXPECT_EQ(compute_intersection_2d(V3(0, 1, 0), V3(2, 0, 0), V3(0, 0, 0), V3(1, 0, 0), 1e-12, x),
              INTR_NONE);
    EXPECT_TRUE(Near(x, V3(9, 9, 9)));
    // Both lines are the x axis, so they overlap although their directions are opposite.
    EXPECT_EQ(
        compute_intersection_2d(V3(0, 0, 0), V3(2, 0, 0), V3(5, 0, 0), V3(-1, 0, 0), 1e-12, s),
        INTR_OVERLAP);
}

TEST(GeomIntersection, TheGeneralFormHonoursTheSecondRangeOnOneLine) {
    R s = 0;
    // The second segment runs from t = 0 to t = 3: from x = 2 to x = 5 on the first line.
    EXPECT_EQ(
        compute_intersection(V2(0, 0), V2(1, 0), V2(2, 0), V2(1, 0), &s, nullptr, 1e-6, 4, 6, 0, 3),
        INTR_OVERLAP);
    EXPECT_DOUBLE_EQ(s, 4);
    EXPECT_EQ(
        compute_intersection(V2(0, 0), V2(1, 0), V2(2, 0), V2(1, 0), &s, nullptr, 1e-6, 6, 7, 0, 3),
        INTR_NONE);
    // A zero direction spans no line.
    EXPECT_EQ(compute_intersection(V2(0, 0), V2(0, 0), V2(0, 0), V2(1, 0), 1e-6, &s, nullptr),
              INTR_NONE);
    EXPECT_EQ(compute_intersection(V2(0, 0), V2(1, 0), V2(0.5, 0), V2(0, 0), 1e-6, &s, nullptr),
              INTR_NONE);
}

TEST(GeomIntersection, Intervals1d) {
    R w[2] = {-9, -9};
    // The gap of 5e-7 falls within the default tolerance, so the intervals touch, and the reported
    // position is the end of the first one.
    EXPECT_EQ(compute_intersection_1d(0, 1, 1.0000005, 2, w), INTR_POINT);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(compute_intersection_1d(0, 1, 0.25, 0.5, w), INTR_OVERLAP);
    EXPECT_EQ(w[0], 0.25);
    EXPECT_EQ(w[1], 0.5);
    // The overlap runs from the larger start to the smaller end: max(0, -1) = 0 to min(1, 0.5) =
    // 0.5.
    EXPECT_EQ(compute_intersection_1d(0, 1, -1, 0.5, w), INTR_OVERLAP);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 0.5);
    EXPECT_EQ(compute_intersection_1d(1, 2, -1, 1, w), INTR_POINT);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(compute_intersection_1d(0, 1, 2, 3, w), INTR_NONE);
    EXPECT_EQ(compute_intersection_1d(2, 3, 0, 1, w), INTR_NONE);
}

TEST(GeomIntersection, LineAgainstPlane) {
    R t = -1;
    // Here d has the opposite sign from Plane::d(): the plane is n . p + d = 0, so z = 5 is passed
    // as -5. Then 2 * t - 5 = 0 gives t = 2.5.
    EXPECT_EQ(compute_intersection_3d(V3(0, 0, 1), -5, V3(0, 0, 0), V3(0, 0, 2), 1e-6, t),
              INTR_POINT);
    EXPECT_EQ(t, 2.5);
    // Reset once for the next two calls: neither an overlap nor a miss may write t.
    t = -1;
    EXPECT_EQ(compute_intersection_3d(V3(0, 0, 1), -5, V3(0, 0, 5), V3(1, 0, 0), 1e-6, t),
              INTR_OVERLAP);
    EXPECT_EQ(compute_intersection_3d(V3(0, 0, 1), -5, V3(0, 0, 4), V3(1, 0, 0), 1e-6, t),
              INTR_NONE);
    EXPECT_EQ(t, -1);
}

TEST(GeomIntersection, LineAgainstPolyline) {
    const Line3 line(V3(0, 0.5, 0), V3(1, 0, 0));
    const Points square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Rs ts;
    // The line runs along y = 0.5, so the bottom and top edges are parallel to it and add nothing.
    // The right edge gives 1 and the closing left edge gives 0, which is found last but sorted to
    // the front.
    compute_intersection_2d(line, square, true, 1e-12, ts);
    EXPECT_EQ(ts, (Rs{0, 1}));
    ts.clear();
    compute_intersection_2d(line, square, false, 1e-12, ts);
    EXPECT_EQ(ts, Rs{1});
    // Earlier values are kept and sorted in; a vertex on the line is found on both its edges.
    ts = {0.75};
    const Line3 diagonal(V3(-1, -1, 0), V3(1, 1, 0));
    compute_intersection_2d(diagonal, square, true, 1e-12, ts);
    // The diagonal starts at (-1, -1), so it reaches (0, 0) at t = 1 and (1, 1) at t = 2, each
    // shared by two edges.
    EXPECT_EQ(ts, (Rs{0.75, 1, 1, 2, 2}));
}

}  // namespace
}  // namespace geom
