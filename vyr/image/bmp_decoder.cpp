// Windows and OS/2 device-independent bitmaps: the 12-byte core header and the info headers of 40
// bytes or more; 1, 4 and 8 bits through a palette, plain or run-length coded (4 and 8 bits), 16
// and 32 bits through bit masks, 24 bits as blue, green, red; rows bottom-up or top-down.

#include <bit>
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
constexpr std::int64_t kFileHeaderSize = 14;

// The 12-byte core header: unsigned 16-bit sides, always bottom-up, no compression.
constexpr std::int64_t kCoreHeaderSize = 12;
constexpr std::int64_t kCoreWidthAt = 18;
constexpr std::int64_t kCoreHeightAt = 20;
constexpr std::int64_t kCoreBitsAt = 24;

// The info header of 40 bytes and its longer successors, which only add fields after these.
constexpr std::int64_t kInfoHeaderSize = 40;
constexpr std::int64_t kWidthAt = 18;
constexpr std::int64_t kHeightAt = 22;
constexpr std::int64_t kBitsAt = 28;
constexpr std::int64_t kCompressionAt = 30;
constexpr std::int64_t kColoursUsedAt = 46;
// The red, green and blue masks: inside the longer headers, right after a 40-byte one.
constexpr std::int64_t kMasksAt = kInfoHeaderAt + kInfoHeaderSize;
constexpr std::int64_t kMasksEnd = kMasksAt + 3 * 4;

constexpr std::uint16_t kDibType = 19778;  // "BM"
constexpr int kPaletteEntries = 256;

enum class Compression : std::uint32_t {
    None = 0,
    RunLength8 = 1,
    RunLength4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,  // the alpha mask follows the other three; the result has no alpha
};

// Escapes of the run-length codes, after a zero count.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

// Stored rows are padded to whole 32-bit words.
constexpr std::int64_t Stride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Checks shared by the converters; the bytes of the RGB result, or 0.
std::size_t RgbBytes(std::int64_t width, std::int64_t height, std::int64_t stride,
                     int bitsPerPixel) {
    const std::size_t bytes = DecodedImageBytes(width, height, 3);
    if (bytes == 0 || stride < (width * bitsPerPixel + 7) / 8) return 0;
    return bytes;
}

std::uint8_t* AllocateRgb(std::size_t bytes) {
    auto* rgb = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (rgb == nullptr) std::printf("Not enough memory to allocate an image buffer");
    return rgb;
}

void PutEntry(std::uint8_t* out, const tagRGBQuad& entry) {
    out[0] = entry.rgbRed;
    out[1] = entry.rgbGreen;
    out[2] = entry.rgbBlue;
}

// One channel of a bit-field pixel, scaled from the mask's range to 0..255 and rounded. A mask
// of no bits gives 0.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t range = 0;

    explicit Channel(std::uint32_t m)
        : mask(m), shift(m == 0 ? 0 : std::countr_zero(m)), range(m >> shift) {}

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (range == 0) return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + range / 2) / range);
    }
};

struct BitFields {
    Channel red;
    Channel green;
    Channel blue;
};

// Rows of stride bytes from block into top-down RGB rows: from the bottom stored row up unless
// topDown. pixel(row, x, out) writes the 3 bytes of one pixel.
template <class Pixel>
int ConvertRows(const std::uint8_t* block, std::int64_t width, std::int64_t height,
                std::int64_t stride, bool topDown, int bitsPerPixel, std::uint8_t** pixels,
                const Pixel& pixel) {
    const std::size_t bytes = RgbBytes(width, height, stride, bitsPerPixel);
    if (bytes == 0) return 0;
    std::uint8_t* const rgb = AllocateRgb(bytes);
    if (rgb == nullptr) return 0;
    std::uint8_t* out = rgb;
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* in = block + (topDown ? row : height - 1 - row) * stride;
        for (std::int64_t x = 0; x < width; ++x, out += 3) pixel(in, x, out);
    }
    *pixels = rgb;
    return 1;
}

// Palette indices of 1, 4 or 8 bits, the leftmost pixel in the high bits of its byte.
int ConvertIndexed(const std::uint8_t* block, std::int64_t width, std::int64_t height,
                   std::int64_t stride, bool topDown, int bits, const tagRGBQuad* palette,
                   std::uint8_t** pixels) {
    const int perByte = 8 / bits;
    const unsigned valueMask = (1u << bits) - 1;
    return ConvertRows(block, width, height, stride, topDown, bits, pixels,
                       [&](const std::uint8_t* in, std::int64_t x, std::uint8_t* out) {
                           const std::uint8_t byte = in[x / perByte];
                           const auto shift = static_cast<int>(8 - bits - (x % perByte) * bits);
                           PutEntry(out, palette[byte >> shift & valueMask]);
                       });
}

