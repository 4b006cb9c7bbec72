#include <cstdio>
#include <cstring>
#include <utility>

#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/image/little_endian.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// The 18-byte header; the image ID field of IdLength bytes follows it, then the rows.
constexpr std::int64_t kIdLengthAt = 0;
constexpr std::int64_t kColourMapTypeAt = 1;
constexpr std::int64_t kImageTypeAt = 2;
constexpr std::int64_t kWidthAt = 12;
constexpr std::int64_t kHeightAt = 14;
constexpr std::int64_t kBitsAt = 16;
constexpr std::int64_t kHeaderSize = 18;

enum class TgaImageType : std::uint8_t {
    TrueColour = 2,
    Grey = 3,
};

// Only what the texture pool can take as it stands: 16-bit true colour is packed 5-5-5 and would
// read as grey and alpha.
bool IsSupported(std::uint8_t imageType, int bits) {
    switch (static_cast<TgaImageType>(imageType)) {
        case TgaImageType::TrueColour: return bits == 24 || bits == 32;
        case TgaImageType::Grey: return bits == 8 || bits == 16;
    }
    return false;
}

}  // namespace

int load_tga(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    VYR_ASSERT(pixels != nullptr && width != nullptr && height != nullptr && components != nullptr);
    *pixels = nullptr;
    if (size < 1) {
        std::puts("size of tga file is negative.");
        return 0;
    }
    if (size < kHeaderSize) {
        std::puts("TGA file is truncated.");
        return 0;
    }
    const int bits = data[kBitsAt];
    if (data[kColourMapTypeAt] != 0 || !IsSupported(data[kImageTypeAt], bits)) {
        std::puts("Only uncompressed true-colour and grey TGA files are supported.");
        return 0;
    }
    const int c = bits / 8;
    const std::int32_t w = le::I16(data + kWidthAt);
    const std::int32_t h = le::I16(data + kHeightAt);
    const std::size_t bytes = DecodedImageBytes(w, h, c);
    if (bytes == 0) {
        std::puts("TGA image size is out of range.");
        return 0;
    }
    const std::int64_t rowsAt = kHeaderSize + data[kIdLengthAt];
    if (rowsAt + static_cast<std::int64_t>(bytes) > size) {
        std::puts("TGA file is truncated.");
        return 0;
    }

    auto* const image = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (image == nullptr) {
        std::puts("Not enough memory to allocate an image buffer");
        return 0;
    }
    // Rows are stored bottom-up.
    const std::size_t row = std::size_t{static_cast<std::uint32_t>(c * w)};
    for (std::int32_t i = 0; i < h; ++i) {
        std::memcpy(image + i * row, data + rowsAt + (h - 1 - i) * row, row);
    }
    if (c > 2) {
        for (std::uint8_t* p = image; p < image + bytes; p += c) std::swap(p[0], p[2]);
    }
    *pixels = image;
    *width = w;
    *height = h;
    *components = c;
    return 1;
}

int VYR_LoadTGA(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    return load_tga(data, size, pixels, width, height, components);
}

}  // namespace vyr
