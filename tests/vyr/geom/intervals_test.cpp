/*
 * Tests sets of intervals on a line, and exact fractions. A set is a sorted list of events, each a
 * position with -1 where an interval starts or +1 where one ends, and the set operations rewrite
 * that list in place. Lists that begin with an end or finish with a start stand for sets reaching
 * to infinity.
 */
#include <gtest/gtest.h>

#include "vyr/geom/intervals.h"
#include "vyr/geom/rational.h"

namespace geom {
namespace {

using Events = std::vector<Intervals::Event>;

TEST(GeomIntervals, ConstructionSortsByPositionThenDirection) {
    const Intervals set({{2, 1}, {0, -1}, {2, -1}});
    // At equal positions the start sorts before the end, although it was given after it.
    EXPECT_EQ(set.events(), (Events{{0, -1}, {2, -1}, {2, 1}}));
}

TEST(GeomIntervals, IntersectionSubtractionAndComplement) {
    Intervals both({{0, -1}, {2, 1}});
    both.intersect(Intervals({{1, -1}, {3, 1}}));
    EXPECT_EQ(both.events(), (Events{{1, -1}, {2, 1}}));

    Intervals rest({{0, -1}, {2, 1}});
    rest.subtract(Intervals({{1, -1}, {3, 1}}));
    // The start of the removed interval at 1 becomes an end, and its own end at 3 lies outside and
    // disappears.
    EXPECT_EQ(rest.events(), (Events{{0, -1}, {1, 1}}));

    Intervals complement({{0, -1}, {2, 1}});
    complement.negate();
    // Each event keeps its place and changes sign: what is left runs from minus infinity to 0 and
    // from 2 on.
    EXPECT_EQ(complement.events(), (Events{{0, 1}, {2, -1}}));

    // Two intervals against one that spans the gap between them.
    Intervals two({{0, -1}, {2, 1}, {4, -1}, {6, 1}});
    two.intersect(Intervals({{1, -1}, {5, 1}}));
    EXPECT_EQ(two.events(), (Events{{1, -1}, {2, 1}, {4, -1}, {5, 1}}));
    // Disjoint sets have nothing in common.
    Intervals apart({{0, -1}, {1, 1}});
    apart.intersect(Intervals({{2, -1}, {3, 1}}));
    EXPECT_TRUE(apart.events().empty());
    // A set that starts inside reaches from minus infinity.
    Intervals below({{1, 1}});
    below.intersect(Intervals({{-5, -1}, {5, 1}}));
    EXPECT_EQ(below.events(), (Events{{-5, -1}, {1, 1}}));
    // An empty event list changes nothing.
    Intervals kept({{0, -1}, {2, 1}});
    kept.intersect(Intervals({}));
    EXPECT_EQ(kept.events(), (Events{{0, -1}, {2, 1}}));
}

TEST(GeomIntervals, LengthFromTheEventAtOrAfterX) {
    const Intervals set({{0, -1}, {2, 1}, {5, -1}, {6, 1}});
    // The result is the distance from the first event at or after x to the one following it,
    // whether that stretch is covered or not. From 0.5 the event is the end at 2, and the gap up
    // to 5 gives 3.
    EXPECT_EQ(set.length(0.5, 1e-6), 3);
    EXPECT_EQ(set.length(5, 1e-6), 1);
    // The event at 5 is 5e-7 behind x but within the tolerance, so it still counts.
    EXPECT_EQ(set.length(5.0000005, 1e-6), 1);
    EXPECT_EQ(set.length(-1, 1e-6), 2);
    // The event at 6 is the last one, so there is nothing to measure to and the answer is -1.
    EXPECT_EQ(set.length(6, 1e-6), -1);
    EXPECT_EQ(set.length(7, 1e-6), -1);
}

TEST(GeomRational, ReducesAndKeepsSigns) {
    const Q a(4, -6);
    EXPECT_EQ(a.num(), 2);
    // The common divisor is taken out but the sign stays where it was given, in the denominator.
    EXPECT_EQ(a.den(), -3);
    const Q zero(0, 5);
    EXPECT_EQ(zero.num(), 0);
    EXPECT_EQ(zero.den(), 1);
    const Q inf(-7, 0);
    EXPECT_EQ(inf.num(), -1);
    EXPECT_EQ(inf.den(), 0);
    const Q none(0, 0);  // no divisor to take out
    EXPECT_EQ(none.num(), 0);
    EXPECT_EQ(none.den(), 0);
}

TEST(GeomRational, Arithmetic) {
    const Q sum = Q(1, 2) + Q(1, 3);
    EXPECT_EQ(sum.num(), 5);
    EXPECT_EQ(sum.den(), 6);
    const Q difference = Q(1, 2) - Q(1, 6);
    EXPECT_EQ(difference.num(), 1);
    EXPECT_EQ(difference.den(), 3);
    Q q(3, 4);
    q += Q(1, 4);
    EXPECT_EQ(q.num(), 1);
    EXPECT_EQ(q.den(), 1);
    q -= Q(1, 1);
    EXPECT_TRUE(q == Q::zero());
    EXPECT_TRUE(Q(1, 2) < Q(2, 3));
    EXPECT_FALSE(Q(2, 3) < Q(1, 2));
    // These are stored as 1/-2 and -1/2, so equality has to compare values and not the fields.
    EXPECT_TRUE(Q(2, -4) == Q(-1, 2));
    // Each call hands out the same object.
    EXPECT_EQ(&Q::zero(), &Q::zero());
    EXPECT_EQ(Q::zero().den(), 1);
}

}  // namespace
}  // namespace geom
