/*
 * Brings up OpenGL ES drawing without a window, in two steps. OpenOffscreenDisplay fills an
 * OffscreenDisplay with an initialised display and a configuration; CreateOffscreenContext then
 * makes a pbuffer and a context from that pair and binds them to the calling thread.
 * DestroyOffscreenContext undoes the second step and is also that step's own cleanup when it fails
 * half way.
 */
#include "platform/egl/offscreen_egl.h"

#include <EGL/eglext.h>

namespace platform {
namespace {

EGLDisplay SurfacelessDisplay() {
    // An extension's entry point has to be looked up at run time. A pointer that is not null does
    // not prove the platform is supported, so the display it returns is checked as well.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return display != EGL_NO_DISPLAY ? display : eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

bool OpenOffscreenDisplay(OffscreenDisplay& out, std::string& error) {
    out.display = SurfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (out.display == EGL_NO_DISPLAY || !eglInitialize(out.display, &major, &minor)) {
        error = "no offscreen EGL display";
        return false;
    }
    // The bound API is kept per thread and decides which kind of context eglCreateContext makes
    // later on that thread.
    eglBindAPI(EGL_OPENGL_ES_API);
    // The sizes are minimums: a configuration with more bits also matches.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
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
    // The call can succeed and still match nothing, which only count tells.
    if (!eglChooseConfig(out.display, attributes, &out.config, 1, &count) || count == 0) {
        error = "no offscreen EGL configuration with depth 24 and stencil 8";
        return false;
    }
    return true;
}

bool CreateOffscreenContext(const OffscreenDisplay& display, int width, int height,
                            EGLSurface& surface, EGLContext& context, std::string& error) {
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display.display, display.config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display.display, display.config, EGL_NO_CONTEXT, contextAttributes);
    // Both handles are tested together because either may have failed alone; the cleanup skips the
    // one that was not made.
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display.display, surface, surface, context)) {
        DestroyOffscreenContext(display, surface, context);
        error = "cannot make an offscreen OpenGL ES 2.0 context";
        return false;
    }
    return true;
}

void DestroyOffscreenContext(const OffscreenDisplay& display, EGLSurface& surface,
                             EGLContext& context) {
    // Unbound first, since EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display.display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display.display, surface);
    // With the handles reset, a second call destroys nothing twice.
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}

}  // namespace platform
