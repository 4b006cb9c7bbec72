#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/offset.h"

namespace geom {
namespace {

using test::Near;

const Points kSquare = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};

TEST(GeomOffset, ClosedSquareMovesInwardAndOutward) {
    Points in;
    EXPECT_TRUE(buffer_2d(kSquare, 1, in, true));
    EXPECT_TRUE(Near(in, Points{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}));
    Points out;
    EXPECT_TRUE(buffer_2d(kSquare, -1, out, true));
    EXPECT_TRUE(Near(out, Points{{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}, {-1, 5, 0}}));
    // A last point repeating the first closes nothing more.
    Points repeated = kSquare;
    repeated.push_back(kSquare.front());
    Points again;
    EXPECT_TRUE(buffer_2d(repeated, 1, again, true));
    EXPECT_TRUE(Near(again, in));
}

TEST(GeomOffset, OpenPolylines) {
    struct Case {
        const char* name;
        Points pline;
        float offset;
        Points result;
    };
    const Case cases[] = {
        {"corner", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 1, {{0, 1, 0}, {3, 1, 0}, {3, 4, 0}}},
        {"repeated point",
         {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}},
         1,
         {{0, 1, 0}, {3, 1, 0}, {3, 4, 0}}},
        {"straight on", {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, 1, {{0, 1, 0}, {4, 1, 0}, {8, 1, 0}}},
        {"outside of a corner",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}},
         -2,
         {{0, -2, 0}, {6, -2, 0}, {6, 4, 0}}},
    };
    for (const Case& c : cases) {
        Points out;
        EXPECT_TRUE(buffer_2d(c.pline, c.offset, out, false)) << c.name;
        EXPECT_TRUE(Near(out, c.result, 1e-9)) << c.name;
    }
}

TEST(GeomOffset, HeightAlongThePolylineDoesNotTiltTheCorner) {
    Points out;
    EXPECT_TRUE(buffer_2d({{0, 0, 0}, {4, 0, 0}, {4, 4, 8}}, 1, out, false));
    EXPECT_TRUE(Near(out, Points{{0, 1, 0}, {3, 1, 0}, {3, 4, 8}}, 1e-9));
    // A vertical step is no segment in the plane.
    out.clear();
    EXPECT_TRUE(buffer_2d({{0, 0, 0}, {4, 0, 0}, {4, 0, 5}, {4, 4, 5}}, 1, out, false));
    EXPECT_TRUE(Near(out, Points{{0, 1, 0}, {3, 1, 0}, {3, 4, 5}}, 1e-9));
}

TEST(GeomOffset, CollapsedCornerIsTrimmedBack) {
    Points out;
    EXPECT_TRUE(
        buffer_2d({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {5, 2, 0}, {5, 10, 0}}, 1, out, false));
    // The offset line of (10, 1)-(5, 2) meets y = 1 at 10 - sqrt(26), and x = 4 at
    // y = (11 - sqrt(26)) / 5.
    const R r26 = std::sqrt(26.0);
    EXPECT_TRUE(
        Near(out, Points{{0, 1, 0}, {10 - r26, 1, 0}, {4, (11 - r26) / 5, 0}, {4, 10, 0}}, 1e-9));
}

TEST(GeomOffset, UnmitredCornersAreReported) {
    // Straight back: the polyline's own turning vertex stands in.
    Points back;
    EXPECT_FALSE(buffer_2d({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {4, 0, 0}}, 0, back, false));
    EXPECT_TRUE(Near(back, Points{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {4, 0, 0}}));

    // The first segment is shorter than the offset: nothing is left to trim, and the next offset
    // segment starts afresh.
    Points first;
    EXPECT_FALSE(buffer_2d({{0, 0, 0}, {1, 0, 0}, {1, 5, 0}}, 3, first, false));
    EXPECT_TRUE(Near(first, Points{{0, 3, 0}, {-2, 0, 0}, {-2, 5, 0}}, 1e-9));

    // A U-turn narrower than twice the offset: the next offset line is parallel to the last.
    Points u;
    EXPECT_FALSE(buffer_2d({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}}, 1, u, false));
    EXPECT_TRUE(Near(u, Points{{0, 1, 0}, {9, 1, 0}, {10, 0, 0}, {0, 0, 0}}, 1e-9));
}

TEST(GeomOffset, AppendsAfterWhatOutHeld) {
    Points out = {{9, 9, 9}};
    EXPECT_TRUE(buffer_2d(kSquare, 1, out, true));
    EXPECT_TRUE(Near(out, Points{{9, 9, 9}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}));
    // Fewer than two distinct points give nothing.
    EXPECT_FALSE(buffer_2d({{1, 1, 0}, {1, 1, 1e-9}}, 1, out, false));
    EXPECT_EQ(out.size(), 5u);
}

TEST(GeomOffset, OffsetVertex) {
    V3 v(7, 7, 7);
    EXPECT_EQ(compute_offset_vertex_2d(V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 1, 0), v),
              INTR_POINT);
    EXPECT_TRUE(Near(v, V3(3, 1, 0)));
    // Behind prev.
    v = V3(7, 7, 7);
    EXPECT_EQ(compute_offset_vertex_2d(V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(3.5, 1, 0), v),
              INTR_NONE);
    EXPECT_TRUE(Near(v, V3(7, 7, 7)));
    EXPECT_EQ(compute_offset_vertex_2d(V3(0, 0, 0), V3(4, 0, 0), V3(0, 0, 0), V3(0, 0, 0), v),
              INTR_OVERLAP);
}

}  // namespace
}  // namespace geom
