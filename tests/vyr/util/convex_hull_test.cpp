/*
 * Checks that a closed polygon, whose last point repeats its first, is turned into its convex hull
 * in place. VYR_MakeConvexHull drops the corners that lie in notches and appends each notch to a
 * list as a closed polygon of its own. VYR_FindConvex makes the same choice on a list of indices
 * into the points. Refused input is left as it was.
 */
#include "vyr/util/convex_hull.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

void ExpectPoints(const Polygon& actual, const Polygon& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(actual[i] == expected[i])
            << i << ": " << actual[i].x << ", " << actual[i].y << ", " << actual[i].z;
    }
}

TEST(ConvexHull, CutsOffANotch) {
    Polygon pts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {0, 0, 0}};
    std::vector<Polygon> pockets;
    ASSERT_TRUE(VYR_MakeConvexHull(pts, pockets));
    ExpectPoints(pts, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    ASSERT_EQ(pockets.size(), 1u);
    // The pocket starts at the hull corner after the notch and runs back to the one before, which
    // gives it the same winding as the polygon. The areas add up: 3 for the polygon and 1 for the
    // pocket make the hull's 4.
    ExpectPoints(pockets[0], {{0, 2, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}});
}

TEST(ConvexHull, TwoNotchesInATiltedPlane) {
    // A square with notches at the middle of its bottom and its top, in the plane x = 1.
    Polygon pts = {{1, 0, 0}, {1, 2, 1}, {1, 4, 0}, {1, 4, 4}, {1, 2, 3}, {1, 0, 4}, {1, 0, 0}};
    // One empty polygon is already in the list, so the new pockets must start at index 1.
    std::vector<Polygon> pockets = {{}};
    ASSERT_TRUE(VYR_MakeConvexHull(pts, pockets));
    ExpectPoints(pts, {{1, 0, 0}, {1, 4, 0}, {1, 4, 4}, {1, 0, 4}, {1, 0, 0}});
    ASSERT_EQ(pockets.size(), 3u);  // appended after what was there
    ExpectPoints(pockets[1], {{1, 4, 0}, {1, 2, 1}, {1, 0, 0}, {1, 4, 0}});
    ExpectPoints(pockets[2], {{1, 0, 4}, {1, 2, 3}, {1, 4, 4}, {1, 0, 4}});
}

TEST(ConvexHull, AConvexPolygonStaysAsItIs) {
    const Polygon square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    Polygon pts = square;
    std::vector<Polygon> pockets;
    ASSERT_TRUE(VYR_MakeConvexHull(pts, pockets));
    ExpectPoints(pts, square);
    EXPECT_TRUE(pockets.empty());
}

TEST(ConvexHull, CornersOnTheWayAreKept) {
    // The point (1, 0, 0) lies on a straight side. It makes no notch, so it stays and no pocket
    // appears.
    Polygon pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    const Polygon before = pts;
    std::vector<Polygon> pockets;
    ASSERT_TRUE(VYR_MakeConvexHull(pts, pockets));
    ExpectPoints(pts, before);
    EXPECT_TRUE(pockets.empty());
}

TEST(ConvexHull, RefusesWhatHasNoHull) {
    std::vector<Polygon> pockets;
    Polygon triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_FALSE(VYR_MakeConvexHull(triangle, pockets));
    // Points on one line span no plane, so there is no normal to tell a notch from a corner.
    Polygon line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}};
    const Polygon before = line;
    EXPECT_FALSE(VYR_MakeConvexHull(line, pockets));
    ExpectPoints(line, before);
    EXPECT_TRUE(pockets.empty());
}

TEST(ConvexHull, FindConvexRefusesBadIndexLists) {
    const Polygon pts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {0, 0, 0}};
    std::vector<int> two = {0, 1};
    EXPECT_FALSE(VYR_FindConvex(pts, two));
    std::vector<int> outside = {0, 1, 9};
    EXPECT_FALSE(VYR_FindConvex(pts, outside));
    EXPECT_EQ(outside, (std::vector<int>{0, 1, 9}));
    // Index 5 is left out because it repeats point 0. The result drops the notch at 3 and closes
    // the list by repeating its first index.
    std::vector<int> all = {0, 1, 2, 3, 4};
    ASSERT_TRUE(VYR_FindConvex(pts, all));
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 4, 0}));
}

}  // namespace
}  // namespace vyr
