#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/application.h"

namespace platform {

// What the desktop host runs. It stands in for the phone: its window is the GL view, it plays
// the activity (folders, camera preview) and feeds the director frames, fingers and keys.
struct DesktopApplication {
    std::string title = "Orbelviewer";
    // Makes the application once the director has its view, on the GL thread; the host then
    // launches it. A null application, or a launch that fails, ends the program with status 1.
    std::function<std::unique_ptr<Application>()> create;
    // A camera frame of width x height pixels 0xAARRGGBB, row by row from the top; true when
    // it held a QR code. Called on the preview's own thread.
    std::function<bool(std::span<const int32_t> argb, int width, int height)> decodeFrame;
};

// Runs until the window closes, the director ends, SIGINT or SIGTERM: status 0. A bad option
// is one line on standard error and status 2; no display (without --screenshot), or a
// screenshot that cannot be written, status 1. argv[0] names the program in messages.
int RunDesktopHost(int argc, char** argv, const DesktopApplication& application);

}  // namespace platform
