/*
 * Opens an offscreen display once, then creates and destroys surface and context on it as often as
 * asked. Losing the context is a destroy followed by a create on the same display, with the same
 * size. Pixels are read back from the current framebuffer, and rows are turned over because GL
 * counts them from the bottom.
 */
#include "tests/support/gl_context.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace test {

GlContext::GlContext(int width, int height) : m_Width(width), m_Height(height) {
    std::string error;
    if (!platform::OpenOffscreenDisplay(m_Display, error)) throw std::runtime_error(error);
    Create();
}

GlContext::~GlContext() {
    // No eglTerminate: LeakSanitizer would blame an unknown module for what it leaves behind.
    Destroy();
}

void GlContext::Create() {
    std::string error;
    if (!platform::CreateOffscreenContext(m_Display, m_Width, m_Height, m_Surface, m_Context,
                                          error)) {
        throw std::runtime_error(error);
    }
    // Runs for each new context, so the viewport covers the whole surface after Lose() too.
    glViewport(0, 0, m_Width, m_Height);
}

void GlContext::Destroy() {
    platform::DestroyOffscreenContext(m_Display, m_Surface, m_Context);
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
        // With a height of 64, row 0 of the result comes from GL row 63 and row 63 from GL row 0.
        std::memcpy(&topDown[y * row], &bottomUp[(m_Height - 1 - y) * row], row);
    }
    return topDown;
}

uint32_t GlContext::PixelAt(int x, int y) const {
    uint8_t rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The same flip for one pixel: at height 64, y = 0 reads GL row 63.
    glReadPixels(x, m_Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgba(rgba[0], rgba[1], rgba[2], rgba[3]);
}

}  // namespace test
