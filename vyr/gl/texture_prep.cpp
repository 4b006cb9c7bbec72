/*
 * Prepares images as textures. VYR_ResizingTex checks the image, pads it to a power-of-two canvas,
 * uploads that as a source texture and lets the GPU scale the used part into a target texture,
 * which then gets mipmaps and goes to the caller. DrawTexPixelQuad does the drawing there and can
 * be used alone with a quad of the caller's. VYR_ComputeNormalMap works on the CPU and takes its
 * heights from GetLuminance. The GL functions need a current context and restore the bindings they
 * change.
 */
#include "vyr/gl/texture_prep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/color_types.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {
namespace {

// The 0 for other formats doubles as the check for an unsupported format in VYR_ResizingTex.
int32_t ComponentsOf(int32_t format) {
    switch (format) {
        case GL_LUMINANCE: return 1;
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_RGB: return 3;
        case GL_RGBA: return 4;
        default: return 0;
    }
}

// The image at the top left of a power-of-two canvas, the last column and row repeated into the
// rest, so that filtering at the image's edges meets the edge and not stale memory. False, with
// padded empty, when the canvas cannot be allocated (up to 1 GiB at the largest device side).
bool PadToPowerOf2(const uint8_t* pixels, int32_t width, int32_t height, int32_t components,
                   int32_t width2, int32_t height2, std::vector<uint8_t>& padded) {
    // Rows are tightly packed on both sides. Width and height must be at least 1 and the canvas no
    // smaller than the image, or the copies below would run out of bounds.
    const size_t rowBytes = static_cast<size_t>(width) * components;
    const size_t rowBytes2 = static_cast<size_t>(width2) * components;
    try {
        padded.resize(rowBytes2 * static_cast<size_t>(height2));
    } catch (const std::bad_alloc&) {
        padded = {};
        return false;
    }
    for (int32_t y = 0; y < height2; ++y) {
        // Rows below the image reuse its last row. A 3 x 3 image on a 4 x 4 canvas fills row 3
        // from row 2, and the inner loop fills column 3 from column 2.
        const uint8_t* source = pixels + static_cast<size_t>(std::min(y, height - 1)) * rowBytes;
        uint8_t* row = padded.data() + static_cast<size_t>(y) * rowBytes2;
        std::memcpy(row, source, rowBytes);
        const uint8_t* last = source + rowBytes - components;
        for (size_t x = rowBytes; x < rowBytes2; x += components) {
            std::memcpy(row + x, last, static_cast<size_t>(components));
        }
    }
    return true;
}

void SetFilters(GLint minification, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Draws the used part of the texture over the whole of the bound framebuffer, with every state
// that could change the result set here and put back afterwards.
void DrawWholeTarget(const TexPixelProgram& texPixel, GLuint texture, float u, float v) {
    // Interleaved x, y, z, 1, u, v. The bottom of clip space gets v = 0, so the image's first row
    // stays the first row of the target.
    const TexPixelQuad quad = {
        -1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f,  //
        1.0f,  -1.0f, 0.0f, 1.0f, u,    0.0f,  //
        -1.0f, 1.0f,  0.0f, 1.0f, 0.0f, v,     //
        1.0f,  1.0f,  0.0f, 1.0f, u,    v,
    };
    const gl::ScopedDepthTest depthTest(false);
    const gl::ScopedBlend blend(false);
    const gl::ScopedScissor scissor(false);
    const gl::ScopedCull cull(false);
    const gl::ScopedStencil stencil(false);
    const gl::ScopedColorMask colorMask(true, true, true, true);
    DrawTexPixelQuad(texPixel, texture, quad);
}

}  // namespace

// The vertices are read from client memory, so quad only has to live until this returns. The
// guards end in reverse order: the attributes are restored while vertex array 0 is still bound,
// and the caller's vertex array comes back after them.
void DrawTexPixelQuad(const TexPixelProgram& texPixel, GLuint texture, const TexPixelQuad& quad) {
    constexpr GLsizei kStride = 6 * sizeof(float);
    const GLuint position = Location(VertexAttrib::Position);
    const GLuint texCoord = Location(VertexAttrib::TexCoord0);
    const gl::ScopedProgram program(texPixel.program);
    const gl::ScopedTexture2D bound(GL_TEXTURE0, texture);
    const gl::ScopedVertexArray vertexArray(0);
    // With no buffer bound, the pointers below count as memory addresses and not as buffer
    // offsets.
    const gl::ScopedBuffer arrayBuffer(GL_ARRAY_BUFFER, 0);
    const gl::ScopedAttribArray savedPosition(position);
    const gl::ScopedAttribArray savedTexCoord(texCoord);
    // Uniforms go to the program in use, so this has to follow ScopedProgram. The 0 stands for
    // GL_TEXTURE0, where the texture was bound.
    glUniform1i(texPixel.baseTexLocation, 0);
    // Three floats are read and the fourth is skipped, as GL supplies w = 1 itself; the texture
    // coordinates therefore start at float 4.
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, kStride, quad.data());
    glEnableVertexAttribArray(position);
    glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, kStride, quad.data() + 4);
    glEnableVertexAttribArray(texCoord);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    VYR_CHECK_GL_ERROR();
}

