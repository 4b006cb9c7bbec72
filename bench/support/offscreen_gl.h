#pragma once

#include <EGL/egl.h>

#include "platform/egl/offscreen_egl.h"

namespace bench {

// An OpenGL ES 2.0 context on an offscreen pbuffer of the given size, current on the calling
// thread while it lives. Throws when the machine has none.
class OffscreenGl {
public:
    OffscreenGl(int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    int m_Width;
    int m_Height;
    platform::OffscreenDisplay m_Display;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

}  // namespace bench