int ConvertMasked(const std::uint8_t* block, std::int64_t width, std::int64_t height,
                  std::int64_t stride, bool topDown, int bits, const BitFields& fields,
                  std::uint8_t** pixels) {
    const std::int64_t pixelBytes = bits / 8;
    return ConvertRows(block, width, height, stride, topDown, bits, pixels,
                       [&](const std::uint8_t* in, std::int64_t x, std::uint8_t* out) {
                           const std::uint8_t* p = in + x * pixelBytes;
                           const std::uint32_t value = bits == 16 ? le::U16(p) : le::U32(p);
                           out[0] = fields.red(value);
                           out[1] = fields.green(value);
                           out[2] = fields.blue(value);
                       });
}

int ConvertBgr(const std::uint8_t* block, std::int64_t width, std::int64_t height,
               std::int64_t stride, bool topDown, std::uint8_t** pixels) {
    return ConvertRows(block, width, height, stride, topDown, 24, pixels,
                       [](const std::uint8_t* in, std::int64_t x, std::uint8_t* out) {
                           const std::uint8_t* p = in + x * 3;
                           out[0] = p[2];
                           out[1] = p[1];
                           out[2] = p[0];
                       });
}

// The run-length codes of 8 and 4 bits, read from data[at] to data[size]. Rows are bottom-up.
// Pixels that no code reaches (after an end of line, an end of bitmap or a delta) take palette
// entry 0; pixels placed beyond a row's end or above the top row lie outside the picture and are
// dropped. The codes end with the end-of-bitmap escape, or once a row above the top is reached;
// data that ends before either is refused.
int DecodeRunLength(const std::uint8_t* data, std::int64_t at, std::int64_t size,
                    std::int64_t width, std::int64_t height, int bits, const tagRGBQuad* palette,
                    std::uint8_t** pixels) {
    const std::size_t bytes = DecodedImageBytes(width, height, 3);
    if (bytes == 0) return 0;
    std::uint8_t* const rgb = AllocateRgb(bytes);
    if (rgb == nullptr) return 0;
    for (std::size_t i = 0; i < bytes; i += 3) PutEntry(rgb + i, palette[0]);

    std::int64_t x = 0;
    std::int64_t y = 0;  // stored row, 0 at the bottom
    const auto put = [&](unsigned index) {
        if (x < width) PutEntry(rgb + ((height - 1 - y) * width + x) * 3, palette[index]);
        ++x;
    };
    // The index of pixel k of a run or a literal: a byte each, or nibbles high first.
    const auto indexOf = [bits](std::uint8_t byte, std::int64_t k) {
        return bits == 8 ? unsigned{byte} : (k % 2 == 0 ? byte >> 4 : byte & 0x0Fu);
    };
    while (y < height) {
        if (at + 2 > size) {
            std::free(rgb);
            std::puts("BMP file is truncated.");
            return 0;
        }
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (count > 0) {
            for (std::int64_t k = 0; k < count; ++k) put(indexOf(code, k));
        } else if (code == kEndOfLine) {
            x = 0;
            ++y;
        } else if (code == kEndOfBitmap) {
            break;
        } else if (code == kDelta) {
            if (at + 2 > size) continue;  // refused at the top of the loop
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            // A literal of code pixels, padded to a whole 16-bit word.
            const std::int64_t literal = bits == 8 ? code : (code + 1) / 2;
            if (at + literal > size) {
                at = size;
                continue;
            }
            for (std::int64_t k = 0; k < code; ++k) put(indexOf(data[at + k * bits / 8], k));
            at += literal + literal % 2;
        }
    }
    *pixels = rgb;
    return 1;
}

}  // namespace

int bmp_convert8(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                 std::uint8_t** pixels, std::int32_t stride, const tagRGBQuad* palette) {
    VYR_ASSERT(block != nullptr && pixels != nullptr && palette != nullptr);
    return ConvertIndexed(block, width, height, stride, false, 8, palette, pixels);
}

