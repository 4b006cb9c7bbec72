/*
 * Encodes pixels in memory through libpng's simplified API, which is called twice: once to learn
 * the size, once to write. The solid variant fills a pixel buffer and passes it on.
 */
#include "tests/support/host/png_writer.h"

#include <png.h>

#include <stdexcept>

namespace test {

// rgba must hold width * height * 4 bytes; the size is not checked here.
std::vector<unsigned char> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A null buffer makes libpng report the size needed. The row stride of 0 means rows packed
    // without padding.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("PNG size");
    }
    std::vector<unsigned char> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("PNG write");
    }
    bytes.resize(size);
    return bytes;
}

std::vector<unsigned char> solidPng(int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Red is the lowest byte, as Rgba() packs it: 0xFF0000FF becomes FF 00 00 FF, opaque red.
        pixels[i + 0] = rgba & 0xFF;
        pixels[i + 1] = (rgba >> 8) & 0xFF;
        pixels[i + 2] = (rgba >> 16) & 0xFF;
        pixels[i + 3] = (rgba >> 24) & 0xFF;
    }
    return encodePng(width, height, pixels);
}

}  // namespace test
