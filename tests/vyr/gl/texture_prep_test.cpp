/*
 * Tests how images are prepared as textures: the choice of power-of-two sides, luminance, normal
 * maps and resampling on the GPU. The resampling tests generate a pattern, let VYR_ResizingTex
 * draw it into a new texture, read that back through a framebuffer and compare it with bilinear
 * filtering computed here on the CPU. Size, format and memory refusals must return 0 and leave no
 * GL error. The same fixture also checks that the host's GL state neither affects a result nor is
 * altered.
 */
#include "vyr/gl/texture_prep.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/counted_allocations.h"
#include "tests/support/gl_context.h"
#include "tests/vyr/gl/state_snapshot.h"
#include "tests/vyr/gl/tex_pixel_program.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/objects.h"
#include "vyr/gl/program.h"

namespace vyr {
namespace {

TEST(TexturePrep, PowersOfTwo) {
    // MaxPowerOf2 gives the smallest power that is not below n, with 2 as its floor: 3 gives 4,
    // 513 gives 1024, and 0 and 1 give 2. The predicate accepts 0 and 1 too.
    const struct {
        int32_t n;
        int32_t power;
        bool isPower;
    } cases[] = {{0, 2, true},  {1, 2, true},     {2, 2, true},      {3, 4, false},
                 {6, 8, false}, {512, 512, true}, {513, 1024, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MaxPowerOf2(c.n), c.power) << c.n;
        EXPECT_EQ(IsPowerOf2(c.n), c.isPower) << c.n;
    }
    // Sides of the resampled texture.
    const struct {
        // In these cases the nearer power wins (300 is 44 from 256 but 212 from 512), the tie at 3
        // goes up to 4, and 1000 stops at 512 although 1024 is nearer.
        int32_t side;
        int32_t resized;
    } sides[] = {{300, 256}, {400, 512}, {600, 512}, {1000, 512}, {5, 4}, {3, 4}, {2, 2}, {20, 16}};
    for (const auto& c : sides) EXPECT_EQ(ResizedTexSide(c.side), c.resized) << c.side;
}

TEST(TexturePrep, LuminanceOfOnePixel) {
    // The fourth byte is an alpha of 0; the result stays 255 with 3 or 4 components, so alpha
    // plays no part.
    const uint8_t white[] = {255, 255, 255, 0};
    const uint8_t red[] = {100, 0, 0};
    const uint8_t grey[] = {77, 9};
    EXPECT_EQ(GetLuminance(white, 3), 255);
    EXPECT_EQ(GetLuminance(white, 4), 255);
    EXPECT_EQ(GetLuminance(red, 3), 29);
    // With two components the first is the luminance itself and the second is ignored.
    EXPECT_EQ(GetLuminance(grey, 2), 77);
    // The error message goes to stdout, so it is captured for an exact comparison. An unsupported
    // component count gives 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetLuminance(white, 5), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR:invalid of nComponent.");
}

TEST(TexturePrep, NormalMapsTiltAwayFromBrighterNeighbours) {
    std::vector<NORMAL_PIXEL> out(4, NORMAL_PIXEL{0, 0, 0});
    const uint8_t flat[] = {90, 90, 90, 90};
    // Without differences between neighbours even a scale of 50 leaves the normal upright.
    // Components map from -1..1 to bytes by c * 127 + 128, so 0 becomes 128 and 1 becomes 255.
    VYR_ComputeNormalMap(flat, 1, out.data(), 2, 2, 50.0f);
    for (const NORMAL_PIXEL& n : out) {
        EXPECT_EQ(n.x, 128);
        EXPECT_EQ(n.y, 128);
        EXPECT_EQ(n.z, 255);
    }
    const uint8_t single[] = {10, 200, 30};
    // In a 1 x 1 image the neighbours wrap around to the pixel itself, so its uneven colour causes
    // no tilt.
    VYR_ComputeNormalMap(single, 3, out.data(), 1, 1, 8.0f);
    EXPECT_EQ(out[0].x, 128);
    EXPECT_EQ(out[0].z, 255);

    // Brighter to the right of column 0, wrapping back from column 1; scale 2 at full contrast
    // gives a = (2, 0, 2) / sqrt 8, n = (-1 / sqrt 2, 0, 1 / sqrt 2).
    const uint8_t ramp[] = {0, 255};
    std::vector<NORMAL_PIXEL> tilted(2);
    VYR_ComputeNormalMap(ramp, 1, tilted.data(), 2, 1, 2.0f);
    // The cast truncates: -0.7071 * 127 + 128 = 38.2 gives 38, and +0.7071 gives 217.8, stored as
    // 217. Rounding here would expect 218.
    const auto encode = [](float c) { return static_cast<int>(c * 127.0f + 128.0f); };
    EXPECT_EQ(tilted[0].x, encode(-std::sqrt(0.5f)));
    EXPECT_EQ(tilted[0].y, 128);
    EXPECT_EQ(tilted[0].z, encode(std::sqrt(0.5f)));
    EXPECT_EQ(tilted[1].x, encode(std::sqrt(0.5f))) << "the right edge compares with column 0";
}

// Pixels are interleaved bytes with row 0 first and no padding between rows, the layout in which
// they are handed to the resampler.
struct Image {
    int32_t width;
    int32_t height;
    int32_t components;
    std::vector<uint8_t> pixels;