int bmp_convert24(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                  std::uint8_t** pixels, std::int32_t stride) {
    VYR_ASSERT(block != nullptr && pixels != nullptr);
    return ConvertBgr(block, width, height, stride, false, pixels);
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
    if (size < kInfoSizeAt + 4) {
        std::puts("BMP file is truncated.");
        return 0;
    }
    const std::int64_t infoSize = le::U32(data + kInfoSizeAt);
    const bool core = infoSize == kCoreHeaderSize;
    if (!core && infoSize < kInfoHeaderSize) {
        std::puts("BMP info header is not supported.");
        return 0;
    }
    if (size < kFileHeaderSize + (core ? kCoreHeaderSize : kInfoHeaderSize)) {
        std::puts("BMP file is truncated.");
        return 0;
    }
    // A negative height in an info header: rows stored top-down.
    const std::int64_t w = core ? le::U16(data + kCoreWidthAt) : le::I32(data + kWidthAt);
    const std::int64_t storedHeight =
        core ? le::U16(data + kCoreHeightAt) : le::I32(data + kHeightAt);
    const bool topDown = storedHeight < 0;
    const std::int64_t h = topDown ? -storedHeight : storedHeight;
    const int bits = le::U16(data + (core ? kCoreBitsAt : kBitsAt));
    const auto compression = static_cast<Compression>(core ? 0 : le::U32(data + kCompressionAt));

    switch (bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default:
            if (bits < 8) {
                std::printf("File is not 8 or 24 bits per pixel");
            } else {
                std::puts("BMP bit depth is not supported.");
            }
            return 0;
    }
    bool knownCoding = false;
    switch (compression) {
        case Compression::None: knownCoding = true; break;
        case Compression::RunLength8: knownCoding = bits == 8; break;
        case Compression::RunLength4: knownCoding = bits == 4; break;
        case Compression::BitFields:
        case Compression::AlphaBitFields: knownCoding = bits == 16 || bits == 32; break;
    }
    if (!knownCoding) {
        std::puts("Compressed BMP files are not supported.");
        return 0;
    }
    const bool runLength =
        compression == Compression::RunLength8 || compression == Compression::RunLength4;
    if (DecodedImageBytes(w, h, 3) == 0) {
        std::puts("BMP image size is out of range.");
        return 0;
    }
    if (runLength && topDown) {
        // The codes' deltas move up the picture: their rows are bottom-up by definition.
        std::puts("Run-length BMP rows cannot be top-down.");
        return 0;
    }

    // The palette follows the info header, whatever its size, with as many entries as the header
    // says (0 meaning all); core headers store 2^bits entries of three bytes. Indices past the
    // stored entries give black.
    tagRGBQuad palette[kPaletteEntries] = {};
    if (bits <= 8) {
        const std::int64_t all = std::int64_t{1} << bits;
        const std::int64_t used = core ? 0 : le::U32(data + kColoursUsedAt);
        const std::int64_t entries = used == 0 || used > all ? all : used;
        const std::int64_t entryBytes = core ? 3 : static_cast<std::int64_t>(sizeof(tagRGBQuad));
        const std::int64_t paletteAt = kInfoHeaderAt + infoSize;
        if (paletteAt + entries * entryBytes > size) {
            std::puts("BMP file is truncated.");
            return 0;
        }
        for (std::int64_t i = 0; i < entries; ++i) {
            std::memcpy(&palette[i], data + paletteAt + i * entryBytes,
                        static_cast<std::size_t>(entryBytes));
        }
    }
    // Plain 16 and 32 bits have fixed masks: 5-5-5, and a byte each above a free one.
    BitFields fields{Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    if (bits == 32) fields = {Channel(0x00FF0000), Channel(0x0000FF00), Channel(0x000000FF)};
    if (compression == Compression::BitFields || compression == Compression::AlphaBitFields) {
        if (size < kMasksEnd) {
            std::puts("BMP file is truncated.");
            return 0;
        }
        fields = {Channel(le::U32(data + kMasksAt)), Channel(le::U32(data + kMasksAt + 4)),
                  Channel(le::U32(data + kMasksAt + 8))};
    }

    const std::int64_t blockAt = le::U32(data + kPixelOffsetAt);
    const std::int64_t stride = Stride(w, bits);
    if (runLength ? blockAt >= size : blockAt + stride * h > size) {
        std::puts("BMP file is truncated.");
        return 0;
    }
    const std::uint8_t* block = data + blockAt;
    int result = 0;
    if (runLength) {
        result = DecodeRunLength(data, blockAt, size, w, h, bits, palette, pixels);
    } else if (bits <= 8) {
        result = ConvertIndexed(block, w, h, stride, topDown, bits, palette, pixels);
    } else if (bits == 24) {
        result = ConvertBgr(block, w, h, stride, topDown, pixels);
    } else {
        result = ConvertMasked(block, w, h, stride, topDown, bits, fields, pixels);
    }
    if (result == 0) return 0;
    *width = static_cast<std::int32_t>(w);
    *height = static_cast<std::int32_t>(h);
    *components = 3;
    return 1;
}

}  // namespace vyr
