// Writes the fuzz seeds: small valid inputs that reach every branch a format has (each PNG colour
// type and depth, each JPEG coding, each BMP and TGA depth, coding and row order, each PCD field
// kind, each KWB record type on both sides of its version gates, every kind of record). The
// fuzzer grows its corpus from these.
//
//     fuzz_seeds <folder>      writes <folder>/<target>/<name> for every target below

#include <png.h>

// libjpeg's header needs the definitions of stdio first.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// ---- Output -------------------------------------------------------------------------------------

fs::path g_Root;
bool g_Ok = true;

void Save(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = g_Root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s/%s: cannot be written\n", target.c_str(), name.c_str());
        g_Ok = false;
    }
}

void Save(const std::string& target, const std::string& name, std::string_view text) {
    Save(target, name, Bytes(text.begin(), text.end()));
}

// Little-endian values in stored order; the calls chain on the derived stream.
template <class Self>
class StreamOf {
public:
    template <class T>
    Self& Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof value);
        std::memcpy(m_Bytes.data() + at, &value, sizeof value);
        return Me();
    }
    Self& U8(uint8_t v) { return Put(v); }
    Self& U16(uint16_t v) { return Put(v); }
    Self& I16(int16_t v) { return Put(v); }
    Self& U32(uint32_t v) { return Put(v); }
    Self& I32(int32_t v) { return Put(v); }
    Self& I64(int64_t v) { return Put(v); }
    Self& F32(float v) { return Put(v); }
    Self& F64(double v) { return Put(v); }
    Self& Raw(std::string_view text) {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Me();
    }
    Self& Fill(size_t count, uint8_t byte) {
        m_Bytes.insert(m_Bytes.end(), count, byte);
        return Me();
    }
    Self& Append(const Bytes& bytes) {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return Me();
    }
    size_t Size() const { return m_Bytes.size(); }
    const Bytes& Get() const { return m_Bytes; }

private:
    Self& Me() { return static_cast<Self&>(*this); }

    Bytes m_Bytes;
};

class Stream : public StreamOf<Stream> {};

// A sample value for byte i of an image: every byte differs from its neighbours.
uint8_t Sample(size_t i) {
    return static_cast<uint8_t>(i * 37 + 11);
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngSpec {
    const char* name;
    int width;
    int height;
    int depth;
    int colorType;
    bool transparency;
    bool interlaced;
};

void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp /*png*/) {}

Bytes EncodePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Rows of this image, whatever its depth: channels x depth bits a pixel, rounded up.
    int channels = 1;
    switch (spec.colorType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
        case PNG_COLOR_TYPE_RGB: channels = 3; break;
        case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
        default: break;
    }
    const size_t rowBytes = (static_cast<size_t>(spec.width) * channels * spec.depth + 7) / 8;
    std::vector<Bytes> rows(static_cast<size_t>(spec.height), Bytes(rowBytes));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rowBytes; ++x) rows[y][x] = Sample(y * rowBytes + x);
    }
    // Palette images get a full palette of 2^depth entries, so that every index is in it.
    // Everything with a destructor exists before libpng may jump back here.
    std::vector<png_bytep> pointers(rows.size());
    for (size_t y = 0; y < rows.size(); ++y) pointers[y] = rows[y].data();
    png_color palette[256];
    png_byte alphas[256];
    png_color_16 key{};
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "%s: libpng could not write it\n", spec.name);
        g_Ok = false;
        return {};
    }
    png_set_write_fn(png, &out, WriteToBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.depth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 << spec.depth;
        for (int i = 0; i < entries; ++i) {
            palette[i] = {Sample(3 * i), Sample(3 * i + 1), Sample(3 * i + 2)};
            alphas[i] = static_cast<png_byte>(255 - i);
        }
        png_set_PLTE(png, info, palette, entries);
        if (spec.transparency) png_set_tRNS(png, info, alphas, entries / 2 + 1, nullptr);
    } else if (spec.transparency) {
        key.gray = 1;
        key.red = 2;
        key.green = 3;
        key.blue = 4;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WritePngSeeds() {
    const PngSpec specs[] = {
        {"gray1.png", 9, 3, 1, PNG_COLOR_TYPE_GRAY, false, false},
        {"gray2.png", 5, 3, 2, PNG_COLOR_TYPE_GRAY, false, false},
        {"gray4-trns.png", 3, 2, 4, PNG_COLOR_TYPE_GRAY, true, false},
        {"gray8.png", 4, 4, 8, PNG_COLOR_TYPE_GRAY, false, true},
        {"gray16.png", 3, 2, 16, PNG_COLOR_TYPE_GRAY, false, false},
        {"gray-alpha8.png", 3, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, false},
        {"gray-alpha16.png", 2, 2, 16, PNG_COLOR_TYPE_GRAY_ALPHA, false, false},
        {"rgb8-interlaced.png", 9, 9, 8, PNG_COLOR_TYPE_RGB, false, true},
        {"rgb16-trns.png", 3, 2, 16, PNG_COLOR_TYPE_RGB, true, false},
        {"rgba8.png", 3, 3, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, false},
        {"rgba16.png", 2, 2, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, false},
        {"palette1.png", 10, 2, 1, PNG_COLOR_TYPE_PALETTE, false, false},
        {"palette4-trns.png", 5, 3, 4, PNG_COLOR_TYPE_PALETTE, true, false},
        {"palette8-trns.png", 4, 2, 8, PNG_COLOR_TYPE_PALETTE, true, true},
    };
    for (const PngSpec& spec : specs) Save("image_png", spec.name, EncodePng(spec));
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegSpec {
    const char* name;
    int width;
    int height;
    J_COLOR_SPACE space;
    int components;
    bool progressive;
    bool arithmetic;
    int restartRows;
    bool fullChroma;  // 4:4:4 instead of the default 4:2:0
};

Bytes EncodeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's own type
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(spec.width);
    cinfo.image_height = static_cast<JDIMENSION>(spec.height);
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = spec.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = spec.restartRows;
    if (spec.fullChroma) {
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(spec.width) * spec.components;
    Bytes row(rowBytes);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t x = 0; x < rowBytes; ++x) row[x] = Sample(cinfo.next_scanline * rowBytes + x);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);  // NOLINT: jpeg_mem_dest hands over a malloc'ed buffer
    return out;
}