    uint8_t At(int32_t x, int32_t y, int32_t c) const {
        // Clamping repeats the edge pixels, so callers may ask one step outside the image. The
        // image must not be empty, since a clamp with an upper bound of -1 is undefined.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[(static_cast<size_t>(y) * width + x) * components + c];
    }
};

Image Pattern(int32_t width, int32_t height, int32_t components) {
    Image image{width, height, components, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t c = 0; c < components; ++c) {
                // Different steps per column, row and channel make swapped axes or channels
                // visible: pixel (1, 0) starts at 37 and (0, 1) at 91. The modulo adds sharp
                // jumps, which put the filtering to a harder test than a smooth ramp.
                image.pixels.push_back(static_cast<uint8_t>((x * 37 + y * 91 + c * 53) % 256));
            }
        }
    }
    return image;
}

// What linear filtering of the image gives at the centre of pixel (i, j) of a W x H target that
// the whole image is stretched over; outside the image its edge repeats.
double Expected(const Image& image, int32_t targetWidth, int32_t targetHeight, int32_t i, int32_t j,
                int32_t c) {
    // Maps pixel centres to pixel centres. Stretching 6 columns to 8, i = 0 gives 0.5 * 6 / 8 -
    // 0.5 = -0.125 and i = 1 gives 0.625, a blend of columns 0 and 1.
    const double x = (i + 0.5) * image.width / targetWidth - 0.5;
    const double y = (j + 0.5) * image.height / targetHeight - 0.5;
    // Floor rather than a plain cast, which would turn -0.125 into 0 and leave a negative weight.
    // Floor gives -1 with a weight of 0.875, and the clamp in At makes both samples column 0.
    const auto x0 = static_cast<int32_t>(std::floor(x));
    const auto y0 = static_cast<int32_t>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double top = image.At(x0, y0, c) * (1 - fx) + image.At(x0 + 1, y0, c) * fx;
    const double bottom = image.At(x0, y0 + 1, c) * (1 - fx) + image.At(x0 + 1, y0 + 1, c) * fx;
    return top * (1 - fy) + bottom * fy;
}

int Difference(uint8_t got, double expected) {
    // The byte is promoted to double before the subtraction, so a result below the expected value
    // does not wrap around.
    return static_cast<int>(std::lround(std::abs(got - expected)));
}

// Owns the context, program and parameters that the resampling tests share. The context comes
// first among the members, so it is destroyed after the program that lives in it.
class ResizingTex : public ::testing::Test {
protected:
    void SetUp() override {
        gl::QueryDeviceCaps();
        m_Program = test::BuildTexPixelProgram();
        ASSERT_TRUE(m_Program);
        m_TexPixel = test::TexPixel(m_Program);
    }

