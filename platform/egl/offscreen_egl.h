#pragma once

#include <EGL/egl.h>

#include <string>

namespace platform {

// An OpenGL ES 2.0 drawing target without a display: Mesa's surfaceless platform, or the default
// display where that is missing. The colour buffer is RGBA 8, with depth 24 and stencil 8 as the
// viewer's window has. Used by the desktop host's --screenshot and by the tests.
struct OffscreenDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

// Initialises the display and chooses its configuration. False, with the reason in error, when
// there is none.
bool OpenOffscreenDisplay(OffscreenDisplay& out, std::string& error);

// A pbuffer of the size and an ES 2 context on it, made current. False, with nothing left
// behind and the reason in error, when either cannot be made or made current.
bool CreateOffscreenContext(const OffscreenDisplay& display, int width, int height,
                            EGLSurface& surface, EGLContext& context, std::string& error);

// Releases what CreateOffscreenContext made; the display stays initialised.
void DestroyOffscreenContext(const OffscreenDisplay& display, EGLSurface& surface,
                             EGLContext& context);

}  // namespace platform