void WriteJpegSeeds() {
    const JpegSpec specs[] = {
        {"gray.jpg", 8, 8, JCS_GRAYSCALE, 1, false, false, 0, false},
        {"rgb420.jpg", 17, 9, JCS_RGB, 3, false, false, 0, false},
        {"rgb444-restart.jpg", 16, 16, JCS_RGB, 3, false, false, 1, true},
        {"rgb-progressive.jpg", 12, 12, JCS_RGB, 3, true, false, 0, false},
        {"rgb-arithmetic.jpg", 8, 8, JCS_RGB, 3, false, true, 0, true},
        {"cmyk.jpg", 8, 8, JCS_CMYK, 4, false, false, 0, true},
    };
    for (const JpegSpec& spec : specs) Save("image_jpeg", spec.name, EncodeJpeg(spec));
    // A file cut after its header and a few bytes of its scan: decoded with the missing rows
    // filled.
    Bytes cut = EncodeJpeg(specs[1]);
    cut.resize(cut.size() - 40);
    Save("image_jpeg", "rgb420-cut.jpg", cut);
}

// ---- BMP and TGA --------------------------------------------------------------------------------

struct BmpSeed {
    int32_t width;
    int32_t height;  // negative: rows top-down
    uint16_t bits;
    uint32_t compression = 0;  // 1 and 2 run-length, 3 bit fields, 6 with alpha
    bool core = false;         // the 12-byte header of 16-bit sides and three-byte palette entries
};

// The run-length codes of 8 or 4 bits for a picture of the given size: rows of runs, rows of
// literals and rows that a delta or an early end of line leaves short, then the end of bitmap.
Bytes RunLengthCodes(int32_t width, int32_t height, uint16_t bits) {
    Stream s;
    const auto literal = [&](int32_t count, size_t seed) {
        const int32_t bytes = bits == 8 ? count : (count + 1) / 2;
        s.U8(0).U8(static_cast<uint8_t>(count));
        for (int32_t i = 0; i < bytes; ++i) s.U8(Sample(seed + static_cast<size_t>(i)));
        if (bytes % 2 != 0) s.U8(0);
    };
    for (int32_t y = 0; y < height; ++y) {
        switch (y % 3) {
            case 0:
                for (int32_t x = 0; x < width; x += 5) {
                    s.U8(static_cast<uint8_t>(std::min(5, width - x)))
                        .U8(Sample(static_cast<size_t>(y) + static_cast<size_t>(x)));
                }
                break;
            case 1:
                if (width >= 3) literal(width, static_cast<size_t>(y));
                break;
            default:
                s.U8(0).U8(2).U8(1).U8(0);  // one pixel right
                if (width >= 4) literal(width - 2, static_cast<size_t>(y));
                break;
        }
        s.U8(0).U8(0);  // end of line
    }
    s.U8(0).U8(1);
    return s.Get();
}