    // The texture's level 0, RGBA, row 0 first (the image's top row).
    static std::vector<uint8_t> Read(GLuint texture, int32_t width, int32_t height) {
        const gl::Framebuffer framebuffer = gl::Framebuffer::Create();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
        // OpenGL ES 2 cannot read a texture's pixels directly, so the texture is attached to a
        // temporary framebuffer and read from there.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Leaves the default framebuffer bound, not the one that was bound before, so a test that
        // compares state has to take its snapshot before calling this.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }

    // Resamples the image and compares every pixel with linear filtering worked out here.
    void ExpectResampled(const Image& image, GLenum format) {
        // The resampler takes the count and format by reference and may rewrite them. Working on
        // copies keeps image.components as the source count, which the expected values below
        // depend on.
        int32_t components = image.components;
        auto glFormat = static_cast<int32_t>(format);
        // The returned name goes straight into an owner, so it is deleted even when an assertion
        // leaves the function early.
        const gl::Texture texture(VYR_ResizingTex(image.pixels.data(), image.width, image.height,
                                                  components, glFormat, m_TexPixel));
        ASSERT_TRUE(texture);
        // The call does not report the size it chose, so it is worked out again with the same
        // rule.
        const int32_t width = ResizedTexSide(image.width);
        const int32_t height = ResizedTexSide(image.height);
        const std::vector<uint8_t> pixels = Read(texture.Get(), width, height);
        int worst = 0;
        for (int32_t j = 0; j < height; ++j) {
            for (int32_t i = 0; i < width; ++i) {
                const uint8_t* pixel = &pixels[(static_cast<size_t>(j) * width + i) * 4];
                for (int32_t c = 0; c < 4; ++c) {
                    // Luminance spreads to red, green and blue; a missing alpha is opaque.
                    double expected = 255;
                    // The result is read as RGBA whatever the source format was. One and two
                    // component images repeat component 0 in red, green and blue, and a second
                    // component appears as alpha.
                    if (image.components <= 2 && c < 3) {
                        expected = Expected(image, width, height, i, j, 0);
                    } else if (image.components == 2 && c == 3) {
                        expected = Expected(image, width, height, i, j, 1);
                    } else if (c < image.components) {
                        expected = Expected(image, width, height, i, j, c);
                    }
                    // Keeps just the largest error, so a bad image gives one failure instead of
                    // thousands.
                    worst = std::max(worst, Difference(pixel[c], expected));
                }
            }
        }
        // Two levels of slack out of 255 cover the limited precision of the GPU's filter weights
        // and the rounding to bytes.
        EXPECT_LE(worst, 2) << image.width << " x " << image.height << " x " << image.components;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    test::GlContext m_Context{64, 64};
    gl::Program m_Program;
    TexPixelProgram m_TexPixel;
};

TEST_F(ResizingTex, PixelsAreTheImageFilteredOverTheWholeTarget) {
    // 2 x 3 RGB has 6-byte rows: uploading it needs byte alignment.
    ExpectResampled(Pattern(2, 3, 3), GL_RGB);
    ExpectResampled(Pattern(6, 5, 4), GL_RGBA);    // up in width, down in height
    // Neither side is a power of two, so the image is padded before upload. The expected values
    // know nothing of the padding, so any of it blending in at the right or bottom edge would
    // show.
    ExpectResampled(Pattern(300, 20, 3), GL_RGB);  // down to 256 x 16
    ExpectResampled(Pattern(1024, 4, 3), GL_RGB);  // no padding, halved to 512
    // Odd sides with a single component: 5 shrinks to 4 and 7 grows to 8.
    ExpectResampled(Pattern(5, 7, 1), GL_LUMINANCE);
    ExpectResampled(Pattern(3, 3, 2), GL_LUMINANCE_ALPHA);
}

TEST_F(ResizingTex, LuminanceComesBackWithColourChannels) {
    const Image grey = Pattern(3, 3, 1);
    int32_t components = 1;
    int32_t format = GL_LUMINANCE;
    gl::Texture texture(VYR_ResizingTex(grey.pixels.data(), 3, 3, components, format, m_TexPixel));
    EXPECT_TRUE(texture);
    // The result was drawn as colour, so the caller's count and format are updated to describe the
    // new texture and not the pixels passed in.
    EXPECT_EQ(components, 3);
    EXPECT_EQ(format, GL_RGB);

    const Image withAlpha = Pattern(3, 3, 2);
    // Both variables have to be set again, because the first call overwrote them.
    components = 2;
    format = GL_LUMINANCE_ALPHA;
    texture.Reset(VYR_ResizingTex(withAlpha.pixels.data(), 3, 3, components, format, m_TexPixel));
    EXPECT_TRUE(texture);
    EXPECT_EQ(components, 4);
    EXPECT_EQ(format, GL_RGBA);
}

TEST_F(ResizingTex, TheHostsStateNeitherChangesTheResultNorIsChanged) {
    // Everything a careless draw would inherit: blending, a tiny scissor box, culling of every
    // face, stencil and depth tests that pass nothing, masked colours, bound buffers, a
    // vertex-array object, another program, unit and framebuffer.
    const gl::Texture other = gl::Texture::Create();
    const gl::Framebuffer hostTarget = gl::Framebuffer::Create();
    const gl::Buffer buffer = gl::Buffer::Create();
    const gl::VertexArray vertexArray = gl::VertexArray::Create();
    const gl::AttribBinding position[] = {{VertexAttrib::Position, "position"}};
    const gl::Program program =
        gl::BuildProgram("attribute vec4 position; void main() { gl_Position = position; }",
                         "void main() { gl_FragColor = vec4(1.0); }", position);
    glBindTexture(GL_TEXTURE_2D, other.Get());
    // Gives the texture storage, without which the framebuffer it is attached to would be
    // incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, hostTarget.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, other.Get(), 0);
    gl::BindVertexArray(vertexArray.Get());
    // Bound after the vertex-array object, so that the pointer and enable calls below are recorded
    // in that object, and before the pointer call, so that 8 is an offset into this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Get());
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(3);
    glActiveTexture(GL_TEXTURE3);
    glUseProgram(program.Get());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0xFF);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glClearColor(0.5f, 0.25f, 1.0f, 1.0f);
    glViewport(1, 1, 3, 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    // Shows that the setup itself raised nothing, so a later mismatch comes from the resampler.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<GLint> host = test::GlStateSnapshot();

    const Image image = Pattern(6, 5, 4);
    int32_t components = 4;
    int32_t format = GL_RGBA;
    const gl::Texture texture(VYR_ResizingTex(image.pixels.data(), image.width, image.height,
                                              components, format, m_TexPixel));
    ASSERT_TRUE(texture);
    // Compared before Read is called, since Read changes the framebuffer binding.
    EXPECT_EQ(test::GlStateSnapshot(), host);

    // Back to a plain state to read the result.
    gl::BindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The 6 x 5 image comes out as 8 x 4, as 6 goes up to 8 and 5 goes down to 4.
    const std::vector<uint8_t> pixels = Read(texture.Get(), 8, 4);
    int worst = 0;
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 8; ++i) {
            for (int32_t c = 0; c < 4; ++c) {
                const double expected = Expected(image, 8, 4, i, j, c);
                worst = std::max(worst, Difference(pixels[(j * 8 + i) * 4 + c], expected));
            }
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_F(ResizingTex, RefusesWhatTheDeviceCannotHold) {
    // Exactly one row of 3000 RGB pixels, wider than the limit of 2048 set on the copied
    // parameters below.
    const std::vector<uint8_t> wide(3000 * 3, 7);
    TexPixelProgram small = m_TexPixel;
    small.maxTextureSize = 2048;
    int32_t components = 3;
    int32_t format = GL_RGB;
    testing::internal::CaptureStdout();
    EXPECT_EQ(VYR_ResizingTex(wide.data(), 3000, 1, components, format, small), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "texture size is too large for device.\n");
    // A refusal leaves the caller's format as it was, so the original description of the image
    // still holds.
    EXPECT_EQ(format, GL_RGB);

    // A format that does not match the component count would read past the pixels.
    components = 4;
    EXPECT_EQ(VYR_ResizingTex(wide.data(), 3, 3, components, format, m_TexPixel), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ResizingTex, RefusesAnImageWhosePaddedCopyCannotBeAllocated) {
    // 300 x 200 RGB pads to 512 x 256 x 3 = 384 KiB; the device refuses anything from 256 KiB.
    const Image image = Pattern(300, 200, 3);
    int32_t components = 3;
    int32_t format = GL_RGB;
    test::CapturedLog log;
    GLuint texture = 0;
    {
        // The limit lasts for this block alone, so the log checks and the second resampling can
        // allocate freely.
        const test::RefuseAllocationsFrom limit(256 * 1024);
        texture = VYR_ResizingTex(image.pixels.data(), 300, 200, components, format, m_TexPixel);
    }
    EXPECT_EQ(texture, 0u);
    EXPECT_TRUE(log.Contains("not enough memory to pad a 300 x 200 texture to 512 x 256"));
    // The failure comes before any change to the in-out arguments, so the caller still has a
    // matching count and format.
    EXPECT_EQ(components, 3);
    EXPECT_EQ(format, GL_RGB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // With the memory, the same image resamples.
    ExpectResampled(image, GL_RGB);
}

}  // namespace
}  // namespace vyr
