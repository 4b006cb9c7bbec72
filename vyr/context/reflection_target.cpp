#include "vyr/context/reflection_target.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <utility>

#include "vyr/context/context.h"
#include "vyr/gl/colour_target.h"
#include "vyr/gl/state.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

void Attach(GLuint colour, GLuint depthStencil) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
}

}  // namespace

bool ReflectionTarget::Create() {
    GLint savedFrameBuffer = 0;
    GLint savedRenderBuffer = 0;
    GLint savedTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFrameBuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);

    // Owners delete what an earlier call made on this GL context.
    Destroy();
    m_Width = kSide;
    m_Height = kSide;
    m_FrameBuffer = gl::Framebuffer::Create();
    m_ReflectionTex = gl::CreateColourTarget(m_Width, m_Height);
    m_RenderTex = gl::CreateColourTarget(m_Width, m_Height);
    m_DepthStencil = gl::Renderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_Width, m_Height);

    // The attachments are made by each Switch; here they are only tried once, so that a device
    // that cannot render into the target leaves the mirrors without reflections instead of
    // failing every frame.
    glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer.Get());
    Attach(m_RenderTex.Get(), m_DepthStencil.Get());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    Attach(0, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFrameBuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    VYR_CHECK_GL_ERROR();
    if (status != GL_FRAMEBUFFER_COMPLETE || !m_ReflectionTex || !m_RenderTex) {
        VYR_LOG_ERR("The reflection target can't be rendered into (status 0x%04X)", status);
        Destroy();
        return false;
    }
    return true;
}

void ReflectionTarget::Destroy() {
    m_ReflectionTex.Reset();
    m_RenderTex.Reset();
    m_DepthStencil.Reset();
    m_FrameBuffer.Reset();
    m_Width = 0;
    m_Height = 0;
    m_bValid = false;
}

void ReflectionTarget::Abandon() {
    m_ReflectionTex.Abandon();
    m_RenderTex.Abandon();
    m_DepthStencil.Abandon();
    m_FrameBuffer.Abandon();
    m_bValid = false;
}

void ReflectionTarget::Switch() {
    VYR_CHECK_GL_ERROR();  // reports what was pending before
    m_bValid = false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer.Get());
    Attach(m_RenderTex.Get(), m_DepthStencil.Get());
    glGetIntegerv(GL_VIEWPORT, m_SavedViewport.data());
    glViewport(0, 0, m_Width, m_Height);
    VYR_CHECK_GL_ERROR();
}

void ReflectionTarget::Restore() const {
    glViewport(m_SavedViewport[0], m_SavedViewport[1], m_SavedViewport[2], m_SavedViewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_SavedFrameBuffer));
}

void ReflectionTarget::Clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // A clear obeys the write masks: whatever the caller masked, the target starts empty.
    const gl::ScopedColorMask colour(true, true, true, true);
    const gl::ScopedDepthWrite depth(true);
    GLint stencilMask = 0xFF;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glStencilMask(static_cast<GLuint>(stencilMask));
}

void ReflectionTarget::Validate(int32_t depth, const CRect& clip, const TexPixelProgram& texPixel) {
    if (m_bValid) {
        return;
    }
    if (depth <= 0) {
        std::swap(m_ReflectionTex, m_RenderTex);
    } else {
        Copy(clip, texPixel);
    }
    m_bValid = true;
}

void ReflectionTarget::Copy(const CRect& clip, const TexPixelProgram& texPixel) {
    if (texPixel.program == 0) {
        return;  // the program did not link: the mirror shows the image it had
    }
    // Triangle strip (l, b), (r, b), (l, t), (r, t) at depth 1, each with the texture coordinate
    // of its own position, so the part is copied in place.
    const float l = clip.left;
    const float r = clip.right;
    const float t = clip.top;
    const float b = clip.bottom;
    const auto uv = [](float v) { return (v + 1.0f) * 0.5f; };
    const TexPixelQuad quad = {l, b, 1.0f, 1.0f, uv(l), uv(b), r, b, 1.0f, 1.0f, uv(r), uv(b),
                               l, t, 1.0f, 1.0f, uv(l), uv(t), r, t, 1.0f, 1.0f, uv(r), uv(t)};
    // On the target's own framebuffer and viewport: a nested mirror may be drawn into another
    // surface's target, whose attachments are not to be touched.
    const gl::ScopedFramebuffer framebuffer(m_FrameBuffer.Get());
    const gl::ScopedViewport viewport(0, 0, m_Width, m_Height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_ReflectionTex.Get(), 0);
    {
        const gl::ScopedCull cull(false);
        const gl::ScopedDepthTest depthTest(false);
        // A copy, not a blend, whatever pass the nested mirror is drawn in.
        const gl::ScopedBlend blend(false);
        // Client-memory vertices: the quad helper binds no array buffer meanwhile.
        DrawTexPixelQuad(texPixel, m_RenderTex.Get(), quad);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_RenderTex.Get(),
                           0);
    VYR_CHECK_GL_ERROR();
}

// ---- The context's target ------------------------------------------------------------------

bool CVYR::CreateReflectionResources() {
    if (m_bReflectionsOff) {
        return true;
    }
    return m_ReflectionRT.Create();
}

bool CVYR::DestroyReflectionResources() {
    m_ReflectionRT.Destroy();
    return true;
}

bool CVYR::ReloadReflectionResources() {
    m_ReflectionRT.Abandon();
    if (!CreateReflectionResources()) return false;
    VYR_LOG("ReloadReflectionResources completed.");
    return true;
}

void CVYR::ValidateReflectionTex() {
    m_ReflectionRT.Validate(m_ReflectionLevel, m_ClipRect, TexPixel());
}

bool CVYR::CopyReflectionTex() {
    m_ReflectionRT.Copy(m_ClipRect, TexPixel());
    return true;
}

}  // namespace vyr