Bytes Bmp(const BmpSeed& spec) {
    const bool indexed = spec.bits <= 8;
    const bool runLength = spec.compression == 1 || spec.compression == 2;
    const uint32_t headerBytes = spec.core ? 12 : 40;
    const uint32_t entryBytes = spec.core ? 3 : 4;
    const uint32_t paletteBytes = indexed ? entryBytes << spec.bits : 0;
    const uint32_t maskBytes = spec.compression == 3 ? 12 : (spec.compression == 6 ? 16 : 0);
    const uint32_t rows = static_cast<uint32_t>(spec.height < 0 ? -spec.height : spec.height);
    const auto stride = static_cast<uint32_t>((spec.width * spec.bits + 31) / 32 * 4);
    const Bytes codes = runLength ? RunLengthCodes(spec.width, spec.height, spec.bits) : Bytes();
    const uint32_t offset = 14 + headerBytes + maskBytes + paletteBytes;
    const uint32_t imageBytes = runLength ? static_cast<uint32_t>(codes.size()) : stride * rows;
    Stream s;
    s.Raw("BM").U32(offset + imageBytes).U16(0).U16(0).U32(offset);
    if (spec.core) {
        s.U32(12).U16(static_cast<uint16_t>(spec.width)).U16(static_cast<uint16_t>(spec.height));
        s.U16(1).U16(spec.bits);
    } else {
        s.U32(40).I32(spec.width).I32(spec.height).U16(1).U16(spec.bits).U32(spec.compression);
        s.U32(imageBytes).I32(2835).I32(2835).U32(indexed ? 1u << spec.bits : 0).U32(0);
    }
    if (spec.bits == 16 && maskBytes != 0) {
        s.U32(0xF800).U32(0x07E0).U32(0x001F);  // 5-6-5
    } else if (maskBytes != 0) {
        s.U32(0x3FF00000).U32(0x000FFC00).U32(0x000003FF);  // 10-10-10
    }
    if (maskBytes == 16) s.U32(0xC0000000);
    for (uint32_t i = 0; i < paletteBytes; ++i) s.U8(Sample(i));
    if (runLength) return s.Append(codes).Get();
    for (uint32_t i = 0; i < imageBytes; ++i) s.U8(Sample(i + 7));
    return s.Get();
}

void WriteBmpSeeds() {
    Save("image_bmp", "rgb24-3x2.bmp", Bmp({3, 2, 24}));
    Save("image_bmp", "rgb24-1x1.bmp", Bmp({1, 1, 24}));
    Save("image_bmp", "rgb24-topdown-3x2.bmp", Bmp({3, -2, 24}));
    Save("image_bmp", "palette8-5x2.bmp", Bmp({5, 2, 8}));
    Save("image_bmp", "palette8-topdown-5x2.bmp", Bmp({5, -2, 8}));
    Save("image_bmp", "palette4-3x2.bmp", Bmp({3, 2, 4}));
    Save("image_bmp", "palette1-9x2.bmp", Bmp({9, 2, 1}));
    Save("image_bmp", "rle8-7x4.bmp", Bmp({7, 4, 8, 1}));
    Save("image_bmp", "rle4-7x4.bmp", Bmp({7, 4, 4, 2}));
    Save("image_bmp", "rgb16-555-3x2.bmp", Bmp({3, 2, 16}));
    Save("image_bmp", "rgb16-565-3x2.bmp", Bmp({3, 2, 16, 3}));
    Save("image_bmp", "rgb32-2x1.bmp", Bmp({2, 1, 32}));
    Save("image_bmp", "rgb32-fields-2x2.bmp", Bmp({2, 2, 32, 3}));
    Save("image_bmp", "rgba32-fields-2x2.bmp", Bmp({2, 2, 32, 6}));
    Save("image_bmp", "core-palette8-3x2.bmp", Bmp({3, 2, 8, 0, true}));
    Save("image_bmp", "core-rgb24-3x2.bmp", Bmp({3, 2, 24, 0, true}));
    // A depth that is refused.
    Save("image_bmp", "palette2-2x2.bmp", Bmp({2, 2, 2}));
}

