#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

namespace vyr {

// One texel of a normal map: each component c in [-1, 1] stored as the integer part of
// c x 127 + 128. A normal map is width x height of them, row after row: an RGB image.
struct NORMAL_PIXEL {
    uint8_t x = 128;
    uint8_t y = 128;
    uint8_t z = 255;
};
static_assert(sizeof(NORMAL_PIXEL) == 3);

// Luminance of one pixel of 1 to 4 components; prints an error and gives 0 for other counts.
uint8_t GetLuminance(const uint8_t* pixel, int32_t components);

// Fills out (width x height texels, the caller's) with the normals of the image's brightness as
// a height field; neighbours wrap around the edges. scale: height of full brightness.
bool VYR_ComputeNormalMap(const uint8_t* pixels, int32_t components, NORMAL_PIXEL* out,
                          int32_t width, int32_t height, float scale);

// True for 0 too.
constexpr bool IsPowerOf2(int32_t n) {
    return (n & (n - 1)) == 0;
}

// The smallest power of two that is at least n, and at least 2.
constexpr int32_t MaxPowerOf2(int32_t n) {
    int32_t power = 2;
    while (power < n && power <= INT32_MAX / 2) power *= 2;
    return power;
}

// The side of the texture that VYR_ResizingTex makes for an image side: its power of two, halved
// when the image fills less than three quarters of it (above 4), and at most 512.
constexpr int32_t ResizedTexSide(int32_t side) {
    const int32_t powerOf2 = MaxPowerOf2(side);
    int32_t target = powerOf2;
    if (powerOf2 > 4 && side < powerOf2 - powerOf2 / 4) target = powerOf2 / 2;
    return target < 512 ? target : 512;
}

// What resampling needs of the scene context: its texture-pixel program (position at attribute
// 0, texcoord0 at attribute 3, sampler "base_tex") and the device's largest texture side.
struct TexPixelProgram {
    GLuint program = 0;
    GLint baseTexLocation = -1;
    int32_t maxTextureSize = 0;
};

// Four vertices of the texture-pixel program in triangle-strip order: x, y, z, 1, then u, v;
// positions in clip space.
using TexPixelQuad = std::array<float, 24>;

// Draws the texture on the quad with the texture-pixel program, from client memory: no
// vertex-array object and no array buffer is bound meanwhile, and the program, the texture of
// unit 0, the bindings and both attribute arrays are put back. Other state is the caller's.
void DrawTexPixelQuad(const TexPixelProgram& texPixel, GLuint texture, const TexPixelQuad& quad);

// Turns an image whose sides are not powers of two (or are 512 or more) into a mipmapped
// power-of-two texture, at most 512 on a side, by drawing it through a framebuffer. pixels: rows
// of width x components bytes, top row first; format GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB or
// GL_RGBA. Luminance comes back as GL_RGB (3 components) and luminance with alpha as GL_RGBA
// (4), since the result must be renderable. Returns the texture, or 0 (with a message) when the
// image is too large for the device, its padded copy cannot be allocated or the draw cannot be
// made. Every GL state the draw uses is put back.
GLuint VYR_ResizingTex(const uint8_t* pixels, int32_t width, int32_t height, int32_t& components,
                       int32_t& format, const TexPixelProgram& texPixel);

}  // namespace vyr
