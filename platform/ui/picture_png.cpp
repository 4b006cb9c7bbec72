#include <png.h>

#include "platform/services/log.h"
#include "platform/ui/picture.h"

namespace platform {

// libpng's simplified reader expands palettes, low bit depths and the transparency chunk and
// strips 16-bit samples, all into straight RGBA; it reports errors without a long jump.
std::optional<Picture> decodePng(std::span<const unsigned char> bytes, const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        Log(LogPriority::Error, "ui", "broken PNG " + name + ": " + image.message);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
        png_image_free(&image);
        Log(LogPriority::Error, "ui", "PNG too large or empty: " + name);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        Log(LogPriority::Error, "ui", "broken PNG " + name + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace platform
