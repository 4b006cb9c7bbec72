/*
 * Picks a decoder by the first bytes of the data, whatever the name says, and widens raw grey, RGB
 * or RGBA pixels to four bytes each. Failures come back as an empty optional; raw pixels are
 * refused without a log line.
 */
#include "platform/ui/picture.h"

#include <cstring>

#include "platform/services/log.h"

namespace platform {
namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};

template <size_t N>
bool startsWith(std::span<const unsigned char> bytes, const unsigned char (&signature)[N]) {
    // The length is tested first, so memcmp never reads past the end of short data.
    return bytes.size() >= N && std::memcmp(bytes.data(), signature, N) == 0;
}

}  // namespace

std::optional<Picture> decodePicture(std::span<const unsigned char> bytes,
                                     const std::string& name) {
    if (startsWith(bytes, kPngSignature)) return decodePng(bytes, name);
    if (startsWith(bytes, kJpegSignature)) return decodeJpeg(bytes, name);
    Log(LogPriority::Error, "ui", "not a PNG or JPEG picture: " + name);
    return std::nullopt;
}

std::optional<Picture> pictureFromPixels(std::span<const unsigned char> pixels, int width,
                                         int height, int components) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return std::nullopt;
    }
    if (components != 1 && components != 3 && components != 4) return std::nullopt;
    // With both sides capped at 8192, count * 4 is at most 268435456, so neither product overflows
    // even a 32-bit size_t.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // An exact match keeps the loop in bounds: 2 x 3 RGB pixels need 18 bytes, no more and no
    // fewer.
    if (pixels.size() != count * static_cast<size_t>(components)) return std::nullopt;
    Picture picture{width, height, std::vector<uint8_t>(count * 4)};
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* in = &pixels[i * components];
        uint8_t* out = &picture.rgba[i * 4];
        if (components == 1) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = 255;
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = components == 4 ? in[3] : 255;
        }
    }
    return picture;
}

}  // namespace platform
