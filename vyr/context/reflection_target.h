#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

#include "vyr/gl/objects.h"
#include "vyr/gl/texture_prep.h"
#include "vyr/util/rect.h"

namespace vyr {

// The one offscreen target of the planar mirrors: a framebuffer with two RGBA textures of
// kSide x kSide texels and a packed depth-stencil renderbuffer. One texture is rendered into, the
// other is sampled by the mirrors; a finished image changes their roles, or, inside a nested
// mirror, its part is copied across. The viewport of the target covers the whole view, so a
// mirror finds its image at its own normalised device coordinates. GL thread only.
class ReflectionTarget {
public:
    static constexpr GLsizei kSide = 512;

    // Makes the GL objects; the framebuffer, renderbuffer and 2D texture bindings are as before.
    // False, with nothing made, when the device gives no complete target.
    bool Create();
    void Destroy();
    // After the GL context was lost: the names are forgotten, not deleted.
    void Abandon();
    bool Exists() const { return static_cast<bool>(m_FrameBuffer); }

    // Renders into the target from now on: the render texture and the renderbuffer attached,
    // the viewport the target's; the framebuffer binding and viewport found are kept (one level).
    void Switch();
    // Back to the framebuffer and viewport that Switch found.
    void Restore() const;
    // Colour (0, 0, 0, 0), depth 1 and stencil 0 of the bound target; the clear values stay set.
    static void Clear();

    void Invalidate() { m_bValid = false; }
    // Makes the sampled texture hold the last image, once per image: at depth 0 the textures
    // exchange roles, deeper the clip rectangle's part is copied.
    void Validate(int32_t depth, const CRect& clip, const TexPixelProgram& texPixel);
    // Inside a pass: the part of the render texture under the clip rectangle (normalised device
    // coordinates) into the sampled texture, drawn on the target's own framebuffer; the binding
    // and viewport found come back.
    void Copy(const CRect& clip, const TexPixelProgram& texPixel);

    GLuint ReflectionTexture() const { return m_ReflectionTex.Get(); }
    GLuint RenderTexture() const { return m_RenderTex.Get(); }
    GLuint FrameBuffer() const { return m_FrameBuffer.Get(); }
    GLsizei Width() const { return m_Width; }
    GLsizei Height() const { return m_Height; }
    bool IsValid() const { return m_bValid; }

private:
    gl::Framebuffer m_FrameBuffer;
    gl::Texture m_ReflectionTex;  // sampled by the mirrors
    gl::Texture m_RenderTex;      // the colour attachment while an image is rendered
    gl::Renderbuffer m_DepthStencil;
    GLsizei m_Width = 0;
    GLsizei m_Height = 0;
    bool m_bValid = false;
    GLint m_SavedFrameBuffer = 0;
    std::array<GLint, 4> m_SavedViewport{};
};

}  // namespace vyr