uint8_t GetLuminance(const uint8_t* pixel, int32_t components) {
    switch (components) {
        case 1:
        case 2: return pixel[0];
        case 3:
        case 4:
            // The weights add up to 1 and the result is cut, not rounded: pure red (255, 0, 0)
            // gives 76.245, so 76. Alpha is ignored.
            return static_cast<uint8_t>(
                static_cast<unsigned>(0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]));
        default: std::printf("ERROR:invalid of nComponent."); return 0;
    }
}

// out needs room for width * height entries. Heights are compared with the right and the next-row
// neighbour, wrapping at the last column and row, so the map continues across the edges of a
// repeating texture.
bool VYR_ComputeNormalMap(const uint8_t* pixels, int32_t components, NORMAL_PIXEL* out,
                          int32_t width, int32_t height, float scale) {
    const auto height01 = [&](int32_t row, int32_t column) {
        const size_t at = (static_cast<size_t>(row) * width + column) * components;
        return GetLuminance(pixels + at, components) * D3DXCOLOR::kByteScale;
    };
    const auto encode = [](float c) {
        // Maps -1 to 1, 0 to 128 and 1 to 255. The cross product of two unit vectors is never
        // longer than 1, so its components fit a byte.
        return static_cast<uint8_t>(static_cast<unsigned>(c * 127.0f + 128.0f));
    };
    for (int32_t i = 0; i < height; ++i) {
        for (int32_t j = 0; j < width; ++j) {
            const float h0 = height01(i, j);
            const float dx = (height01(i, (j + 1) % width) - h0) * scale;
            const float dy = (height01((i + 1) % height, j) - h0) * scale;
            // a = (2, 0, dx) and b = (0, 2, dy), each normalised; n = a x b.
            const float la = std::sqrt(4.0f + dx * dx);
            const float lb = std::sqrt(4.0f + dy * dy);
            const float ax = 2.0f / la;
            const float az = dx / la;
            const float by = 2.0f / lb;
            const float bz = dy / lb;
            // Flat ground (dx = dy = 0) gives (0, 0, 1), stored as (128, 128, 255). With dx = 2
            // and dy = 0 the normal is about (-0.707, 0, 0.707), stored as (38, 128, 217).
            const float nx = 0.0f * bz - az * by;
            const float ny = az * 0.0f - ax * bz;
            const float nz = ax * by - 0.0f * 0.0f;
            out[static_cast<size_t>(i) * width + j] = {encode(nx), encode(ny), encode(nz)};
        }
    }
    return true;
}

