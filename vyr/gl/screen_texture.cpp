/*
 * Builds textured quads in clip space and draws them through DrawTexPixelQuad under state guards,
 * whose destructors put the host's state back after the draw. One view draws into whatever
 * framebuffer and viewport are current, the other binds those of a ScreenTarget first.
 * VYR_LightEval stands apart and computes a single texel on the CPU.
 */
#include "vyr/gl/screen_texture.h"

#include <array>
#include <cmath>
#include <optional>

#include "vyr/gl/state.h"

namespace vyr {
namespace {

using Quad = TexPixelQuad;
using TexCoords = std::array<std::array<float, 2>, 4>;

// Corners run bottom left, bottom right, top left, top right, as a triangle strip needs; uv must
// use the same order.
Quad MakeQuad(float x0, float y0, float x1, float y1, const TexCoords& uv) {
    const std::array<std::array<float, 2>, 4> corners = {{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
    Quad quad{};
    for (size_t i = 0; i < 4; ++i) {
        quad[i * 6 + 0] = corners[i][0];
        quad[i * 6 + 1] = corners[i][1];
        quad[i * 6 + 2] = 0.0f;
        quad[i * 6 + 3] = 1.0f;
        quad[i * 6 + 4] = uv[i][0];
        quad[i * 6 + 5] = uv[i][1];
    }
    return quad;
}

}  // namespace

bool VYR_DrawTextureOnScreen(const TexPixelProgram& texPixel, uint32_t texture, float x, float y,
                             float width, float height, int rotation, bool blend,
                             float /*unused*/) {
    TexCoords uv = {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}};
    switch (rotation) {
        // The turns are clockwise: at 90 the image corner (0, 1) moves from the quad's bottom left
        // to its top left.
        case 90: uv = {{{1, 1}, {1, 0}, {0, 1}, {0, 0}}}; break;
        case 180: uv = {{{1, 0}, {0, 0}, {1, 1}, {0, 1}}}; break;
        case 270: uv = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}; break;
        default: break;
    }
    const Quad quad = MakeQuad(x, y, x + width, y + height, uv);
    const gl::ScopedDepthTest depthTest(false);
    // Without blend the quad is drawn under the host's own blending.
    std::optional<gl::ScopedBlend> blending;
    // The optional lives outside the if, so the guard lasts until the draw is done.
    if (blend) blending.emplace(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTexPixelQuad(texPixel, texture, quad);
    return true;
}

bool VYR_ShowTextureOnScreen(const TexPixelProgram& texPixel, const ScreenTarget& target,
                             uint32_t texture, bool blend, bool keepV, bool turned) {
    TexCoords uv = turned ? TexCoords{{{1, 1}, {1, 0}, {0, 1}, {0, 0}}}
                          : TexCoords{{{0, 1}, {1, 1}, {0, 0}, {1, 0}}};
    if (!keepV) {
        // Mirrors v: a corner with v = 1 gets 0 and the other way round.
        for (auto& coordinate : uv) coordinate[1] = 1.0f - coordinate[1];
    }
    // Three quarters of the width, 4:3 like the design resolution of 1024 x 768.
    const Quad quad = MakeQuad(0.25f, 0.4375f, 1.0f, 1.0f, uv);
    const gl::ScopedDepthTest depthTest(true);
    // Sets the enable state alone; the blend factors stay the host's.
    const gl::ScopedBlend blending(blend);
    const gl::ScopedStencil stencil(false);
    const gl::ScopedCull cull(false, GL_BACK);
    const gl::ScopedCapability polygonOffset(GL_POLYGON_OFFSET_FILL, false);
    const gl::ScopedFramebuffer framebuffer(target.framebuffer);
    const gl::ScopedViewport viewport(target.viewport[0], target.viewport[1], target.viewport[2],
                                      target.viewport[3]);
    DrawTexPixelQuad(texPixel, texture, quad);
    return true;
}

void VYR_LightEval(D3DXVECTOR4* out, const D3DXVECTOR2* texCoord, const D3DXVECTOR2* /*texelSize*/,
                   void* data) {
    // data must point to a float. With y = 0.5 and an exponent of 2, p is 0.25.
    const float p = std::pow(texCoord->y, *static_cast<const float*>(data));
    *out = D3DXVECTOR4(p, p, p, texCoord->x);
}

}  // namespace vyr
