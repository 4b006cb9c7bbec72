#include "tests/support/gl_context.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>

namespace test {
namespace {

EGLDisplay OpenDisplay() {
    // Surfaceless Mesa needs no X server; fall back to the default display where it is missing.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

}  // namespace

GlContext::GlContext(int width, int height) : m_Width(width), m_Height(height) {
    m_Display = OpenDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, &major, &minor)) {
        throw std::runtime_error("no EGL display");
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(m_Display, configAttributes, &m_Config, 1, &count) || count == 0) {
        throw std::runtime_error("no EGL configuration with depth 24 and stencil 8");
    }
    Create();
}

GlContext::~GlContext() {
    // No eglTerminate: LeakSanitizer would blame an unknown module for what it leaves behind.
    Destroy();
}

void GlContext::Create() {
    const EGLint surfaceAttributes[] = {EGL_WIDTH, m_Width, EGL_HEIGHT, m_Height, EGL_NONE};
    m_Surface = eglCreatePbufferSurface(m_Display, m_Config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    m_Context = eglCreateContext(m_Display, m_Config, EGL_NO_CONTEXT, contextAttributes);
    if (m_Surface == EGL_NO_SURFACE || m_Context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context)) {
        throw std::runtime_error("could not make an ES 2 context current");
    }
    glViewport(0, 0, m_Width, m_Height);
}

void GlContext::Destroy() {
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != EGL_NO_CONTEXT) eglDestroyContext(m_Display, m_Context);
    if (m_Surface != EGL_NO_SURFACE) eglDestroySurface(m_Display, m_Surface);
    m_Context = EGL_NO_CONTEXT;
    m_Surface = EGL_NO_SURFACE;
}

void GlContext::Lose() {
    Destroy();
    Create();
}

std::vector<uint8_t> GlContext::ReadPixels() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(m_Width) * m_Height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(m_Width) * 4;
    for (int y = 0; y < m_Height; ++y) {
        std::memcpy(&topDown[y * row], &bottomUp[(m_Height - 1 - y) * row], row);
    }
    return topDown;
}

uint32_t GlContext::PixelAt(int x, int y) const {
    uint8_t rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, m_Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgba(rgba[0], rgba[1], rgba[2], rgba[3]);
}

}  // namespace test
