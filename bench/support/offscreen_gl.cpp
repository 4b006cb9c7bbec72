/*
 * Opens the offscreen display, then creates the context on it; the first step that fails skips the
 * rest, and its error text becomes the exception's message.
 */
#include "bench/support/offscreen_gl.h"

#include <GLES2/gl2.h>

#include <stdexcept>
#include <string>

namespace bench {

OffscreenGl::OffscreenGl(int width, int height) : m_Width(width), m_Height(height) {
    std::string error;
    if (!platform::OpenOffscreenDisplay(m_Display, error) ||
        !platform::CreateOffscreenContext(m_Display, width, height, m_Surface, m_Context, error)) {
        throw std::runtime_error(error);
    }
    glViewport(0, 0, width, height);
}

OffscreenGl::~OffscreenGl() {
    platform::DestroyOffscreenContext(m_Display, m_Surface, m_Context);
}

}  // namespace bench
