/*
 * Checks CRect with y pointing up, so top is the larger value and sides are given as left, top,
 * right, bottom. Intersect answers whether two rectangles meet, and IntersectRect writes their
 * overlap, or zeros when they are apart.
 */
#include "vyr/util/rect.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

void ExpectRect(const CRect& r, float left, float top, float right, float bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(Rect, StartsEmptyAndTakesItsSidesInOrder) {
    ExpectRect(CRect(), 0, 0, 0, 0);
    CRect r(-1, 1, 1, -1);
    ExpectRect(r, -1, 1, 1, -1);
    r.SetRect(2, 5, 4, 3);
    ExpectRect(r, 2, 5, 4, 3);
}

TEST(Rect, OverlapOfMeetingRectangles) {
    const CRect a(0, 10, 10, 0);
    CRect out;
    // The overlap takes the larger left and bottom and the smaller right and top: max(0, 5),
    // min(10, 20), min(10, 15), max(0, 5).
    a.IntersectRect(CRect(5, 20, 15, 5), out);
    ExpectRect(out, 5, 10, 10, 5);
    // Inside the other: the inner one itself.
    a.IntersectRect(CRect(2, 8, 3, 1), out);
    ExpectRect(out, 2, 8, 3, 1);
}

TEST(Rect, TouchingRectanglesMeetWithZeroWidth) {
    const CRect a(0, 1, 1, 0);
    const CRect b(1, 1, 2, 0);
    EXPECT_TRUE(a.Intersect(b));
    EXPECT_TRUE(b.Intersect(a));
    // The nines show that the call really writes its output, here and in the test for rectangles
    // apart.
    CRect out(9, 9, 9, 9);
    a.IntersectRect(b, out);
    ExpectRect(out, 1, 1, 1, 0);
}

TEST(Rect, RectanglesApartOnAnySideGiveZeros) {
    const CRect a(0, 10, 10, 0);
    const CRect apart[] = {CRect(11, 10, 20, 0), CRect(-20, 10, -1, 0), CRect(0, 30, 10, 11),
                           CRect(0, -1, 10, -5)};
    for (const CRect& b : apart) {
        EXPECT_FALSE(a.Intersect(b));
        EXPECT_FALSE(b.Intersect(a));
        CRect out(9, 9, 9, 9);
        a.IntersectRect(b, out);
        ExpectRect(out, 0, 0, 0, 0);
    }
}

// The output is first the object itself, then the argument; both must match the result written to
// a separate rectangle.
TEST(Rect, OverlapMayBeWrittenOverEitherInput) {
    CRect a(0, 10, 10, 0);
    const CRect b(5, 20, 15, 5);
    a.IntersectRect(b, a);
    ExpectRect(a, 5, 10, 10, 5);
    CRect c(0, 10, 10, 0);
    CRect d(5, 20, 15, 5);
    c.IntersectRect(d, d);
    ExpectRect(d, 5, 10, 10, 5);
}

}  // namespace
}  // namespace vyr
