#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the desktop program is told on its command line.
struct DesktopOptions {
    std::string storage;  // --storage DIR; empty for the usual folder
    int width = 1024;     // --size WxH
    int height = 768;
    std::string camera;      // --camera PICTURE: frames for the QR preview
    std::string screenshot;  // --screenshot FILE: draw two seconds, write a PNG, end
    bool verbose = false;    // --verbose: the debug log too
    bool help = false;       // --help
};

struct ParsedOptions {
    std::optional<DesktopOptions> options;
    std::string error;  // one line when options is empty
};

ParsedOptions ParseDesktopOptions(const std::vector<std::string>& arguments);

// The text that --help prints.
std::string DesktopUsage(const std::string& program);

}  // namespace platform
