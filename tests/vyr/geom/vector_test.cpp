/*
 * Pins down the scalar and vector arithmetic of the geometry code with small hand-computed inputs.
 * Results that come out as whole numbers are compared with EXPECT_EQ, and most vector results go
 * through the tolerant Near helper. The comparison tests separate two families: tolerant ones,
 * which take a tolerance or read the global g_epsilon, and the exact operators < and ==. One test
 * changes g_epsilon, so it has to put the old value back before any other test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/scalar.h"
#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace geom {
namespace {

using test::Near;

TEST(GeomScalar, SignHasAClosedBandAndNanIsZero) {
    // A value equal to the tolerance still counts as zero, on both sides; 1.5e-6 is the first case
    // outside the band.
    EXPECT_EQ(sign(1e-6, 1e-6), 0);
    EXPECT_EQ(sign(-1e-6, 1e-6), 0);
    EXPECT_EQ(sign(1.5e-6, 1e-6), 1);
    EXPECT_EQ(sign(-1.5e-6, 1e-6), -1);
    // NaN is neither above nor below the band, so it falls through to 0.
    EXPECT_EQ(sign(std::nan(""), 1e-6), 0);
    // The sign is that of the first argument minus the second: 3 - 2 = 1 exceeds 0.5 and gives 1,
    // while 2 - 2.4 = -0.4 stays inside the band and gives 0.
    EXPECT_EQ(compare(3, 2, 0.5), 1);
    EXPECT_EQ(compare(2, 3, 0.5), -1);
    EXPECT_EQ(compare(2, 2.4, 0.5), 0);

    const int all_zero[] = {0, 0, 0};
    const int chained[] = {0, -1, 1};
    EXPECT_EQ(compare_star(3, all_zero), 0);
    // The first entry that is not zero decides, so the -1 wins over the 1 after it. With a count
    // of 0 no entry is read and the answer is 0.
    EXPECT_EQ(compare_star(3, chained), -1);
    EXPECT_EQ(compare_star(0, chained), 0);
}

TEST(GeomVector, ToleranceComparisonsReadTheCurrentEpsilon) {
    // x lies within the tolerance, so y decides.
    EXPECT_EQ(V3(1, 5, 0).compare(V3(1.0000005, 0, 0), 1e-6), 1);
    EXPECT_EQ(V2(1, 0).compare(V2(1.0000005, 2)), -1);

    // The global outlives this test. The EXPECT macros carry on after a failure, so the line that
    // restores it is reached even when a check fails.
    const R saved = g_epsilon;
    g_epsilon = 1e-3;
    EXPECT_EQ(V2(1, 2).compare(V2(1.0005, 2.0005)), 0);
    EXPECT_TRUE(V3(1, 2, 3).eps_equal(V3(1.0005, 2, 2.9995)));
    // A factor of 0.5 turns the argument into (1.00045, 2, 3), which is 0.00045 off in x and so
    // within 1e-3.
    EXPECT_TRUE(V3(1, 2, 3).is_pos_scaled(V3(2.0009, 4, 6)));
    g_epsilon = saved;
    // Under the restored tolerance the same differences of 0.0005 count again.
    EXPECT_NE(V2(1, 2).compare(V2(1.0005, 2.0005)), 0);
    EXPECT_FALSE(V3(1, 2, 3).eps_equal(V3(1.0005, 2, 3)));
}

TEST(GeomVector, ExactOrderIsLexicographic) {
    EXPECT_TRUE(V3(2, 0, 0) < V3(2, 0, 1));
    EXPECT_FALSE(V3(2, 0, 0) < V3(2, 0, 0));
    EXPECT_TRUE(V3(1, 9, 9) < V3(2, 0, 0));
    // y decides (1 against 0) before z is looked at, although z alone would order them the other
    // way.
    EXPECT_FALSE(V3(2, 1, 0) < V3(2, 0, 9));
    EXPECT_TRUE(V3(1, 2, 3) == V3(1, 2, 3));
    // Equality takes no tolerance: a difference of 1e-7 is enough.
    EXPECT_FALSE(V3(1, 2, 3) == V3(1, 2, 3.0000001));
}

TEST(GeomVector, ArithmeticAndProducts) {
    const V3 a(1, 2, 3);
    const V3 b(4, 5, 6);
    EXPECT_TRUE(Near(a + b, V3(5, 7, 9)));
    EXPECT_TRUE(Near(b - a, V3(3, 3, 3)));
    EXPECT_TRUE(Near(-a, V3(-1, -2, -3)));
    EXPECT_TRUE(Near(a * 2, V3(2, 4, 6)));
    // The division changes its operand, so it is applied to a copy of the const vector.
    EXPECT_TRUE(Near(V3(a) /= 2, V3(0.5, 1, 1.5)));
    EXPECT_EQ(a.dot(b), 32);
    // Right-handed: x cross y is z, and the cross product is perpendicular to both.
    EXPECT_TRUE(Near(V3::STD_U.cross(V3::STD_V), V3::STD_W));
    const V3 c = a.cross(b);
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_TRUE(Near(c, V3(-3, 6, -3)));
    EXPECT_EQ(c.dot(a), 0);
    EXPECT_EQ(c.dot(b), 0);
    // For 3D vectors kross uses x and y alone: 1*5 - 2*4 = -3, the z of the full cross product.
    EXPECT_EQ(kross(a, b), -3);
    EXPECT_EQ(V3(3, 4, 12).len(), 13);
    EXPECT_TRUE(Near(V3(3, 4, 12).unit(), V3(3.0 / 13, 4.0 / 13, 12.0 / 13)));
    EXPECT_EQ(a.at(0), 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 3);

    const V2 p(3, 4);
    EXPECT_EQ(p.len(), 5);
    EXPECT_EQ(p.dist(V2(0, 0)), 5);
    EXPECT_EQ(p.dot(V2(1, 1)), 7);
    // 3*0 - 4*1 = -4, negative because (1, 0) lies clockwise from p.
    EXPECT_EQ(p.kross(V2(1, 0)), -4);
    EXPECT_TRUE(Near(V2(p).normalize(), V2(0.6, 0.8)));
    EXPECT_TRUE(Near(V2(p) /= 4, V2(0.75, 1)));
    EXPECT_DOUBLE_EQ(V2(-1, 0).theta(), PI);
    EXPECT_DOUBLE_EQ(V2(0, -2).theta(), -PI / 2);
}

TEST(GeomVector, PerpendicularsTurnCounterClockwise) {
    EXPECT_TRUE(Near(V2(3, 4).perp(), V2(-4, 3)));
    EXPECT_TRUE(Near(V2(3, 4).perp_xy(), V2(-4, 3)));
    // The planar perpendicular drops z, so the 9 becomes 0.
    EXPECT_TRUE(Near(V3(3, 4, 9).perp_xy(), V3(-4, 3, 0)));
    EXPECT_GT(V2(3, 4).kross(V2(3, 4).perp()), 0);
}

TEST(GeomVector, MinimizeAndMaximizeAreComponentwise) {
    V3 lo(1, 5, 3);
    V3 hi(1, 5, 3);
    lo.minimize(V3(2, 0, 3));
    hi.maximize(V3(2, 0, 3));
    // The result can be a point that is neither input: x comes from the first and y from the
    // second.
    EXPECT_TRUE(Near(lo, V3(1, 0, 3)));
    EXPECT_TRUE(Near(hi, V3(2, 5, 3)));
    V2 lo2(1, 5);
    lo2.minimize(V2(0, 6));
    EXPECT_TRUE(Near(lo2, V2(0, 5)));
    V2 hi2(1, 5);
    hi2.maximize(V2(0, 6));
    EXPECT_TRUE(Near(hi2, V2(1, 6)));
}

TEST(GeomVector, LargestComponentTieRules) {
    struct Case {
        V3 v;
        int index;
    };
    // The sign is ignored. On a tie x loses to the other two and y wins over z, so the zero
    // vector, where all three tie, gives 1.
    const Case cases[] = {
        {{1, -1, 0}, 1}, {{2, 1, -2}, 2}, {{0, 3, 3}, 1},  {{0, 0, 0}, 1},
        {{-5, 1, 2}, 0}, {{1, 2, -3}, 2}, {{1, -4, 3}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.max_abs_ci(), c.index) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

TEST(GeomVector, ProjectionAcrossAnAxisKeepsTheCyclicOrder) {
    const V3 p(1, 2, 3);
    EXPECT_TRUE(Near(p.proj(2, false), V3(1, 2, 0)));
    // Dropping an axis leaves the two that follow it cyclically: axis 0 gives (y, z) = (2, 3) and
    // axis 1 gives (z, x) = (3, 1). The flag swaps the pair.
    EXPECT_TRUE(Near(p.proj(0, false), V3(2, 3, 0)));
    EXPECT_TRUE(Near(p.proj(0, true), V3(3, 2, 0)));
    EXPECT_TRUE(Near(p.proj(1, false), V3(3, 1, 0)));
}

TEST(GeomVector, ScaleOfFindsTheFactorOrZero) {
    EXPECT_EQ(V3(2, 4, 6).scale_of(V3(1, 2, 3), 1e-6), 2);
    // No single factor fits, since 2/1 is 2 but 6/4 is 1.5. Zero therefore stands for "not a
    // multiple", while a negative factor is a valid answer that is_pos_scaled turns down.
    EXPECT_EQ(V3(2, 4, 6).scale_of(V3(1, 2, 4), 1e-6), 0);
    EXPECT_EQ(V3(-1, -2, -3).scale_of(V3(1, 2, 3), 1e-6), -1);
    EXPECT_FALSE(V3(-1, -2, -3).is_pos_scaled(V3(1, 2, 3)));
    EXPECT_TRUE(V3(0.5, 1, 1.5).is_pos_scaled(V3(1, 2, 3)));
    EXPECT_EQ(V3(1, 2, 3).scale_of(V3(0, 0, 0), 1e-6), 0);
    // The other components are checked against the tolerance.
    EXPECT_EQ(V3(0, 0, 6).scale_of(V3(0, 1e-7, 3), 1e-6), 2);
}

TEST(GeomVector, SwapYZOverARange) {
    Points pts = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // The range is half open and starts at the second point, so the first keeps its order.
    swap_yz(pts.begin() + 1, pts.end());
    EXPECT_TRUE(Near(pts, Points{{1, 2, 3}, {4, 6, 5}, {7, 9, 8}}));
}

TEST(GeomVector, StaticMembers) {
    // MIN is the most negative corner, unlike numeric_limits<double>::min(), which is a tiny
    // positive number.
    EXPECT_TRUE(V2::MIN == V2(-R_MAX, -R_MAX));
    EXPECT_TRUE(V2::MAX == V2(R_MAX, R_MAX));
    EXPECT_TRUE(V3::MIN == V3(-R_MAX, -R_MAX, -R_MAX));
    EXPECT_EQ(R_MAX, std::numeric_limits<double>::max());
    EXPECT_EQ(V3::STD_V.dot(V3::STD_W), 0);
    EXPECT_EQ(V2::ZERO.len(), 0);
}

}  // namespace
}  // namespace geom