struct TgaSeed {
    int16_t width;
    int16_t height;
    uint8_t bits;
    uint8_t type;              // 1 colour-mapped, 2 true colour, 3 grey; + 8 run-length
    uint8_t mapEntryBits = 0;  // with a colour map of four entries
    uint8_t descriptor = 0;    // 0x10 right to left, 0x20 top row first; alpha bits below
};

// Pixels in packets: runs of three and raw packets of two in turn, running on across rows.
Bytes RunLengthPixels(size_t count, size_t pixelBytes) {
    Stream s;
    size_t at = 0;
    for (size_t k = 0; k < count; ++at) {
        const size_t n = std::min<size_t>(at % 2 == 0 ? 3 : 2, count - k);
        const bool run = at % 2 == 0;
        s.U8(static_cast<uint8_t>((run ? 0x80 : 0) | (n - 1)));
        for (size_t i = 0; i < (run ? 1 : n) * pixelBytes; ++i) s.U8(Sample(k * pixelBytes + i));
        k += n;
    }
    return s.Get();
}

Bytes Tga(const TgaSeed& spec) {
    constexpr uint16_t kMapEntries = 4;
    const bool mapped = spec.mapEntryBits != 0;
    const size_t pixelBytes = (spec.bits + 7u) / 8u;
    const size_t count = static_cast<size_t>(spec.width) * static_cast<size_t>(spec.height);
    Stream s;
    s.U8(0).U8(mapped ? 1 : 0).U8(spec.type);
    s.U16(0).U16(mapped ? kMapEntries : 0).U8(spec.mapEntryBits);
    s.I16(0).I16(0).I16(spec.width).I16(spec.height).U8(spec.bits).U8(spec.descriptor);
    const size_t mapBytes = mapped ? kMapEntries * ((spec.mapEntryBits + 7u) / 8u) : 0;
    for (size_t i = 0; i < mapBytes; ++i) s.U8(Sample(i + 3));
    if (spec.type >= 8) return s.Append(RunLengthPixels(count, pixelBytes)).Get();
    for (size_t i = 0; i < count * pixelBytes; ++i) {
        // Indices stay within the map, so that most pixels look an entry up.
        s.U8(spec.type == 1 ? static_cast<uint8_t>(i % 5) : Sample(i));
    }
    return s.Get();
}

void WriteTgaSeeds() {
    Save("image_tga", "gray8-3x2.tga", Tga({3, 2, 8, 3}));
    Save("image_tga", "gray-alpha16-2x2.tga", Tga({2, 2, 16, 3, 0, 8}));
    Save("image_tga", "rgb24-3x2.tga", Tga({3, 2, 24, 2}));
    Save("image_tga", "rgba32-2x3.tga", Tga({2, 3, 32, 2, 0, 8}));
    Save("image_tga", "rgb24-topdown-3x2.tga", Tga({3, 2, 24, 2, 0, 0x20}));
    Save("image_tga", "rgb24-right-to-left-3x2.tga", Tga({3, 2, 24, 2, 0, 0x10}));
    Save("image_tga", "rgb15-3x2.tga", Tga({3, 2, 15, 2}));
    Save("image_tga", "rgb16-3x2.tga", Tga({3, 2, 16, 2, 0, 1}));
    Save("image_tga", "rgb24-skipped-map-2x2.tga", Tga({2, 2, 24, 2, 24}));
    Save("image_tga", "mapped24-3x2.tga", Tga({3, 2, 8, 1, 24}));
    Save("image_tga", "mapped32-3x2.tga", Tga({3, 2, 8, 1, 32}));
    Save("image_tga", "mapped16-index16-3x2.tga", Tga({3, 2, 16, 1, 16}));
    Save("image_tga", "rle-mapped24-5x3.tga", Tga({5, 3, 8, 9, 24}));
    Save("image_tga", "rle-rgb24-5x3.tga", Tga({5, 3, 24, 10}));
    Save("image_tga", "rle-rgba32-topdown-4x3.tga", Tga({4, 3, 32, 10, 0, 0x28}));
    Save("image_tga", "rle-rgb16-5x3.tga", Tga({5, 3, 16, 10}));
    Save("image_tga", "rle-gray8-5x3.tga", Tga({5, 3, 8, 11}));
}

