#pragma once

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "platform/egl/offscreen_egl.h"

namespace test {

// An OpenGL ES 2.0 context on an offscreen pbuffer, current on the calling thread while it lives.
// Works without a display. Depth 24 and stencil 8, as the viewer's window has.
class GlContext {
public:
    GlContext(int width = 64, int height = 64);
    ~GlContext();

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool IsValid() const { return m_Context != EGL_NO_CONTEXT; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Destroys the context with every GL object in it and makes a new, empty one: what a phone
    // does to an application sent to the background.
    void Lose();

    // RGBA bytes of the current framebuffer, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // RGBA of one pixel, x from the left and y from the top.
    uint32_t PixelAt(int x, int y) const;

private:
    void Create();
    void Destroy();

    int m_Width = 0;
    int m_Height = 0;
    platform::OffscreenDisplay m_Display;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

// Packs bytes the way PixelAt returns them: red in the lowest byte.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(a) << 24);
}

}  // namespace test
