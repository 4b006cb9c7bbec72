#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

#include "vyr/gl/texture_prep.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// Diagnostic views of a GL texture, drawn with the context's texture-pixel program. Every GL
// state they use is put back, the attribute arrays 0 and 3 included.

// Draws the texture as the quad (x, y) to (x + width, y + height) in clip space, turned by
// rotation degrees (90, 180 or 270; any other value as 0), blended by its alpha when blend is
// set. The last argument is not used. True.
bool VYR_DrawTextureOnScreen(const TexPixelProgram& texPixel, uint32_t texture, float x, float y,
                             float width, float height, int rotation, bool blend, float unused);

// Where the context drew when it was initialised: the framebuffer and its viewport.
struct ScreenTarget {
    GLuint framebuffer = 0;
    std::array<GLint, 4> viewport{};
};

// Draws the texture into a fixed quad against the upper right of the target: three quarters of
// its width, with the 4:3 aspect of the design resolution. keepV false flips it vertically,
// turned rotates it by 90 degrees. True.
bool VYR_ShowTextureOnScreen(const TexPixelProgram& texPixel, const ScreenTarget& target,
                             uint32_t texture, bool blend, bool keepV, bool turned);

// A texel of a lookup texture: p = texCoord.y to the power of the float at data, out = (p, p, p,
// texCoord.x). texelSize is not used.
void VYR_LightEval(D3DXVECTOR4* out, const D3DXVECTOR2* texCoord, const D3DXVECTOR2* texelSize,
                   void* data);

}  // namespace vyr