// ---- PCD ----------------------------------------------------------------------------------------

void WritePcdSeeds() {
    Save("pcd", "rgb-float.pcd",
         "# .PCD v0.7 - Point Cloud Data file format\n"
         "VERSION 0.7\nFIELDS x y z rgb\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
         "WIDTH 3\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 3\nDATA ascii\n"
         "1 2 3 1.17952561e-38\n-0.5 0.25 1e3 4.2108e+06\n0.1 -7 .5 2.3418052e-38\n");
    Save("pcd", "rgba-integer.pcd",
         "VERSION .7\nFIELDS x y z rgba\nSIZE 4 4 4 4\nTYPE F F F U\nCOUNT 1 1 1 1\n"
         "WIDTH 2\nHEIGHT 1\nPOINTS 2\nDATA ascii\n1.5 2.5 3.5 4278190335\n0 0 0 16711680\n");
    Save("pcd", "intensity.pcd",
         "VERSION .7\nFIELDS x y z intensity\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
         "WIDTH 3\nHEIGHT 1\nPOINTS 3\nDATA ascii\n0 0 0 0.5\n1 1 1 7.0\n2 2 2 -1\n");
    Save("pcd", "normals-rgb.pcd",
         "VERSION .7\nFIELDS x y z rgb normal_x normal_y normal_z curvature\n"
         "SIZE 4 4 4 4 4 4 4 4\nTYPE F F F F F F F F\nCOUNT 1 1 1 1 1 1 1 1\n"
         "WIDTH 2\nHEIGHT 1\nPOINTS 2\nDATA ascii\n"
         "1 2 3 1.1e-38 0 0 1 0.01\n4 5 6 1.2e-38 0 1 0 0.02\n");
    // Fields in another order, one of them wider than one column.
    Save("pcd", "reordered-count.pcd",
         "VERSION .7\nFIELDS label rgb z y x\nSIZE 4 4 4 4 4\nTYPE U F F F F\nCOUNT 2 1 1 1 1\n"
         "WIDTH 2\nHEIGHT 1\nPOINTS 2\nDATA ascii\n7 8 1.1e-38 3 2 1\n9 9 1.3e-38 6 5 4\n");
    Save("pcd", "xyz-crlf.pcd",
         "VERSION .7\r\nFIELDS x y z\r\nSIZE 4 4 4\r\nTYPE F F F\r\nCOUNT 1 1 1\r\n"
         "WIDTH 4\r\nHEIGHT 1\r\nPOINTS 4\r\nDATA ascii\r\n"
         "1 2 3\r\n\r\n4e-2 -5 6\r\nnan 1 2\r\n7 8 9 10 11\r\n");
    // A body shorter than POINTS, and one the reader does not read.
    Save("pcd", "short-body.pcd",
         "FIELDS x y z\nWIDTH 5\nHEIGHT 1\nPOINTS 5\nDATA ascii\n1 2 3\n4 5 6\n");
    static constexpr char kBinary[] =
        "FIELDS x y z\nWIDTH 1\nHEIGHT 1\nPOINTS 1\nDATA binary\n"
        "\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\x40\x40";
    Save("pcd", "binary.pcd", std::string_view(kBinary, sizeof kBinary - 1));
}

// ---- KWB design records -------------------------------------------------------------------------

