#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Decoded pixels: straight RGBA, top row first, no gaps between rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Larger pictures are refused: no texture could hold them, and a forged header must not make
// us allocate gigabytes.
constexpr int kMaxPictureSide = 8192;

// PNG or JPEG, told apart by their signatures. Nothing for other data, or data that is cut or
// broken; a broken file is logged under its name.
std::optional<Picture> decodePicture(std::span<const unsigned char> bytes, const std::string& name);

std::optional<Picture> decodePng(std::span<const unsigned char> bytes, const std::string& name);
std::optional<Picture> decodeJpeg(std::span<const unsigned char> bytes, const std::string& name);

// Raw pixels of 1 (grey), 3 (RGB) or 4 (RGBA) bytes each, rows without gaps, top row first.
// Nothing when the sizes do not match the data.
std::optional<Picture> pictureFromPixels(std::span<const unsigned char> pixels, int width,
                                         int height, int components);

}  // namespace platform