// Returns a texture name that the caller must delete, or 0 on failure. components and format are
// also outputs: they change when luminance is widened.
GLuint VYR_ResizingTex(const uint8_t* pixels, int32_t width, int32_t height, int32_t& components,
                       int32_t& format, const TexPixelProgram& texPixel) {
    if (pixels == nullptr || width <= 0 || height <= 0 || ComponentsOf(format) == 0 ||
        ComponentsOf(format) != components) {
        VYR_LOG_ERR("VYR_ResizingTex: unusable image (%d x %d, %d components, format 0x%X)", width,
                    height, components, format);
        return 0;
    }
    const int32_t width2 = MaxPowerOf2(width);
    const int32_t height2 = MaxPowerOf2(height);
    // Checked before padding, so an oversized canvas is refused before memory is allocated for it.
    if (texPixel.maxTextureSize < width2 || texPixel.maxTextureSize < height2) {
        std::puts("texture size is too large for device.");
        return 0;
    }

    // Sides that are powers of two already (large images) need no copy. A canvas that cannot be
    // allocated refuses the texture, as the device limit does.
    const bool fits = width == width2 && height == height2;
    std::vector<uint8_t> padded;
    if (!fits && !PadToPowerOf2(pixels, width, height, components, width2, height2, padded)) {
        VYR_LOG_ERR("VYR_ResizingTex: not enough memory to pad a %d x %d texture to %d x %d", width,
                    height, width2, height2);
        return 0;
    }

    // Source: the padded image. Clamped, so that the quad's edges do not filter in the opposite
    // edge of the image.
    const gl::Texture source = gl::Texture::Create();
    {
        const gl::ScopedTexture2D bound(GL_TEXTURE0, source.Get());
        // Rows have no padding bytes: an RGB canvas 2 wide has rows of 6 bytes, and with GL's
        // default alignment of 4 it would be read as rows of 8.
        const gl::ScopedPixelStore alignment(GL_UNPACK_ALIGNMENT, 1);
        SetFilters(GL_LINEAR, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width2, height2, 0, static_cast<GLenum>(format),
                     GL_UNSIGNED_BYTE, fits ? pixels : padded.data());
    }
    // glTexImage2D has copied the pixels, so the canvas can be freed before the target is
    // allocated.
    padded = {};

    // Target: renderable, so luminance gains its colour channels.
    const int32_t targetWidth = ResizedTexSide(width);
    const int32_t targetHeight = ResizedTexSide(height);
    // Sampling luminance yields the same value in red, green and blue, so the draw fills the new
    // channels by itself. The source upload above had to use the original format first.
    if (format == GL_LUMINANCE) {
        format = GL_RGB;
        components = 3;
    } else if (format == GL_LUMINANCE_ALPHA) {
        format = GL_RGBA;
        components = 4;
    }
    gl::Texture target = gl::Texture::Create();
    {
        const gl::ScopedTexture2D bound(GL_TEXTURE0, target.Get());
        // No mipmap filter yet, as only level 0 exists until the draw is done.
        SetFilters(GL_LINEAR, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, format, targetWidth, targetHeight, 0,
                     static_cast<GLenum>(format), GL_UNSIGNED_BYTE, nullptr);
    }

    {
        // Declared before its guard, so the old framebuffer is bound again before this one is
        // deleted.
        const gl::Framebuffer framebuffer = gl::Framebuffer::Create();
        const gl::ScopedFramebuffer boundFramebuffer(framebuffer.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.Get(),
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            VYR_LOG_ERR("VYR_ResizingTex: the device cannot draw into a %d x %d texture",
                        targetWidth, targetHeight);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            // Both texture owners delete their textures on this return.
            return 0;
        }
        const gl::ScopedViewport viewport(0, 0, targetWidth, targetHeight);
        {
            const gl::ScopedClearColor clearColor(0.0f, 0.0f, 0.0f, 0.0f);
            // glClear obeys the scissor box and the colour mask, so the host's settings could
            // leave parts of the target uncleared.
            const gl::ScopedScissor scissor(false);
            const gl::ScopedColorMask colorMask(true, true, true, true);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Limits the quad to the image's share of the canvas: 3 columns on a canvas 4 wide give u
        // = 0.75.
        DrawWholeTarget(texPixel, source.Get(),
                        static_cast<float>(width) / static_cast<float>(width2),
                        static_cast<float>(height) / static_cast<float>(height2));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }

    {
        const gl::ScopedTexture2D bound(GL_TEXTURE0, target.Get());
        // Mipmaps derive from level 0, so they are generated after the draw, and the filter that
        // needs them is set here.
        SetFilters(GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    VYR_CHECK_GL_ERROR();
    // Without Release the owner would delete the texture on return.
    return target.Release();
}

}  // namespace vyr
