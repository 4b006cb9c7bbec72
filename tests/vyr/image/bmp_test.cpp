#include <gtest/gtest.h>

#include <algorithm>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8 & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

struct BmpSpec {
    std::int32_t width = 2;
    std::int32_t height = 2;
    int bits = 24;
    std::uint32_t infoSize = 40;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    Bytes palette;  // blue, green, red, reserved per entry
    Bytes rows;     // as stored: bottom row first, each padded to 4 bytes
};

// A file with its headers, its palette right after the info header and then the rows. The
// fields of a 40-byte header are written even when infoSize claims less.
Bytes MakeBmp(const BmpSpec& s) {
    const std::size_t paletteAt = 14 + s.infoSize;
    const std::size_t rowsAt = std::max<std::size_t>(paletteAt + s.palette.size(), 54);
    Bytes b(rowsAt, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(rowsAt + s.rows.size()));
    Put32(b, 10, static_cast<std::uint32_t>(rowsAt));
    Put32(b, 14, s.infoSize);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(s.bits));
    Put32(b, 30, s.compression);
    Put32(b, 46, s.coloursUsed);
    std::copy(s.palette.begin(), s.palette.end(), b.begin() + static_cast<long>(paletteAt));
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    return b;
}

BmpSpec Rgb3x2() {
    BmpSpec s;
    s.width = 3;
    // Stride 12: 9 bytes of pixels and 3 of padding. Bottom row first, each pixel blue, green, red.
    s.rows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE,
              11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
    return s;
}

TEST(Bmp, TwentyFourBitRowsComeTopDownInRgb) {
    const auto d = Decode(load_bmp, MakeBmp(Rgb3x2()));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.Pixels(), (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    EXPECT_EQ(d.output, "");
}

TEST(Bmp, EightBitIndicesLookUpThePaletteAfterTheInfoHeader) {
    for (const std::uint32_t infoSize : {40u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        BmpSpec s;
        s.bits = 8;
        s.infoSize = infoSize;
        s.coloursUsed = 2;
        s.palette = {10, 20, 30, 0, 200, 100, 50, 0};
        // Index 7 lies past the two stored entries.
        s.rows = {1, 0, 0xEE, 0xEE, 7, 1, 0xEE, 0xEE};
        const auto d = Decode(load_bmp, MakeBmp(s));
        ASSERT_EQ(d.result, 1);
        EXPECT_EQ(d.components, 3);
        EXPECT_EQ(d.Pixels(), (Bytes{0, 0, 0, 50, 100, 200, 50, 100, 200, 30, 20, 10}));
    }
}

TEST(Bmp, AFullPaletteIsTakenWhenTheCountIsZero) {
    BmpSpec s;
    s.width = 1;
    s.height = 1;
    s.bits = 8;
    s.palette.assign(1024, 0);
    s.palette[255 * 4 + 0] = 1;
    s.palette[255 * 4 + 2] = 3;
    s.rows = {255, 0, 0, 0};
    const auto d = Decode(load_bmp, MakeBmp(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.Pixels(), (Bytes{3, 0, 1}));
}

struct Refusal {
    const char* what;
    BmpSpec spec;
    const char* output;
};

TEST(Bmp, RefusesWhatItCannotDecode) {
    auto with = [](auto change) {
        BmpSpec s = Rgb3x2();
        change(s);
        return s;
    };
    const Refusal refusals[] = {
        {"16 bits", with([](BmpSpec& s) { s.bits = 16; }), ""},
        {"32 bits", with([](BmpSpec& s) { s.bits = 32; }), ""},
        {"4 bits", with([](BmpSpec& s) { s.bits = 4; }), "File is not 8 or 24 bits per pixel"},
        {"run-length", with([](BmpSpec& s) { s.compression = 1; }), "Compressed"},
        {"bit fields", with([](BmpSpec& s) { s.compression = 3; }), "Compressed"},
        {"older header", with([](BmpSpec& s) { s.infoSize = 12; }), "header"},
        {"top-down rows", with([](BmpSpec& s) { s.height = -2; }), "out of range"},
        {"no width", with([](BmpSpec& s) { s.width = 0; }), "out of range"},
        {"wide", with([](BmpSpec& s) { s.width = 16385; }), "out of range"},
        {"many pixels", with([](BmpSpec& s) {
             s.width = 8192;
             s.height = 8193;
         }),
         "out of range"},
        {"rows beyond the data", with([](BmpSpec& s) { s.height = 3; }), "truncated"},
        {"short palette", with([](BmpSpec& s) { s.bits = 8; }), "truncated"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto d = Decode(load_bmp, MakeBmp(r.spec));
        EXPECT_EQ(d.result, 0);
        if (*r.output == '\0') {
            EXPECT_EQ(d.output, "");
        } else {
            EXPECT_NE(d.output.find(r.output), std::string::npos) << d.output;
        }
    }
}

TEST(Bmp, RefusesOtherDataAndTruncatedFiles) {
    EXPECT_EQ(Decode(load_bmp, Bytes{}).output, "size of bmp file is negative.\n");
    Bytes notDib = MakeBmp(Rgb3x2());
    notDib[1] = 'A';
    EXPECT_EQ(Decode(load_bmp, notDib).output, "File is not in DIB format");

    // The pixel offset and the height each point far outside the data.
    Bytes offset = MakeBmp(Rgb3x2());
    Put32(offset, 10, 0xFFFFFFF0u);
    EXPECT_EQ(Decode(load_bmp, offset).result, 0);
    BmpSpec tall = Rgb3x2();
    tall.width = 16384;
    tall.height = 4096;
    EXPECT_EQ(Decode(load_bmp, MakeBmp(tall)).result, 0);

    const Bytes rgb = MakeBmp(Rgb3x2());
    test::DecodeEveryPrefix(load_bmp, rgb, rgb.size());
    BmpSpec pal = Rgb3x2();
    pal.bits = 8;
    pal.coloursUsed = 1;
    pal.palette = {1, 2, 3, 0};
    pal.rows.resize(8);
    const Bytes indexed = MakeBmp(pal);
    test::DecodeEveryPrefix(load_bmp, indexed, indexed.size());
}

TEST(Bmp, ConvertersRefuseRowsShorterThanTheStride) {
    const Bytes block(64, 0);
    const tagRGBQuad palette[256] = {};
    std::uint8_t* pixels = nullptr;
    EXPECT_EQ(bmp_convert24(block.data(), 3, 2, &pixels, 8), 0);
    EXPECT_EQ(bmp_convert8(block.data(), 3, 2, &pixels, 2, palette), 0);
    EXPECT_EQ(bmp_convert24(block.data(), 0, 2, &pixels, 8), 0);
    EXPECT_EQ(pixels, nullptr);
    ASSERT_EQ(bmp_convert8(block.data(), 3, 2, &pixels, 4, palette), 1);
    std::free(pixels);
}

}  // namespace
}  // namespace vyr
