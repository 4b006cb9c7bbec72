#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/types.h"

namespace {

using namespace vyr;

TEST(ColorPacking, EveryByteSurvivesUnpackAndPack) {
    for (std::uint32_t v = 0; v < 256; ++v) {
        for (const int shift : {0, 8, 16, 24}) {
            const std::uint32_t word = (v << shift) | (0x5AU << ((shift + 8) % 32));
            EXPECT_EQ(static_cast<std::uint32_t>(D3DXCOLOR(word)), word) << std::hex << word;
        }
    }
    for (const std::uint32_t word : {0x80FFFFFFU, 0xFF097EB7U, 0x00000000U}) {
        EXPECT_EQ(static_cast<std::uint32_t>(D3DXCOLOR(word)), word);
    }
}

TEST(ColorPacking, UnpacksChannelsByTheirBytes) {
    const D3DXCOLOR c(0xFF800040U);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(c.r, 128.0f * D3DXCOLOR::kByteScale);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 64.0f * D3DXCOLOR::kByteScale);
}

TEST(ColorPacking, ClampsAndRoundsEachChannel) {
    EXPECT_EQ(static_cast<std::uint32_t>(D3DXCOLOR(1.5f, -0.2f, 0.5f, 1.0f)), 0xFFFF0080U);
    // A file can hold NaN; it packs like a channel at 0 instead of an undefined conversion.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(static_cast<std::uint32_t>(D3DXCOLOR(nan, 1.0f, nan, nan)), 0x0000FF00U);
}

TEST(ColorValue, ConversionSharesTheStorage) {
    D3DXCOLOR c(0.1f, 0.2f, 0.3f, 0.4f);
    _D3DCOLORVALUE& value = c;
    value.g = 0.9f;
    EXPECT_EQ(c.g, 0.9f);
    EXPECT_EQ(static_cast<const void*>(&value), static_cast<const void*>(&c));

    const D3DXCOLOR copy(value);
    EXPECT_EQ(copy.r, 0.1f);
    EXPECT_EQ(copy.a, 0.4f);
}

TEST(ColorOperators, ScaleAllChannelsAndMultiplyPairwise) {
    const D3DXCOLOR c(0.5f, 0.25f, 1.0f, 0.5f);
    const D3DXCOLOR doubled = 2.0f * c;
    const D3DXCOLOR halved = c * 0.5f;
    EXPECT_EQ(doubled.a, 1.0f);
    EXPECT_EQ(halved.b, 0.5f);
    const D3DXCOLOR product = c * D3DXCOLOR(2.0f, 4.0f, 0.5f, 0.0f);
    EXPECT_EQ(product.r, 1.0f);
    EXPECT_EQ(product.g, 1.0f);
    EXPECT_EQ(product.b, 0.5f);
    EXPECT_EQ(product.a, 0.0f);
}

TEST(VectorOperators, ArithmeticLeavesOperandsAndComparesAsFloats) {
    D3DXVECTOR3 v(1.0f, 2.0f, 3.0f);
    const D3DXVECTOR3 w(0.5f, -1.0f, 2.0f);
    EXPECT_EQ(v + w, D3DXVECTOR3(1.5f, 1.0f, 5.0f));
    EXPECT_EQ(v - w, D3DXVECTOR3(0.5f, 3.0f, 1.0f));
    EXPECT_EQ(-v, D3DXVECTOR3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 4.0f, D3DXVECTOR3(0.25f, 0.5f, 0.75f));
    v += w;
    EXPECT_EQ(v, D3DXVECTOR3(1.5f, 1.0f, 5.0f));
    v -= w;
    EXPECT_EQ(v, D3DXVECTOR3(1.0f, 2.0f, 3.0f));

    EXPECT_TRUE(D3DXVECTOR3(0.0f, 0.0f, -0.0f) == D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(D3DXVECTOR3(nan, 0.0f, 0.0f) == D3DXVECTOR3(nan, 0.0f, 0.0f));

    const _D3DVECTOR raw{4.0f, 5.0f, 6.0f};
    EXPECT_EQ(D3DXVECTOR3(raw), D3DXVECTOR3(4.0f, 5.0f, 6.0f));
}

TEST(VectorOperators, FourComponentsAndQuaternionsAndPlanes) {
    const D3DXVECTOR4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const D3DXVECTOR4 b(4.0f, 3.0f, 2.0f, 1.0f);
    EXPECT_EQ(a + b, D3DXVECTOR4(5.0f, 5.0f, 5.0f, 5.0f));
    EXPECT_EQ(a - b, D3DXVECTOR4(-3.0f, -1.0f, 1.0f, 3.0f));
    EXPECT_EQ(0.5f * a, a * 0.5f);
    EXPECT_TRUE(a != D3DXVECTOR4(1.0f, 2.0f, 3.0f, 5.0f));
    EXPECT_FALSE(a != D3DXVECTOR4(1.0f, 2.0f, 3.0f, 4.0f));

    const D3DXQUATERNION q =
        D3DXQUATERNION(1.0f, 2.0f, 3.0f, 4.0f) * 2.0f + D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
    test::ExpectNear(q, D3DXQUATERNION(2.0f, 4.0f, 6.0f, 9.0f), 0.0f);

    const D3DXPLANE p = -D3DXPLANE(1.0f, -2.0f, 3.0f, -4.0f);
    EXPECT_EQ(p.a, -1.0f);
    EXPECT_EQ(p.b, 2.0f);
    EXPECT_EQ(p.c, -3.0f);
    EXPECT_EQ(p.d, 4.0f);
}

TEST(MatrixOperators, CompareStorageBitForBit) {
    D3DXMATRIX a;
    D3DXMatrixIdentity(&a);
    D3DXMATRIX b = a;
    EXPECT_TRUE(a == b);
    b._23 = -0.0f;
    EXPECT_TRUE(a != b);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    a._41 = nan;
    b = a;
    EXPECT_TRUE(a == b);
}

TEST(MatrixOperators, ConstructorsFillRowByRow) {
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[0][3], 4.0f);
    EXPECT_EQ(m._31, 9.0f);
    EXPECT_EQ(m.m[3][2], 15.0f);
    const _D3DMATRIX& raw = m;
    EXPECT_TRUE(D3DXMATRIX(raw) == m);
    const D3DXMATRIX n = -m;
    EXPECT_EQ(n._44, -16.0f);
    EXPECT_EQ(n._12, -2.0f);
}

TEST(MatrixOperators, MultiplyInPlaceBySelfSquares) {
    D3DXMATRIX m(1, 2, 0, 0, 0, 1, 3, 0, 0, 0, 1, 0, 1, 1, 1, 1);
    D3DXMATRIX square;
    D3DXMatrixMultiply(&square, &m, &m);
    m *= m;
    EXPECT_TRUE(m == square);
    EXPECT_EQ(m._13, 6.0f);  // row 0 (1, 2, 0, 0) times column 2 (0, 3, 1, 1)
}

}  // namespace
