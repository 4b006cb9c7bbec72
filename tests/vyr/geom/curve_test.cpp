/*
 * Tests the conversion of bulge segments, circular arcs and Bezier curves into lists of points. A
 * bulge is the tangent of a quarter of the swept angle, with its sign giving the direction, so the
 * circle can be worked out by hand and compared with both the computed circle and the points.
 * Successive calls append to one list, and a joint that is already its last point is not written
 * twice. The Bezier calls leave out their start point altogether.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/arc.h"
#include "vyr/geom/bezier.h"

namespace geom {
namespace {

using test::Near;

struct ArcCase {
    R bulge;
    V2 center;
    R radius, a0, a1;
    bool ccw;
};

TEST(GeomArc, CircleThroughTheChordFromOriginToTwoZero) {
    const R root2 = std::sqrt(2.0);
    // On a chord of length 2 the radius is (1 + b * b) / (2 * |b|) and the center lies (1 - b * b)
    // / (2 * b) left of the chord's middle. For b = 1.5 that is 3.25 / 3 = 13/12 and -1.25 / 3 =
    // -5/12, below the chord because the arc exceeds a half circle.
    const ArcCase cases[] = {
        {1, {1, 0}, 1, PI, 0, true},
        {-1, {1, 0}, 1, PI, 0, false},
        {std::tan(PI / 8), {1, 1}, root2, -3 * PI / 4, -PI / 4, true},
        {-std::tan(PI / 8), {1, -1}, root2, 3 * PI / 4, PI / 4, false},
        // More than half a circle: the direction is reversed from the cross product.
        {std::tan(3 * PI / 8), {1, -1}, root2, 3 * PI / 4, PI / 4, true},
        {1.5, {1, -5.0 / 12}, 13.0 / 12, 0, 0, true},
    };
    for (const ArcCase& c : cases) {
        V2 center;
        R radius = 0;
        R a0 = 0;
        R a1 = 0;
        // Starts as the opposite of the expected value, so a call that left it alone would fail.
        bool ccw = !c.ccw;
        get_arc_spec(V2(0, 0), V2(2, 0), c.bulge, center, radius, a0, a1, ccw);
        EXPECT_TRUE(Near(center, c.center, 1e-9)) << c.bulge;
        EXPECT_NEAR(radius, c.radius, 1e-9) << c.bulge;
        EXPECT_EQ(ccw, c.ccw) << c.bulge;
        // Both ends lie on the circle.
        EXPECT_NEAR(center.dist(V2(0, 0)), radius, 1e-9) << c.bulge;
        EXPECT_NEAR(center.dist(V2(2, 0)), radius, 1e-9) << c.bulge;
        // The table has no worked angles for this bulge; its zeros are fillers.
        if (c.bulge != 1.5) {
            EXPECT_NEAR(a0, c.a0, 1e-9) << c.bulge;
            EXPECT_NEAR(a1, c.a1, 1e-9) << c.bulge;
        }
    }
}

// Every point on the circle, the angle advancing the arc's way, ending exactly at p1.
void ExpectArc(const V2s& pts, const V2& center, R radius, bool ccw, const V2& p1) {
    ASSERT_GE(pts.size(), 2u);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(pts[i].dist(center), radius, 1e-9) << i;
        if (i > 0) {
            // Neighbouring points are at most pi / 16 apart, far less than half a turn, so the
            // sign of this product tells the direction without ambiguity.
            const R turn = (pts[i - 1] - center).kross(pts[i] - center);
            EXPECT_EQ(turn > 0, ccw) << i;
        }
    }
    EXPECT_TRUE(Near(pts.back(), p1));
}

TEST(GeomArc, BulgeSegmentsAreTessellatedEverySixteenthOfPi) {
    V2s half;
    bulge(V2(0, 0), V2(2, 0), 1, half);
    // A half circle is 16 steps of pi / 16, and the start makes 17 points; the quarter circle
    // below has 8 steps and 9 points.
    ASSERT_EQ(half.size(), 17u);
    EXPECT_TRUE(Near(half.front(), V2(0, 0), 1e-12));
    EXPECT_TRUE(Near(half[8], V2(1, -1), 1e-12));  // a positive bulge runs right of the chord
    ExpectArc(half, V2(1, 0), 1, true, V2(2, 0));

    V2s quarter;
    bulge(V2(0, 0), V2(2, 0), std::tan(PI / 8), quarter);
    EXPECT_EQ(quarter.size(), 9u);
    ExpectArc(quarter, V2(1, 1), std::sqrt(2.0), true, V2(2, 0));

    V2s left;
    bulge(V2(0, 0), V2(2, 0), -1, left);
    EXPECT_EQ(left.size(), 17u);
    EXPECT_TRUE(Near(left[8], V2(1, 1), 1e-12));
    ExpectArc(left, V2(1, 0), 1, false, V2(2, 0));
}

TEST(GeomArc, StraightSegmentsShareTheirJoint) {
    V2s out;
    bulge(V2(0, 0), V2(2, 0), 0, out);
    bulge(V2(2, 0), V2(3, 0), 0, out);
    EXPECT_TRUE(Near(out, V2s{{0, 0}, {2, 0}, {3, 0}}));
    // An arc after them does not repeat the joint either.
    bulge(V2(3, 0), V2(5, 0), 1, out);
    EXPECT_EQ(out.size(), 3u + 16u);
}

TEST(GeomArc, ClockwiseArcWrapsBelowTheStart) {
    V2s out;
    arc(V2(0, 0), 1, 0, PI / 2, false, out);
    // From 0 down to -3 pi / 2: 24 steps.
    EXPECT_EQ(out.size(), 25u);
    // The first step goes to -pi / 16, below the x axis; a positive y would mean the arc took the
    // short way up to pi / 2.
    EXPECT_LT(out[1].y, 0);
    ExpectArc(out, V2(0, 0), 1, false, V2(0, 1));
}

TEST(GeomArc, AnglesTooLargeToStepStillEnd) {
    V2s out;
    // Doubles near 1e20 are 16384 apart, so adding pi / 16 to such an angle changes nothing and a
    // loop that waits for the angle to advance would not end.
    arc(V2(0, 0), 1, 1e20, 2e20, true, out);
    EXPECT_LE(out.size(), 2u);
}

TEST(GeomBezier, QuadraticPointsLieOnTheCurve) {
    V2s out;
    qbezier(V2(0, 0), V2(1, 2), V2(2, 0), out, 0);
    EXPECT_TRUE(Near(out, V2s{{2, 0}}));
    out.clear();
    // Depth n yields 2^n points at equal steps of the parameter. At t = 1/4 the weights 9/16, 6/16
    // and 1/16 give x = 6/16 + 2/16 = 0.5 and y = 12/16 = 0.75.
    qbezier(V2(0, 0), V2(1, 2), V2(2, 0), out, 2);
    EXPECT_TRUE(Near(out, V2s{{0.5, 0.75}, {1, 1}, {1.5, 0.75}, {2, 0}}));
}

TEST(GeomBezier, CubicPointsLieOnTheCurve) {
    const V2 p[4] = {{0, 0}, {1, 3}, {3, 3}, {4, -1}};
    V2s out;
    cbezier(p[0], p[1], p[2], p[3], out, 3);
    ASSERT_EQ(out.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        const R t = k / 8.0;
        const R u = 1 - t;
        const V2 expected = p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) +
                            p[3] * (t * t * t);
        // The start, t = 0, is not in the list, so point k sits at index k - 1.
        EXPECT_TRUE(Near(out[k - 1], expected, 1e-12)) << k;
    }
    out.clear();
    // A negative depth acts like depth 0 and leaves just the end point.
    cbezier(p[0], p[1], p[2], p[3], out, -1);
    EXPECT_TRUE(Near(out, V2s{p[3]}));
}

}  // namespace
}  // namespace geom
