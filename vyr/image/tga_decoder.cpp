// Truevision files: colour-mapped (8 or 16-bit indices into 15, 16, 24 or 32-bit entries),
// true colour (15, 16, 24 or 32 bits) and grey (8 bits, or 16 with alpha), each stored plain or
// run-length coded, in any of the four row and column orders.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/image/little_endian.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// The 18-byte header; the image ID field of IdLength bytes follows it, then the colour map, then
// the pixels.
constexpr std::int64_t kIdLengthAt = 0;
constexpr std::int64_t kColourMapTypeAt = 1;
constexpr std::int64_t kImageTypeAt = 2;
constexpr std::int64_t kMapFirstAt = 3;
constexpr std::int64_t kMapLengthAt = 5;
constexpr std::int64_t kMapEntryBitsAt = 7;
constexpr std::int64_t kWidthAt = 12;
constexpr std::int64_t kHeightAt = 14;
constexpr std::int64_t kBitsAt = 16;
constexpr std::int64_t kDescriptorAt = 17;
constexpr std::int64_t kHeaderSize = 18;

// Image descriptor bits: the first stored pixel of a row is its right end, the first stored row
// is the top. Without them pixels run left to right and rows bottom-up.
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopToBottom = 0x20;

constexpr std::uint8_t kColourMapPresent = 1;
// Added to an image type: the same pixels in run-length packets.
constexpr std::uint8_t kRunLengthBit = 8;
// Packet head: the high bit marks a run of one stored pixel; the low bits hold the count - 1.
constexpr std::uint8_t kRunPacket = 0x80;
constexpr std::uint8_t kPacketCount = 0x7F;
constexpr std::int64_t kMaxPacketPixels = 128;

enum class TgaImageType : std::uint8_t {
    ColourMapped = 1,
    TrueColour = 2,
    Grey = 3,
};

// How one stored pixel becomes the output's components.
enum class StoredPixel {
    Grey,       // 1 byte, kept
    GreyAlpha,  // 2 bytes, kept
    Packed15,   // 16-bit little-endian, 5 bits each of red, green, blue from the top; the top bit
                // (an attribute) is not read
    Bgr,        // 3 bytes, to red, green, blue
    Bgra,       // 4 bytes, to red, green, blue, alpha
    Index8,     // 1 byte into the colour map
    Index16,    // 2 bytes into the colour map
};

std::uint8_t Expand5(unsigned value) {
    return static_cast<std::uint8_t>((value * 255 + 15) / 31);
}

// A colour, or a colour-map entry, into out: 3 bytes for 15, 16 and 24 bits, 4 for 32.
void PutColour(const std::uint8_t* in, int bits, std::uint8_t* out) {
    if (bits <= 16) {
        const unsigned value = le::U16(in);
        out[0] = Expand5(value >> 10 & 0x1F);
        out[1] = Expand5(value >> 5 & 0x1F);
        out[2] = Expand5(value & 0x1F);
        return;
    }
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (bits == 32) out[3] = in[3];
}

