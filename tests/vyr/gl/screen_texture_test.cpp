/*
 * Draws a 2 x 2 texture with four distinct colours into a 64 x 64 context and identifies its
 * orientation by reading corner pixels. The fixture builds the program and texture, and each
 * drawing test clears to grey, draws, compares corners and then compares a snapshot of the GL
 * state with the one taken before. A separate test evaluates the light function on the CPU without
 * any context.
 */
#include "vyr/gl/screen_texture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/vyr/gl/state_snapshot.h"
#include "tests/vyr/gl/tex_pixel_program.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/objects.h"

namespace vyr {
namespace {

constexpr uint32_t kRed = test::Rgba(255, 0, 0);
constexpr uint32_t kGreen = test::Rgba(0, 255, 0);
constexpr uint32_t kBlue = test::Rgba(0, 0, 255);
constexpr uint32_t kWhite = test::Rgba(255, 255, 255);
// Matches the clear colour of the fixture: 0.25 * 255 = 63.75, stored as 64. A pixel of this
// colour was not drawn on.
constexpr uint32_t kGrey = test::Rgba(64, 64, 64);

// The context is declared first and so destroyed last, which lets the program and texture delete
// their names while it still exists.
class ScreenTexture : public ::testing::Test {
protected:
    void SetUp() override {
        gl::QueryDeviceCaps();
        m_Program = test::BuildTexPixelProgram();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // program.
        ASSERT_TRUE(m_Program);
        m_TexPixel = test::TexPixel(m_Program);
        // Texel (column, row): (0, 0) red, (1, 0) green, (0, 1) blue, (1, 1) white.
        const uint8_t texels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                  0,   0, 255, 255, 255, 255, 255, 255};
        m_Texture = gl::Texture::Create();
        glBindTexture(GL_TEXTURE_2D, m_Texture.Get());
        // Nearest filtering keeps the corner pixels at pure texel colours. The default minifying
        // filter also needs mipmaps, and without them the texture would be incomplete and sample
        // as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_2D, 0);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    }

    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    // Bottom left, bottom right, top left, top right of a rectangle of window pixels (from the
    // top left).
    std::array<uint32_t, 4> Corners(int left, int top, int right, int bottom) const {
        return {m_Context.PixelAt(left, bottom), m_Context.PixelAt(right, bottom),
                m_Context.PixelAt(left, top), m_Context.PixelAt(right, top)};
    }

    test::GlContext m_Context{64, 64};
    gl::Program m_Program;
    TexPixelProgram m_TexPixel;
    gl::Texture m_Texture;
};

TEST_F(ScreenTexture, DrawTurnsTheTextureByItsRotation) {
    // Positive angles turn clockwise: at 90 red moves from the top left to the top right and green
    // from there to the bottom right. An angle that is not a quarter turn, such as 45, draws like
    // 0.
    const struct {
        int rotation;
        std::array<uint32_t, 4> corners;
    } cases[] = {
        {0, {kBlue, kWhite, kRed, kGreen}},   {90, {kWhite, kGreen, kBlue, kRed}},
        {180, {kGreen, kRed, kWhite, kBlue}}, {270, {kRed, kBlue, kGreen, kWhite}},
        {45, {kBlue, kWhite, kRed, kGreen}},
    };
    // Taken after the setup and before the first draw; each draw has to bring the state back to
    // exactly this.
    const std::vector<GLint> host = test::GlStateSnapshot();
    for (const auto& c : cases) {
        Clear();
        EXPECT_TRUE(VYR_DrawTextureOnScreen(m_TexPixel, m_Texture.Get(), -1, -1, 2, 2, c.rotation,
                                            false, 0));
        EXPECT_EQ(Corners(0, 0, 63, 63), c.corners) << c.rotation;
        EXPECT_EQ(test::GlStateSnapshot(), host) << c.rotation;
    }

    // Half the screen, from the centre up and to the right.
    Clear();
    // The rectangle is in clip space, so 0 to 1 covers columns 32 to 63 and the upper 32 rows.
    // Pixel (10, 50) lies outside and stays grey, while (63, 0) is the texture's green top right.
    VYR_DrawTextureOnScreen(m_TexPixel, m_Texture.Get(), 0, 0, 1, 1, 0, true, 0);
    EXPECT_EQ(m_Context.PixelAt(10, 50), kGrey);
    EXPECT_EQ(m_Context.PixelAt(63, 0), kGreen);
    EXPECT_EQ(test::GlStateSnapshot(), host);  // blending put back as well
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenTexture, ShowFillsTheUpperRightOfTheRecordedTarget) {
    // The quad spans x 0.25 to 1 and y 0.4375 to 1: window pixels 40 to 63 from the left and 0
    // to 17 from the top.
    const struct {
        // Without keepV the picture is flipped top to bottom. With turned it matches the 90 degree
        // case of the draw test.
        bool keepV;
        bool turned;
        std::array<uint32_t, 4> corners;
    } cases[] = {
        {true, false, {kBlue, kWhite, kRed, kGreen}},
        {false, false, {kRed, kGreen, kBlue, kWhite}},
        {true, true, {kWhite, kGreen, kBlue, kRed}},
    };
    // The quad is placed by this rectangle: x = 0.25 lands on column (0.25 + 1) / 2 * 64 = 40. The
    // 16 x 16 viewport set next would put it elsewhere.
    const ScreenTarget target{0, {0, 0, 64, 64}};
    glViewport(0, 0, 16, 16);  // the host's own viewport does not matter
    const std::vector<GLint> host = test::GlStateSnapshot();
    for (const auto& c : cases) {
        Clear();
        EXPECT_TRUE(
            VYR_ShowTextureOnScreen(m_TexPixel, target, m_Texture.Get(), false, c.keepV, c.turned));
        // One pixel inside the quad on each side, clear of its edges; the two grey checks below
        // look just left of it and just under it.
        EXPECT_EQ(Corners(41, 1, 62, 16), c.corners) << c.keepV << c.turned;
        EXPECT_EQ(m_Context.PixelAt(38, 8), kGrey);
        EXPECT_EQ(m_Context.PixelAt(50, 20), kGrey);
        EXPECT_EQ(test::GlStateSnapshot(), host);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(LightEval, RaisesTheRowCoordinateToThePower) {
    float exponent = 2.0f;
    D3DXVECTOR4 out(0, 0, 0, 0);
    const D3DXVECTOR2 texCoord(0.25f, 0.5f);
    VYR_LightEval(&out, &texCoord, nullptr, &exponent);
    // The row coordinate 0.5 squared is 0.25, repeated in all four components; the column
    // coordinate squared would be 0.0625.
    EXPECT_EQ(out.x, 0.25f);
    EXPECT_EQ(out.y, 0.25f);
    EXPECT_EQ(out.z, 0.25f);
    EXPECT_EQ(out.w, 0.25f);
}

}  // namespace
}  // namespace vyr
