/*
 * Provides a drawing surface without a window, backed by an EGL surface and context that live as
 * long as the object. CreateOffscreenSurface opens the display, makes the context and hands both
 * to the surface, whose destructor releases them.
 */
#include <GLES2/gl2.h>

#include "platform/desktop/surface.h"
#include "platform/egl/offscreen_egl.h"

namespace platform {
namespace {

class OffscreenSurface : public DrawSurface {
public:
    OffscreenSurface(const OffscreenDisplay& display, EGLSurface surface, EGLContext context,
                     int width, int height)
        : m_Display(display),
          m_Surface(surface),
          m_Context(context),
          m_Width(width),
          m_Height(height) {}
    ~OffscreenSurface() override { DestroyOffscreenContext(m_Display, m_Surface, m_Context); }
    // Copying is ruled out because two objects would both destroy the same context and surface.
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    // Nobody looks; finishing the frame keeps the timing honest.
    void Present() override { glFinish(); }
    // The event loop asks this to know that there is no window to wait on, and sleeps instead.
    bool IsOffscreen() const override { return true; }

private:
    OffscreenDisplay m_Display;
    EGLSurface m_Surface;
    EGLContext m_Context;
    int m_Width;
    int m_Height;
};

}  // namespace

std::unique_ptr<DrawSurface> CreateOffscreenSurface(int width, int height, std::string& error) {
    OffscreenDisplay display;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    // The context is tried only once the display is open. Either failure gives null, and the
    // caller passes on the text in error.
    if (!OpenOffscreenDisplay(display, error) ||
        !CreateOffscreenContext(display, width, height, surface, context, error)) {
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(display, surface, context, width, height);
}

}  // namespace platform
