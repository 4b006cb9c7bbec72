/*
 * Runs polygons of homogeneous points through chained plane clippers and checks the triangle test
 * VYR_ClipTriExact on the same volume. ClipToVolume feeds a polygon to six planes, collects what
 * is left and returns true when something was cut away. ExpectSameCycle compares that result
 * without fixing which point comes first.
 */
#include "vyr/util/polygon_clipper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using Points = std::vector<D3DXVECTOR4>;

// The chain of the view volume, as the triangle test builds it.
bool ClipToVolume(const Points& polygon, Points& out) {
    // The outermost stage sees a point first: x >= -w, then x <= w, then the same pairs for y and
    // z, and the sink last. A plane keeps the side where its sum is not positive: <1, 0, 0, -1>
    // keeps x - w <= 0.
    return clip_polygon(
        polygon.begin(), polygon.end(),
        make_clipper(
            ConstPlane<-1, 0, 0, -1>(),
            make_clipper(
                ConstPlane<1, 0, 0, -1>(),
                make_clipper(ConstPlane<0, -1, 0, -1>(),
                             make_clipper(ConstPlane<0, 1, 0, -1>(),
                                          make_clipper(ConstPlane<0, 0, -1, -1>(),
                                                       make_clipper(ConstPlane<0, 0, 1, -1>(),
                                                                    ClipperSink(out))))))));
}

// The same cycle, from whichever point it starts.
void ExpectSameCycle(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    // The first expected point must be met exactly, the others go through ExpectNear. A reversed
    // cycle fails.
    size_t start = 0;
    while (start < actual.size() && !(actual[start] == expected[0])) ++start;
    ASSERT_LT(start, actual.size()) << "first expected point missing";
    for (size_t i = 0; i < expected.size(); ++i) {
        test::ExpectNear(actual[(start + i) % actual.size()], expected[i]);
    }
}

TEST(PolygonClipper, CutsATriangleAtOnePlane) {
    Points out;
    // The edge from (2, 0) to (0, 1) meets x = 1 at y = 0.5, so the cut corner becomes two points.
    EXPECT_TRUE(ClipToVolume({{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 1, 0, 1}}, out));
    ExpectSameCycle(out, {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.5f, 0, 1}, {0, 1, 0, 1}});
}

TEST(PolygonClipper, PassesAnInsideTriangleInItsOrder) {
    const Points triangle = {{0.1f, 0.1f, 0, 1}, {0.5f, 0.1f, 0.2f, 1}, {0.1f, 0.5f, -0.3f, 1}};
    Points out;
    EXPECT_FALSE(ClipToVolume(triangle, out));
    ASSERT_EQ(out.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(out[i] == triangle[i]) << i;
}

TEST(PolygonClipper, ATriangleAroundTheVolumeLeavesItsSquare) {
    Points out;
    // The long side is x + y = 20, far beyond the corner (1, 1), so the triangle encloses the
    // whole square.
    EXPECT_TRUE(ClipToVolume({{-10, -10, 0, 1}, {30, -10, 0, 1}, {-10, 30, 0, 1}}, out));
    // Corners of the square x, y = +-1, each at least once, and nothing else.
    Points corners;
    for (const D3DXVECTOR4& p : out) {
        EXPECT_EQ(std::fabs(p.x), 1);
        EXPECT_EQ(std::fabs(p.y), 1);
        bool seen = false;
        for (const D3DXVECTOR4& c : corners) seen = seen || c == p;
        if (!seen) corners.push_back(p);
    }
    EXPECT_EQ(corners.size(), 4u);
}

TEST(PolygonClipper, AStageThatGotNothingClosesNothing) {
    Points out;
    auto stage = make_clipper(ConstPlane<1, 0, 0, -1>(), ClipperSink(out));
    EXPECT_FALSE(stage.close());
    EXPECT_TRUE(out.empty());
    // One vertex: held back, then passed on when the polygon closes.
    EXPECT_FALSE(stage(D3DXVECTOR4(0, 0, 0, 1)));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(stage.close());
    EXPECT_EQ(out.size(), 1u);
}

TEST(PolygonClipper, TriangleInTheVolume) {
    const struct {
        const char* name;
        D3DXVECTOR4 triangle[3];
        bool partial;
        bool whole;
    } cases[] = {
        {"inside", {{0, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}}, true, true},
        {"beyond x = w", {{2, 0, 0, 1}, {3, 0, 0, 1}, {2, 1, 0, 1}}, false, false},
        {"beyond z = w", {{0, 0, 2, 1}, {0.5f, 0, 3, 1}, {0, 0.5f, 2, 1}}, false, false},
        {"crossing x = w", {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 1, 0, 1}}, true, false},
        {"past a corner", {{2, 0.5f, 0, 1}, {0.5f, 2, 0, 1}, {3, 3, 0, 1}}, false, false},
        {"touching a corner", {{2, 0, 0, 1}, {0, 2, 0, 1}, {3, 3, 0, 1}}, true, false},
        {"crossing the near plane", {{0, 0, -3, 1}, {0, 0, 0.5f, 1}, {0.5f, 0, 0, 1}}, true, false},
    };
    // With true the question is whether some part is inside, with false whether all of it is.
    // "past a corner" has x + y >= 2.5 and the corner only 2, yet no single plane has all three
    // points outside; "touching a corner" has an edge on x + y = 2 and counts as partly inside.
    for (const auto& c : cases) {
        EXPECT_EQ(VYR_ClipTriExact(c.triangle, true), c.partial) << c.name;
        EXPECT_EQ(VYR_ClipTriExact(c.triangle, false), c.whole) << c.name;
    }
}

}  // namespace
}  // namespace vyr