int ColourComponents(int bits) {
    switch (bits) {
        case 15:
        case 16:
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

int StoredBytes(int bits) {
    return (bits + 7) / 8;
}

// What a file's pixels are, once the header has been read.
struct PixelForm {
    StoredPixel stored = StoredPixel::Grey;
    int storedBytes = 0;
    int components = 0;  // 0: a form this reader does not know
};

PixelForm FormOf(TgaImageType type, int bits, int mapEntryBits) {
    switch (type) {
        case TgaImageType::ColourMapped:
            if ((bits != 8 && bits != 16) || ColourComponents(mapEntryBits) == 0) return {};
            return {bits == 8 ? StoredPixel::Index8 : StoredPixel::Index16, StoredBytes(bits),
                    ColourComponents(mapEntryBits)};
        case TgaImageType::TrueColour:
            switch (bits) {
                case 15:
                case 16: return {StoredPixel::Packed15, 2, 3};
                case 24: return {StoredPixel::Bgr, 3, 3};
                case 32: return {StoredPixel::Bgra, 4, 4};
                default: return {};
            }
        case TgaImageType::Grey:
            if (bits == 8) return {StoredPixel::Grey, 1, 1};
            if (bits == 16) return {StoredPixel::GreyAlpha, 2, 2};
            return {};
    }
    return {};
}

// Turns stored pixels into output pixels; the colour map is held already converted.
class PixelConverter {
public:
    PixelConverter(const PixelForm& form, std::int64_t mapFirst, std::vector<std::uint8_t> map)
        : m_Form(form), m_MapFirst(mapFirst), m_Map(std::move(map)) {}

    void operator()(const std::uint8_t* in, std::uint8_t* out) const {
        switch (m_Form.stored) {
            case StoredPixel::Grey: out[0] = in[0]; return;
            case StoredPixel::GreyAlpha:
                out[0] = in[0];
                out[1] = in[1];
                return;
            case StoredPixel::Packed15: PutColour(in, 16, out); return;
            case StoredPixel::Bgr: PutColour(in, 24, out); return;
            case StoredPixel::Bgra: PutColour(in, 32, out); return;
            case StoredPixel::Index8: PutEntry(in[0], out); return;
            case StoredPixel::Index16: PutEntry(le::U16(in), out); return;
        }
    }

private:
    // An index outside the stored entries gives black (and transparent).
    void PutEntry(std::int64_t index, std::uint8_t* out) const {
        const auto c = static_cast<std::size_t>(m_Form.components);
        const std::int64_t entry = index - m_MapFirst;
        if (entry < 0 || static_cast<std::size_t>(entry) >= m_Map.size() / c) {
            std::memset(out, 0, c);
        } else {
            std::memcpy(out, m_Map.data() + static_cast<std::size_t>(entry) * c, c);
        }
    }

    PixelForm m_Form;
    std::int64_t m_MapFirst = 0;
    std::vector<std::uint8_t> m_Map;
};

// Where the k-th stored pixel goes in the top-down, left-to-right output.
class PixelPlacer {
public:
    PixelPlacer(std::uint8_t* image, std::int64_t width, std::int64_t height, int components,
                std::uint8_t descriptor)
        : m_Image(image),
          m_Width(width),
          m_Height(height),
          m_Components(components),
          m_TopDown((descriptor & kTopToBottom) != 0),
          m_RightToLeft((descriptor & kRightToLeft) != 0) {}

    std::size_t Bytes() const { return static_cast<std::size_t>(m_Components); }

    std::uint8_t* At(std::int64_t k) const {
        const std::int64_t row = k / m_Width;
        const std::int64_t column = k % m_Width;
        const std::int64_t y = m_TopDown ? row : m_Height - 1 - row;
        const std::int64_t x = m_RightToLeft ? m_Width - 1 - column : column;
        return m_Image + (y * m_Width + x) * m_Components;
    }

private:
    std::uint8_t* m_Image;
    std::int64_t m_Width;
    std::int64_t m_Height;
    int m_Components;
    bool m_TopDown;
    bool m_RightToLeft;
};

// The pixels from data[at] on, plain or in packets. Packets may run on from one row to the next;
// pixels of a packet past the image's end are not read. False when the data ends first.
bool ReadPixels(const std::uint8_t* data, std::int64_t at, std::int64_t size, std::int64_t count,
                bool runLength, int storedBytes, const PixelConverter& convert,
                const PixelPlacer& place) {
    if (!runLength) {
        if (at + count * storedBytes > size) return false;
        for (std::int64_t k = 0; k < count; ++k) convert(data + at + k * storedBytes, place.At(k));
        return true;
    }
    std::int64_t k = 0;
    while (k < count) {
        if (at + 1 > size) return false;
        const std::uint8_t head = data[at++];
        const std::int64_t n = std::min<std::int64_t>((head & kPacketCount) + 1, count - k);
        if ((head & kRunPacket) != 0) {
            if (at + storedBytes > size) return false;
            std::uint8_t* const first = place.At(k);
            convert(data + at, first);
            at += storedBytes;
            for (std::int64_t i = 1; i < n; ++i) std::memcpy(place.At(k + i), first, place.Bytes());
            k += n;
        } else {
            if (at + n * storedBytes > size) return false;
            for (std::int64_t i = 0; i < n; ++i)
                convert(data + at + i * storedBytes, place.At(k + i));
            at += n * storedBytes;
            k += n;
        }
    }
    return true;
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
    const std::uint8_t typeCode = data[kImageTypeAt];
    const bool runLength = (typeCode & kRunLengthBit) != 0;
    const auto type = static_cast<TgaImageType>(typeCode & ~kRunLengthBit);
    const bool hasMap = data[kColourMapTypeAt] == kColourMapPresent;
    const int bits = data[kBitsAt];
    const int mapEntryBits = data[kMapEntryBitsAt];
    const PixelForm form = FormOf(type, bits, mapEntryBits);
    if (form.components == 0 || data[kColourMapTypeAt] > kColourMapPresent ||
        (type == TgaImageType::ColourMapped && !hasMap)) {
        std::puts("TGA image type is not supported.");
        return 0;
    }
    const std::int32_t w = le::I16(data + kWidthAt);
    const std::int32_t h = le::I16(data + kHeightAt);
    const std::size_t bytes = DecodedImageBytes(w, h, form.components);
    if (bytes == 0) {
        std::puts("TGA image size is out of range.");
        return 0;
    }

    // The colour map: stored for colour-mapped images, passed over by the others.
    const std::int64_t mapAt = kHeaderSize + data[kIdLengthAt];
    const std::int64_t mapLength = hasMap ? le::U16(data + kMapLengthAt) : 0;
    const std::int64_t mapEntryBytes = StoredBytes(mapEntryBits);
    const std::int64_t pixelsAt = mapAt + mapLength * mapEntryBytes;
    // Plain pixels take their bytes each; a packet covers at most 128 pixels with its head and
    // one pixel at least.
    const std::int64_t count = std::int64_t{w} * h;
    const std::int64_t leastBytes =
        runLength ? (count + kMaxPacketPixels - 1) / kMaxPacketPixels * (1 + form.storedBytes)
                  : count * form.storedBytes;
    if (pixelsAt + leastBytes > size) {
        std::puts("TGA file is truncated.");
        return 0;
    }
    std::vector<std::uint8_t> map;
    if (type == TgaImageType::ColourMapped) {
        map.resize(static_cast<std::size_t>(mapLength * form.components));
        for (std::int64_t i = 0; i < mapLength; ++i) {
            PutColour(data + mapAt + i * mapEntryBytes, mapEntryBits,
                      map.data() + i * form.components);
        }
    }
    const PixelConverter convert(form, le::U16(data + kMapFirstAt), std::move(map));

    auto* const image = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (image == nullptr) {
        std::puts("Not enough memory to allocate an image buffer");
        return 0;
    }
    const PixelPlacer place(image, w, h, form.components, data[kDescriptorAt]);
    if (!ReadPixels(data, pixelsAt, size, count, runLength, form.storedBytes, convert, place)) {
        std::free(image);
        std::puts("TGA file is truncated.");
        return 0;
    }
    *pixels = image;
    *width = w;
    *height = h;
    *components = form.components;
    return 1;
}

int VYR_LoadTGA(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    return load_tga(data, size, pixels, width, height, components);
}

}  // namespace vyr
