/*
 * Turns the command line into DesktopOptions, or into one line that says what is wrong, and
 * supplies the help text. Arguments are read from left to right and the first bad one ends the
 * parse without any options. A repeated option keeps its last value.
 */
#include "platform/desktop/options.h"

#include <charconv>

namespace platform {
namespace {

// Windows wider or taller than this are no longer a sensible window of a viewer.
constexpr int kMaxSide = 16384;

// The whole text has to be a number: "1024px" stops before the end and fails, as do an empty text,
// a leading space and a number too large for int. 16384 passes, 16385 and 0 do not.
bool ParseSide(std::string_view text, int& side) {
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, side);
    return error == std::errc() && at == end && side > 0 && side <= kMaxSide;
}

bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first x, so "800x600x2" leaves "600x2" for the height and is refused.
    const size_t x = text.find_first_of("xX");
    return x != std::string_view::npos && ParseSide(text.substr(0, x), width) &&
           ParseSide(text.substr(x + 1), height);
}

}  // namespace

ParsedOptions ParseDesktopOptions(const std::vector<std::string>& arguments) {
    DesktopOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a bad argument after --help is still an error.
            options.help = true;
            continue;
        }
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        // Points at the string that takes the value; if it is still null after the tests below,
        // the name is unknown.
        std::string* text = nullptr;
        if (name == "--storage") text = &options.storage;
        if (name == "--camera") text = &options.camera;
        if (name == "--screenshot") text = &options.screenshot;
        std::string size;
        if (name == "--size") text = &size;
        if (!text) return {std::nullopt, "unknown option '" + name + "' (see --help)"};
        // An empty value counts as missing. Otherwise the next argument is taken as it is, even if
        // it begins with dashes.
        if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
            return {std::nullopt, "option " + name + " needs a value (see --help)"};
        }
        *text = arguments[++i];
        if (name == "--size" && !ParseSize(size, options.width, options.height)) {
            return {std::nullopt,
                    "option --size takes WIDTHxHEIGHT, such as 1024x768, not '" + size + "'"};
        }
    }
    return {options, {}};
}

// The defaults and the two seconds are written out by hand, so they have to change together with
// DesktopOptions and the host loop's kScreenshotAfter.
std::string DesktopUsage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Shows 3D models; a left click is a finger and the wheel zooms. Backspace leaves\n"
           "the file list; Escape leaves the camera preview and closes a message.\n"
           "  --storage DIR      the models folder (default $XDG_DATA_HOME/orbelviewer/models)\n"
           "  --size WxH         the window's size in pixels (default 1024x768)\n"
           "  --camera PICTURE   a PNG or JPEG that the QR scan sees (or drop one on the window)\n"
           "  --screenshot FILE  draw for two seconds, write the picture as PNG and end;\n"
           "                     works without a display\n"
           "  --verbose          write the debug log to standard error\n"
           "  --help             show this text\n";
}

}  // namespace platform
