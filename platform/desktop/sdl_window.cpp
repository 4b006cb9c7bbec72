/*
 * Opens an SDL window with an OpenGL ES 2.0 context and hands both out behind the DrawSurface
 * interface. CreateWindowSurface sets the context attributes, makes the window and then the
 * context, and on failure returns null with SDL's message in error. The returned surface owns both
 * handles from then on.
 */
#include <SDL2/SDL.h>

#include "platform/desktop/surface.h"

namespace platform {
namespace {

class WindowSurface : public DrawSurface {
public:
    WindowSurface(SDL_Window* window, SDL_GLContext context)
        : m_Window(window), m_Context(context) {}
    // The context is released and deleted while its window still exists.
    ~WindowSurface() override {
        SDL_GL_MakeCurrent(m_Window, nullptr);
        SDL_GL_DeleteContext(m_Context);
        SDL_DestroyWindow(m_Window);
    }
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    int Width() const override { return Size().first; }
    int Height() const override { return Size().second; }
    void Present() override { SDL_GL_SwapWindow(m_Window); }
    bool IsOffscreen() const override { return false; }

private:
    // Asks SDL at each call and counts in drawable pixels, the unit that glViewport takes.
    std::pair<int, int> Size() const {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_Window, &width, &height);
        return {width, height};
    }

    SDL_Window* m_Window;
    SDL_GLContext m_Context;
};

}  // namespace

std::unique_ptr<DrawSurface> CreateWindowSurface(const std::string& title, int width, int height,
                                                 std::string& error) {
    // These apply to windows and contexts made later, so they must precede both calls below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A phone's screen does not change its size, so neither does the window.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The message is taken before the window is destroyed, as a later SDL call may replace it.
        error = std::string("cannot make an OpenGL ES 2.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The host paces frames itself.
    SDL_GL_SetSwapInterval(0);
    return std::make_unique<WindowSurface>(window, context);
}

}  // namespace platform
