/*
 * Tests the 4x4 and 3x3 matrices under the row-vector convention: a point is multiplied from the
 * left, the rows are the images of the axes, and the last row holds the translation. Points take
 * that last row along while vectors leave it out. Most checks send known points through a matrix
 * and compare the results with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/matrix3.h"
#include "vyr/geom/matrix4.h"

namespace geom {
namespace {

using test::Near;

bool Equal(const M4& a, const M4& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-12) return false;
        }
    }
    return true;
}

// 90 degrees about z: x to y, y to -x, for row vectors.
constexpr M4 kTurnZ{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(GeomMatrix4, TranslationMovesPointsButNotVectors) {
    M4 t;
    t.make_translation(V3(1, 2, 3));
    EXPECT_TRUE(Near(t.transform_point(V3(0, 0, 0)), V3(1, 2, 3)));
    EXPECT_TRUE(Near(t.transform_point(V3(1, 1, 1)), V3(2, 3, 4)));
    EXPECT_TRUE(Near(t.transform_vector(V3(4, -5, 6)), V3(4, -5, 6)));
}

TEST(GeomMatrix4, RowVectorsApplyTheLeftFactorFirst) {
    M4 t;
    t.make_translation(V3(1, 0, 0));
    // Turn, then move: (1, 0, 0) goes to (0, 1, 0), then to (1, 1, 0).
    EXPECT_TRUE(Near((kTurnZ * t).transform_point(V3(1, 0, 0)), V3(1, 1, 0)));
    // Move, then turn: (2, 0, 0), then (0, 2, 0).
    EXPECT_TRUE(Near((t * kTurnZ).transform_point(V3(1, 0, 0)), V3(0, 2, 0)));
}

TEST(GeomMatrix4, SquaringInPlaceReadsTheOldElements) {
    M4 m = kTurnZ;
    // Both operands are also the destination. Writing elements while still reading them would mix
    // old and new values and miss the half turn expected here.
    m *= m;
    EXPECT_TRUE(Equal(m, M4(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));
    M4 r;
    M4::mul(r.m, kTurnZ.m, M4::ONE.m);
    EXPECT_TRUE(Equal(r, kTurnZ));
    EXPECT_TRUE(Equal(kTurnZ * M4::ZERO, M4::ZERO));
}

TEST(GeomMatrix4, SetRowKeepsColumnThree) {
    M4 m = M4::ONE;
    // The row takes three numbers, and the 1 in the last column has to survive, as the check of
    // m[3][3] shows.
    m.set_row(3, V3(7, 8, 9));
    EXPECT_EQ(m.m[3][3], 1);
    EXPECT_EQ(m.m[3][0], 7);
    EXPECT_EQ(m.m[3][2], 9);
    // The numbers fill the rows in order and set() returns the matrix, so transpose() works on it
    // directly: 5, first in the second row, ends up in row 0, column 1.
    m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16).transpose();
    EXPECT_EQ(m.m[0][1], 5);
    EXPECT_EQ(m.m[1][0], 2);
    EXPECT_EQ(m.m[3][0], 4);
    EXPECT_EQ(m.m[2][2], 11);
}

TEST(GeomMatrix4, WidensFloatsRowMajor) {
    float f[16];
    for (int i = 0; i < 16; ++i) f[i] = 0.1f * static_cast<float>(i);
    const M4 m(f);
    // Element [i][j] comes from f[4 * i + j]. The expected value is the widened float, since 0.1f
    // has no exact binary form and a sum done in doubles would differ.
    EXPECT_EQ(m.m[1][2], static_cast<double>(f[6]));
    EXPECT_EQ(m.m[3][1], static_cast<double>(f[13]));
    M4 n = M4::ZERO;
    n = f;
    EXPECT_TRUE(Equal(m, n));
}

TEST(GeomMatrix4, ColumnThreeIsIgnored) {
    // A projective transform would compute w = 1 * 5 + 2 = 7 for this point and divide by it; here
    // the point comes back unchanged.
    M4 m = M4::ONE;
    m.m[0][3] = 5;
    m.m[3][3] = 2;
    EXPECT_TRUE(Near(m.transform_point(V3(1, 2, 3)), V3(1, 2, 3)));
}

TEST(GeomMatrix4, TransformsListsInPlace) {
    M4 t;
    t.make_translation(V3(0, 0, 1));
    Points pts = {{1, 0, 0}, {0, 1, 0}};
    Points vs = pts;
    (kTurnZ * t).transform_point(pts);
    (kTurnZ * t).transform_vector(vs);
    EXPECT_TRUE(Near(pts, Points{{0, 1, 1}, {-1, 0, 1}}));
    EXPECT_TRUE(Near(vs, Points{{0, 1, 0}, {-1, 0, 0}}));
}

TEST(GeomMatrix3, TransformsTwoDimensionalPointsAndVectors) {
    // 90 degrees, then a move by (5, 6).
    const M3 m(0, 1, 0, -1, 0, 0, 5, 6, 1);
    // (1, 0) turns to (0, 1), and the move makes it (5, 7); as a vector it stops at (0, 1).
    EXPECT_TRUE(Near(m.transform_point(V2(1, 0)), V2(5, 7)));
    EXPECT_TRUE(Near(m.transform_vector(V2(1, 0)), V2(0, 1)));
    V2s pts = {{0, 0}, {0, 2}};
    V2s vs = pts;
    m.transform_point(pts);
    m.transform_vector(vs);
    EXPECT_TRUE(Near(pts, V2s{{5, 6}, {3, 6}}));
    EXPECT_TRUE(Near(vs, V2s{{0, 0}, {-2, 0}}));

    M3 sq = m;
    sq *= sq;  // turn twice and move by (5, 6) turned, plus (5, 6)
    // The first pass gives (5, 7); the second turns that to (-7, 5) and moves it to (-2, 11).
    EXPECT_TRUE(Near(sq.transform_point(V2(1, 0)), V2(-1 - 6 + 5, 5 + 6)));
    EXPECT_TRUE(Near((M3::ONE * m).transform_point(V2(1, 0)), V2(5, 7)));
    M3 r;
    M3::mul(r.m, m.m, M3::ZERO.m);
    EXPECT_TRUE(Near(r.transform_point(V2(3, 4)), V2(0, 0)));
}

}  // namespace
}  // namespace geom