// Token lists as the KWB reader counts them.
class Design : public StreamOf<Design> {
public:
    Design& Record(uint32_t type) {
        U32(1).U32(type);
        return *this;
    }
    Design& Head(uint32_t id, uint32_t size) {
        U32(id).U32(size);
        return *this;
    }
    Design& End() { return Head(0, 0); }
    Design& Str(std::string_view text) {
        U32(static_cast<uint32_t>(text.size())).Raw(text);
        return *this;
    }
    Design& Tok32(uint32_t id, uint32_t value) {
        Head(id, 4).U32(value);
        return *this;
    }
    Design& TokStr(uint32_t id, std::string_view text) {
        Head(id, static_cast<uint32_t>(text.size())).Str(text);
        return *this;
    }
    Design& TokLongStr(uint32_t id, std::string_view text) {
        Head(id, static_cast<uint32_t>(4 + text.size())).Str(text);
        return *this;
    }
    Design& Entity() {
        TokStr(1, "wall").Tok32(2, 1).TokStr(3, "a").Tok32(4, 2).TokStr(5, "b");
        Tok32(6, 3).Tok32(7, 4).Tok32(8, 5);
        Head(9, 3).Fill(3, 0xAB);
        TokLongStr(10, "layer").TokLongStr(11, "").TokLongStr(12, "c").TokLongStr(13, "d");
        Tok32(14, 6).TokLongStr(15, "e");
        return End();
    }
    Design& SolidEntity() {
        TokStr(1, "solid").Tok32(2, 3);
        Head(3, 4).U32(2);
        Head(5, 4 + 16).U32(2).F64(1.0).F64(2.0);
        Head(4, 4).U32(9);
        Head(6, 4).U32(0);
        Head(6, 4 + 8).U32(1).F64(3.0);
        Head(99, 2).Fill(2, 0xCD);
        Head(4, 4).U32(1);
        Head(7, 4 + 8).U32(1).U32(10).U32(11);
        Head(8, 0).Entity();
        Head(10, 4 + 8).U32(2).U32(20).U32(21);
        Head(11, 3).Fill(3, 0xEF);
        return End();
    }
    Design& TouringAnchor(uint32_t format, float a, float b, float c, float d) {
        const bool hasD = format > 157;
        // b, c, a, the position; the name's length alone; two words, n and n bytes; d.
        Head(2, static_cast<uint32_t>(24 + 4 + 12 + 2 + (hasD ? 4 : 0)));
        F32(b).F32(c).F32(a).F32(1.0f).F32(2.0f).F32(3.0f).Str("stop").U32(7).U32(8);
        U32(2).Fill(2, 0x11);
        if (hasD) F32(d);
        return *this;
    }
};

// One stream of every record type, in the order a writer of that format version stores them.
Bytes DesignStream(uint32_t format) {
    Design s;
    s.Record(2).U32(format);
    s.Record(2010).Tok32(1, 1).Tok32(2, 5).Tok32(3, 0).Tok32(4, 1234).End();
    s.Record(2001);
    for (uint32_t id = 1; id <= 14; ++id) s.TokStr(id, id % 3 == 0 ? "" : "project");
    for (uint32_t id = 15; id <= 29; ++id) s.Tok32(id, id * 11);
    s.End();
    s.Record(2002);
    for (uint32_t id = 1; id <= 8; ++id) s.Tok32(id, id);
    s.End();
    s.Record(1004).Head(1, 0).Entity().Tok32(2, 77).Head(3, 20).U32(1).U32(2).U32(3).U32(4).U32(5);
    s.End();
    s.Record(1005).Head(1, 4 + 12).U32(3).U32(1).U32(2).U32(3).Tok32(2, 4).Tok32(3, 5).Tok32(4, 6);
    s.End();
    s.Record(1006).Tok32(1, 2);
    for (int i = 0; i < 2; ++i) {
        s.Head(2, 24 + 6).U32(2).U32(3).U32(1).F32(0.5f).F32(1.5f).F32(2.5f).Str("anchor");
    }
    s.End();
    // Newer formats hold a solid entity here; older ones skip the token by its size.
    if (format > 159) {
        s.Record(1007).Head(1, 0).SolidEntity().End();
    } else {
        s.Record(1007).Head(1, 6).Fill(6, 0x5A).End();
    }
    s.Record(1008);
    for (uint32_t i = 0; i < 7; ++i) s.U32(i);
    if (format > 163) s.Str("name1008");
    s.Record(1009).U32(2).U32(40).U32(41);
    if (format > 163) s.Str("name1009");
    s.Record(1010).Head(1, 0).Entity().Head(2, 20).U32(1).U32(2).U32(3).U32(4).U32(5).End();
    s.Record(1011).U32(0).F32(10.0f).F32(20.0f).F32(1.7f).F32(0.1f).F32(2.0f).F32(-0.3f);
    s.U32(1).U32(2).U32(3).U32(4);
    s.Record(1012).U32(8).U32(9);
    for (const uint32_t type : {1013u, 1014u}) {
        s.Record(type).Head(1, 24).F64(0.0).F64(1.0).F64(2.0);
        s.Head(2, 24).F64(3.0).F64(4.0).F64(5.0).Tok32(3, 6).Head(4, 0).SolidEntity().End();
    }
    s.Record(1018).Head(1, 0).SolidEntity().End();
    s.Record(1019).Head(1, 0).Entity().End();
    s.Record(1020).TokStr(1, "plan").TokStr(2, "").End();
    s.Record(1022).Tok32(1, 1).Tok32(2, 2).Tok32(3, 3).Tok32(4, 4).Head(5, 0).Entity().End();
    s.Record(1024).Head(1, 4 + 48).U32(2);
    for (int i = 0; i < 6; ++i) s.F64(i * 0.5);
    s.Tok32(2, 1).Tok32(3, 2).Head(4, 1).U8(1).Head(5, 0).SolidEntity().End();
    // The tour ends the stream: the record after it is never read.
    s.Record(2003).Tok32(1, 3);
    s.TouringAnchor(format, 0.1f, 0.2f, 0.3f, 9.0f);
    s.TouringAnchor(format, 1.1f, 1.2f, 1.3f, 2.5f);
    s.TouringAnchor(format, 2.1f, 2.2f, 2.3f, 4.0f);
    s.End();
    s.Record(2).U32(999);
    return s.Get();
}

