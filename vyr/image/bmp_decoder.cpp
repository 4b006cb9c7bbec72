#include <cstdio>
#include <cstring>

#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/image/little_endian.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Offsets into the file: the 14-byte file header, then the info header.
constexpr std::int64_t kTypeAt = 0;
constexpr std::int64_t kPixelOffsetAt = 10;
constexpr std::int64_t kInfoHeaderAt = 14;
constexpr std::int64_t kInfoSizeAt = 14;
constexpr std::int64_t kWidthAt = 18;
constexpr std::int64_t kHeightAt = 22;
constexpr std::int64_t kBitsAt = 28;
constexpr std::int64_t kCompressionAt = 30;
constexpr std::int64_t kColoursUsedAt = 46;
constexpr std::int64_t kInfoHeaderSize = 40;
constexpr std::int64_t kHeadersEnd = kInfoHeaderAt + kInfoHeaderSize;

constexpr std::uint16_t kDibType = 19778;  // "BM"
constexpr std::uint32_t kUncompressed = 0;
constexpr int kPaletteEntries = 256;

// Stored rows are padded to whole 32-bit words.
constexpr std::int64_t Stride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel / 8 + 3) / 4 * 4;
}

// Checks shared by both converters; the bytes of the RGB result, or 0.
std::size_t RgbBytes(std::int32_t width, std::int32_t height, std::int32_t stride,
                     int bytesPerPixel) {
    const std::size_t bytes = DecodedImageBytes(width, height, 3);
    if (bytes == 0 || stride < std::int64_t{width} * bytesPerPixel) return 0;
    return bytes;
}

std::uint8_t* AllocateRgb(std::size_t bytes) {
    auto* rgb = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (rgb == nullptr) std::printf("Not enough memory to allocate an image buffer");
    return rgb;
}

}  // namespace

int bmp_convert8(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                 std::uint8_t** pixels, std::int32_t stride, const tagRGBQuad* palette) {
    VYR_ASSERT(block != nullptr && pixels != nullptr && palette != nullptr);
    const std::size_t bytes = RgbBytes(width, height, stride, 1);
    if (bytes == 0) return 0;
    std::uint8_t* const rgb = AllocateRgb(bytes);
    if (rgb == nullptr) return 0;
    std::uint8_t* out = rgb;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = block + std::int64_t{height - 1 - row} * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const tagRGBQuad& entry = palette[in[x]];
            *out++ = entry.rgbRed;
            *out++ = entry.rgbGreen;
            *out++ = entry.rgbBlue;
        }
    }
    *pixels = rgb;
    return 1;
}

int bmp_convert24(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                  std::uint8_t** pixels, std::int32_t stride) {
    VYR_ASSERT(block != nullptr && pixels != nullptr);
    const std::size_t bytes = RgbBytes(width, height, stride, 3);
    if (bytes == 0) return 0;
    std::uint8_t* const rgb = AllocateRgb(bytes);
    if (rgb == nullptr) return 0;
    std::uint8_t* out = rgb;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = block + std::int64_t{height - 1 - row} * stride;
        for (std::int32_t x = 0; x < width; ++x, in += 3) {
            *out++ = in[2];
            *out++ = in[1];
            *out++ = in[0];
        }
    }
    *pixels = rgb;
    return 1;
}

int load_bmp(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    VYR_ASSERT(pixels != nullptr && width != nullptr && height != nullptr && components != nullptr);
    *pixels = nullptr;
    if (size <= 0) {
        std::puts("size of bmp file is negative.");
        return 0;
    }
    if (size < kTypeAt + 2 || le::U16(data + kTypeAt) != kDibType) {
        std::printf("File is not in DIB format");
        return 0;
    }
    if (size < kHeadersEnd) {
        std::puts("BMP file is truncated.");
        return 0;
    }
    // Older headers place the fields elsewhere; newer ones only add fields after these.
    const std::int64_t infoSize = le::U32(data + kInfoSizeAt);
    if (infoSize < kInfoHeaderSize) {
        std::puts("BMP info header is not supported.");
        return 0;
    }
    const std::int32_t w = le::I32(data + kWidthAt);
    const std::int32_t h = le::I32(data + kHeightAt);
    const int bits = le::U16(data + kBitsAt);
    if (bits < 8) {
        std::printf("File is not 8 or 24 bits per pixel");
        return 0;
    }
    if (bits != 8 && bits != 24) return 0;
    // Run-length or bit-field data read as plain rows would be noise.
    if (le::U32(data + kCompressionAt) != kUncompressed) {
        std::puts("Compressed BMP files are not supported.");
        return 0;
    }
    // A negative height (rows stored top-down) is refused with the other sizes out of range.
    if (DecodedImageBytes(w, h, 3) == 0) {
        std::puts("BMP image size is out of range.");
        return 0;
    }

    // The palette follows the info header, whatever its size, with as many entries as the header
    // says (0 meaning all 256). Indices past the stored entries give black.
    tagRGBQuad palette[kPaletteEntries] = {};
    if (bits == 8) {
        const std::uint32_t used = le::U32(data + kColoursUsedAt);
        const std::int64_t entries = used == 0 || used > kPaletteEntries ? kPaletteEntries : used;
        const std::int64_t paletteAt = kInfoHeaderAt + infoSize;
        if (paletteAt + entries * std::int64_t{sizeof(tagRGBQuad)} > size) {
            std::puts("BMP file is truncated.");
            return 0;
        }
        std::memcpy(palette, data + paletteAt, entries * sizeof(tagRGBQuad));
    }

    const std::int64_t stride = Stride(w, bits);
    const std::int64_t blockAt = le::U32(data + kPixelOffsetAt);
    if (blockAt + stride * h > size) {
        std::puts("BMP file is truncated.");
        return 0;
    }
    const std::uint8_t* block = data + blockAt;
    const auto rowBytes = static_cast<std::int32_t>(stride);
    const int result = bits == 8 ? bmp_convert8(block, w, h, pixels, rowBytes, palette)
                                 : bmp_convert24(block, w, h, pixels, rowBytes);
    if (result == 0) return 0;
    *width = w;
    *height = h;
    *components = 3;
    return 1;
}

}  // namespace vyr
