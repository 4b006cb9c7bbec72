/*
 * Bounding boxes in two and three dimensions are grown from points, combined, intersected and
 * turned, and their corners are compared with values worked out by hand. An empty box is stored
 * inverted, with its minimum above its maximum, so growing needs no special first step and an
 * intersection without overlap shows itself the same way. The last test covers the function that
 * bounds a range of points without a box object.
 */
#include <gtest/gtest.h>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/aabb.h"

namespace geom {
namespace {

using test::Near;

TEST(GeomAabb2, GrowsFromEmpty) {
    AABB2 box;
    EXPECT_TRUE(box.is_null(g_epsilon));
    box.combine(V2(1, 2));
    EXPECT_FALSE(box.is_null(g_epsilon));
    // One point gives a box without area: it is empty, but no longer null, because its minimum
    // does not exceed its maximum.
    EXPECT_TRUE(box.is_empty());
    box.combine(V2(3, 0));
    EXPECT_FALSE(box.is_empty());
    EXPECT_TRUE(Near(box.pmin(), V2(1, 0)));
    EXPECT_TRUE(Near(box.pmax(), V2(3, 2)));
    V2s corners;
    box.get_boundary(corners);
    // The corners run counterclockwise from the minimum.
    EXPECT_TRUE(Near(corners, V2s{{1, 0}, {3, 0}, {3, 2}, {1, 2}}));

    EXPECT_TRUE(AABB2(V2::MIN, V2::MAX).is_infinite());
    EXPECT_FALSE(box.is_infinite());
    const int xy[] = {4, -1, 2, 5, 3, 3};
    // The count is in points, not in numbers: 3 points from 6 integers.
    const AABB2 ints(xy, 3);
    EXPECT_TRUE(Near(ints.pmin(), V2(2, -1)));
    EXPECT_TRUE(Near(ints.pmax(), V2(4, 5)));
    const AABB2 pts(V2s{{1, 1}, {-1, 3}});
    EXPECT_TRUE(Near(pts.pmin(), V2(-1, 1)));
    EXPECT_TRUE(Near(pts.pmax(), V2(1, 3)));
}

TEST(GeomAabb2, NullOnEitherAxis) {
    EXPECT_TRUE(AABB2(V2(0, 1), V2(1, 0)).is_null(g_epsilon));
    EXPECT_TRUE(AABB2(V2(1, 0), V2(0, 1)).is_null(g_epsilon));
    // The minimum passes the maximum by 0.0000005 in x, which g_epsilon still forgives.
    EXPECT_FALSE(AABB2(V2(1.0000005, 0), V2(1, 1)).is_null(g_epsilon));
}

TEST(GeomAabb2, CombineAndIntersect) {
    const AABB2 unit(V2(0, 0), V2(1, 1));
    AABB2 a = unit;
    // The inverted limits of an empty box lose every comparison, so the other box stays as it is.
    a.combine(AABB2());
    EXPECT_TRUE(Near(a.pmin(), V2(0, 0)));
    EXPECT_TRUE(Near(a.pmax(), V2(1, 1)));
    AABB2 empty;
    empty.combine(unit);
    EXPECT_TRUE(Near(empty.pmax(), V2(1, 1)));
    a.combine(AABB2(V2(-1, 0.5), V2(0.5, 2)));
    EXPECT_TRUE(Near(a.pmin(), V2(-1, 0)));
    EXPECT_TRUE(Near(a.pmax(), V2(1, 2)));

    AABB2 overlap = unit;
    overlap.intersect(AABB2(V2(0.5, -1), V2(2, 0.5)));
    EXPECT_TRUE(Near(overlap.pmin(), V2(0.5, 0)));
    EXPECT_TRUE(Near(overlap.pmax(), V2(1, 0.5)));

    AABB2 apart = unit;
    apart.intersect(AABB2(V2(2, 2), V2(3, 3)));
    // The larger minimum is (2, 2) and the smaller maximum is (1, 1). The result is left inverted,
    // and is_null reports it.
    EXPECT_TRUE(Near(apart.pmin(), V2(2, 2)));
    EXPECT_TRUE(Near(apart.pmax(), V2(1, 1)));
    EXPECT_TRUE(apart.is_null(g_epsilon));

    // Nothing is common with an empty box.
    AABB2 with_empty = unit;
    with_empty.intersect(AABB2());
    EXPECT_TRUE(with_empty.is_null(g_epsilon));
    AABB2 from_empty;
    from_empty.intersect(unit);
    EXPECT_TRUE(from_empty.is_null(g_epsilon));
}

TEST(GeomAabb2, ContainIsInclusive) {
    const AABB2 unit(V2(0, 0), V2(1, 1));
    EXPECT_TRUE(unit.contain(V2(1, 1)));
    EXPECT_TRUE(unit.contain(V2(0, 0.5)));
    // Unlike is_null, contain takes no tolerance.
    EXPECT_FALSE(unit.contain(V2(1.0000001, 0.5)));
    EXPECT_FALSE(unit.contain(V2(0.5, -0.0000001)));
}

TEST(GeomAabb2, TransformBoundsTheTurnedCorners) {
    // Points are row vectors here, so (x, y) becomes (-y, x). The corner (2, 0) goes to (0, 2) and
    // (0, 1) goes to (-1, 0). Turning only the minimum and the maximum would miss both.
    const M3 turn(0, 1, 0, -1, 0, 0, 0, 0, 1);
    AABB2 box(V2(0, 0), V2(2, 1));
    box *= turn;
    EXPECT_TRUE(Near(box.pmin(), V2(-1, 0)));
    EXPECT_TRUE(Near(box.pmax(), V2(0, 2)));
    AABB2 empty;
    // An empty box has to stay as it is, since its limits are markers and not real corners.
    empty *= turn;
    EXPECT_TRUE(Near(empty.pmin(), V2::MAX));
}

TEST(GeomAabb3, CornersAndTransform) {
    AABB3 box;
    EXPECT_TRUE(box.is_null(g_epsilon));
    box.combine(V3(0, 2, 0));
    box.combine(V3(1, 0, 3));
    EXPECT_TRUE(Near(box.pmin(), V3(0, 0, 0)));
    EXPECT_TRUE(Near(box.pmax(), V3(1, 2, 3)));
    Points corners;
    box.get_vertices(corners);
    // z changes fastest and x slowest, so the corner number is 4 * x + 2 * y + z, counting 0 for
    // the minimum and 1 for the maximum.
    EXPECT_TRUE(Near(corners, Points{{0, 0, 0},
                                     {0, 0, 3},
                                     {0, 2, 0},
                                     {0, 2, 3},
                                     {1, 0, 0},
                                     {1, 0, 3},
                                     {1, 2, 0},
                                     {1, 2, 3}}));

    // 90 degrees about z: x to y, y to -x.
    const M4 turn(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    box *= turn;
    EXPECT_TRUE(Near(box.pmin(), V3(-2, 0, 0)));
    EXPECT_TRUE(Near(box.pmax(), V3(0, 1, 3)));
    AABB3 empty;
    empty *= turn;
    EXPECT_TRUE(empty.is_null(g_epsilon));
}

TEST(GeomAabb, CornersOfARange) {
    const Points pts = {{1, 5, -1}, {3, 2, 0}, {2, 7, -4}};
    V3 lo;
    V3 hi;
    // With false the old contents of lo and hi do not count.
    compute_aabb(pts.begin(), pts.end(), lo, hi, false);
    EXPECT_TRUE(Near(lo, V3(1, 2, -4)));
    EXPECT_TRUE(Near(hi, V3(3, 7, 0)));
    const Points more = {{0, 3, 1}};
    // With true the range extends the bounds already there: x falls to 0 and z rises to 1, while y
    // = 3 lies within 2 to 7 and changes nothing.
    compute_aabb(more.begin(), more.end(), lo, hi, true);
    EXPECT_TRUE(Near(lo, V3(0, 2, -4)));
    EXPECT_TRUE(Near(hi, V3(3, 7, 1)));
}

}  // namespace
}  // namespace geom