void WriteKwbSeeds() {
    // Each side of the gates: trailing d after 157, solid entity after 159, names after 163.
    for (const uint32_t format : {157u, 158u, 159u, 160u, 163u, 164u}) {
        Save("kwb_design", "format" + std::to_string(format) + ".kwbd", DesignStream(format));
    }
    // A stream that ends at once, and one whose second marker is not 1.
    Save("kwb_design", "no-records.kwbd", Design().U32(0).Get());
    Design other;
    other.Record(2).U32(170).U32(5).U32(2010);
    Save("kwb_design", "bad-marker.kwbd", other.Get());
}

// ---- Record lists -------------------------------------------------------------------------------

// The tags of the sample class of the records target.
enum RecordTag : int32_t {
    kCount = 1,
    kVisible = 2,
    kScale = 3,
    kPosition = 4,
    kFlags = 5,
    kName = 6,
    kValues = 7,
    kChild = 8,
    kWide = 200,
};

Bytes RecordList(int depth) {
    Stream s;
    s.I32(kCount).I32(4).I32(-42);
    s.I32(kVisible).I32(1).U8(7);
    s.I32(kScale).I32(4).F32(0.75f);
    s.I32(kPosition).I32(12).F32(1.0f).F32(-2.0f).F32(3.5f);
    s.I32(99).I32(5).Raw("skip!");  // unknown, skipped by its size
    s.I32(kFlags).I32(0).U8(0x81);  // some writers store 0 as the size of a known record
    s.I32(kWide).I32(8).I64(-1234567890123);
    s.I32(kName).I32(2 + 6).U16(6).Raw(std::string_view("jade\0\0", 6));
    s.I32(kValues).I32(4 + 12).U32(3).I32(1).I32(-2).I32(3);
    s.I32(-7).I32(0);  // unknown and empty
    if (depth > 0) {
        const Bytes child = RecordList(depth - 1);
        s.I32(kChild).I32(static_cast<int32_t>(child.size())).Append(child);
        s.I32(kChild).I32(8).I32(0).I32(0);  // an empty child
    }
    s.I32(0).I32(0);
    return s.Get();
}

// Longer than the block a file is read ahead in: a large array read straight through, a large
// skip, and small records across the block's end.
Bytes LargeRecordList() {
    constexpr uint32_t kLength = 9000;
    Stream s;
    s.I32(kValues).I32(4 + 4 * kLength).U32(kLength);
    for (uint32_t i = 0; i < kLength; ++i) s.I32(static_cast<int32_t>(i * 7919));
    s.I32(99).I32(20000).Fill(20000, 0x3C);
    for (int32_t i = 0; i < 1500; ++i) s.I32(kCount).I32(4).I32(i);
    s.I32(kName).I32(2 + 3).U16(3).Raw("end");
    s.I32(0).I32(0);
    return s.Get();
}

void WriteRecordSeeds() {
    Save("records", "large.rec", LargeRecordList());
    Save("records", "nested.rec", RecordList(2));
    Save("records", "flat.rec", RecordList(0));
    Save("records", "empty.rec", Stream().I32(0).I32(0).Get());
    // A list followed by bytes that are not part of it.
    Save("records", "trailing.rec", Stream().Append(RecordList(0)).Raw("tail").Get());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    g_Root = argv[1];
    WritePngSeeds();
    WriteJpegSeeds();
    WriteBmpSeeds();
    WriteTgaSeeds();
    WritePcdSeeds();
    WriteKwbSeeds();
    WriteRecordSeeds();
    return g_Ok ? 0 : 1;
}
