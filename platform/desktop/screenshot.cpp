/*
 * Reads the current framebuffer back from GL, drops the alpha and writes the rest as a PNG. The GL
 * context must be current on the calling thread, and on failure the reason goes into error.
 */
#include <GLES2/gl2.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/desktop/surface.h"

namespace platform {

bool WriteScreenshot(const std::string& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to write";
        return false;
    }
    const auto pixels = static_cast<size_t>(width) * height;
    std::vector<unsigned char> rgba(pixels * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // What the window shows has no transparency.
    std::vector<unsigned char> rgb(pixels * 3);
    // Pixel 2 moves from bytes 8 to 10 of rgba to bytes 6 to 8 of rgb.
    for (size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // GL's rows run bottom up; a negative stride says so.
    const png_int_32 stride = -static_cast<png_int_32>(width * 3);
    // With a negative stride libpng still wants the start of the buffer and finds the last row
    // itself.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), stride, nullptr)) {
        error = "cannot write " + file + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace platform
