#pragma once

#include <memory>
#include <string>

namespace platform {

// Where the host draws: a GL ES 2.0 context with depth 24 and stencil 8, current on the thread
// that made it, over a window or an offscreen buffer of a fixed size in pixels.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    virtual bool IsOffscreen() const = 0;
};

// An SDL window; needs SDL's video started. Null, with the reason in error, when it fails.
std::unique_ptr<DrawSurface> CreateWindowSurface(const std::string& title, int width, int height,
                                                 std::string& error);
// A buffer without any display (EGL on Mesa's surfaceless platform).
std::unique_ptr<DrawSurface> CreateOffscreenSurface(int width, int height, std::string& error);

// Writes what the current frame buffer holds, bottom row last, as an RGB PNG. False, with the
// reason in error, when the file cannot be written.
bool WriteScreenshot(const std::string& file, int width, int height, std::string& error);

}  // namespace platform
