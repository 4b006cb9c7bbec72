/*
 * Checks that the pool reuses a specular texture for nearly equal exponents, and that the texels
 * of a generated 64 x 64 map follow the power curve.
 */
#include "vyr/context/specular_maps.h"

#include <gtest/gtest.h>

#include "tests/vyr/context/texture_fixture.h"

namespace test {
namespace {

using SpecularMapTest = TextureTest;

TEST_F(SpecularMapTest, ExponentsWithinAHundredthOfEachOtherShareATexture) {
    vyr::SpecularMapPool pool;
    EXPECT_EQ(pool.Register(10.0f), 0);
    EXPECT_EQ(pool.Register(10.0f), 0);
    EXPECT_EQ(pool.Register(10.04f), 0);
    // Against the stored 10, a difference of 0.04 still shares and 0.05 does not.
    EXPECT_EQ(pool.Register(10.05f), 1);
    EXPECT_EQ(pool.Register(9.9f), 2);
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_NE(pool.GetTexture(1), 0u);
    // Three textures have indices 0 to 2, so 3 and -1 are out of range and give 0.
    EXPECT_EQ(pool.GetTexture(3), 0u);
    EXPECT_EQ(pool.GetTexture(-1), 0u);
    const GLuint texture = pool.GetTexture(0);
    pool.Clear();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(pool.Size(), 0u);
}

TEST_F(SpecularMapTest, RowsHoldThePowerAndColumnsTheAlpha) {
    struct Case {
        float exponent;
        int row;
        uint8_t luminance;
    };
    // Luminance is 255 x (row / 64)^exponent, rounded down and held at 255: row 32 with exponent 2
    // gives 63.75, so 63.
    const Case cases[] = {
        {1.0f, 0, 0},   {1.0f, 32, 127},  {2.0f, 32, 63},  {2.0f, 63, 247},
        {0.0f, 0, 255}, {-1.0f, 10, 255}, {-1.0f, 0, 255},
    };
    for (const Case& c : cases) {
        const GLuint texture = vyr::SpecularMapPool::CreateSpecularMap(c.exponent);
        ASSERT_NE(texture, 0u);
        const uint32_t texel = Texel(texture, 63, c.row, 64, 64);
        EXPECT_EQ(texel & 0xFF, c.luminance) << c.exponent << " row " << c.row;
        EXPECT_EQ(texel >> 24, 251u) << c.exponent;  // 255 x 63 / 64
        EXPECT_EQ(Texel(texture, 0, c.row, 64, 64) >> 24, 0u);
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
}  // namespace test
