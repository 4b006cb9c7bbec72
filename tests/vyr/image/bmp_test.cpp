/*
 * Builds small BMP files in memory and checks what load_bmp makes of them: the pixels, the size,
 * the printed message and the refusal of damaged data. A BmpSpec describes a file, MakeBmp turns
 * it into bytes, and Decode runs the decoder and captures its output. The table tests hold one
 * spec per stored form or defect, and most defects are a single change to the valid image from
 * Rgb3x2. DecodeEveryPrefix then repeats the decoding on cut files. The last test calls the row
 * converters directly, without any header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

// Writes little-endian, as BMP stores its numbers, over bytes that already exist: the buffer must
// reach at least to at + 1, because nothing here grows it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8 & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// The defaults describe an uncompressed 24-bit image of 2 x 2 pixels, so a test sets only what
// differs. Nothing checks that the fields agree with each other, which is what lets the refusal
// cases describe broken files.
struct BmpSpec {
    std::int32_t width = 2;
    std::int32_t height = 2;
    int bits = 24;
    std::uint32_t infoSize = 40;  // 12: the core header
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    Bytes palette;  // what follows the info header: blue, green, red (, reserved), or bit masks
    Bytes rows;     // as stored, each padded to 4 bytes; or the run-length codes
};

// A file with its headers, its palette right after the info header and then the rows. The
// fields of a 40-byte header are written even when infoSize claims less, but for the core
// header's own.
Bytes MakeBmp(const BmpSpec& s) {
    const std::size_t paletteAt = 14 + s.infoSize;
    // Never below 54, the end of a 14-byte file header and a 40-byte info header. With infoSize 16
    // the palette would start at 30, but the fields below are written up to offset 49 and need the
    // room. With the core header and six palette bytes, the palette ends at 32 and the rows still
    // start at 54, so a decoder has to follow the stored pixel offset.
    const std::size_t rowsAt = std::max<std::size_t>(paletteAt + s.palette.size(), 54);
    Bytes b(rowsAt, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(rowsAt + s.rows.size()));
    Put32(b, 10, static_cast<std::uint32_t>(rowsAt));
    Put32(b, 14, s.infoSize);
    if (s.infoSize == 12) {
        // The core header holds width and height in 16 bits each, so the later fields sit at other
        // offsets, and it has no place for the compression or the colour count.
        Put16(b, 18, static_cast<std::uint32_t>(s.width));
        Put16(b, 20, static_cast<std::uint32_t>(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, static_cast<std::uint32_t>(s.bits));
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(s.width));
        // A negative height, which marks rows stored top-down, goes in as two's complement: -2
        // becomes 0xFFFFFFFE.
        Put32(b, 22, static_cast<std::uint32_t>(s.height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<std::uint32_t>(s.bits));
        Put32(b, 30, s.compression);
        Put32(b, 46, s.coloursUsed);
    }
    std::copy(s.palette.begin(), s.palette.end(), b.begin() + static_cast<long>(paletteAt));
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    return b;
}

// Packs bit masks into the bytes that follow the info header, lowest byte first. The masks go in
// the order red, green, blue and, if present, alpha.
Bytes Le32(std::initializer_list<std::uint32_t> values) {
    Bytes b;
    for (const std::uint32_t v : values) {
        b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)});
    }
    return b;
}

// The 0xEE padding differs from every pixel value, so a decoder that treats it as pixels gives a
// visibly wrong result.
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
    // Has to be an ASSERT: after a refusal the pixel pointer is null, and Pixels() would read
    // through it.
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.components, 3);
    // The second stored row comes out first, and its first pixel 11, 12, 13 turns into 13, 12, 11.
    EXPECT_EQ(d.Pixels(), (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    EXPECT_EQ(d.output, "");
}

TEST(Bmp, EightBitIndicesLookUpThePaletteAfterTheInfoHeader) {
    // The palette starts at 14 plus the header size, so at 54, 122 and 138. A decoder that assumed
    // 54 would read header bytes as colours for the longer two.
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
        // The top row is stored last: index 7 has no entry and gives black, index 1 gives 50, 100,
        // 200. The 0xEE bytes pad each two-byte row to four.
        EXPECT_EQ(d.Pixels(), (Bytes{0, 0, 0, 50, 100, 200, 50, 100, 200, 30, 20, 10}));
    }
}

TEST(Bmp, AFullPaletteIsTakenWhenTheCountIsZero) {
    BmpSpec s;
    s.width = 1;
    s.height = 1;
    s.bits = 8;
    // A count of zero stands for all 256 entries of four bytes. The pixel uses the last one, so a
    // palette cut short would not give its colour.
    s.palette.assign(1024, 0);
    s.palette[255 * 4 + 0] = 1;
    s.palette[255 * 4 + 2] = 3;
    s.rows = {255, 0, 0, 0};
    const auto d = Decode(load_bmp, MakeBmp(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.Pixels(), (Bytes{3, 0, 1}));
}

// Palette entries (blue, green, red, reserved) shared by the indexed cases: 0 gives RGB
// (5, 5, 5), 1 gives (30, 20, 10), 2 gives (3, 2, 1).
const Bytes kThreeEntries = {5, 5, 5, 0, 10, 20, 30, 0, 1, 2, 3, 0};

// Width and height are the expected results, kept apart from the spec because a top-down file
// stores a negative height and still reports a positive one.
struct Form {
    const char* what;
    BmpSpec spec;
    std::int32_t width;
    std::int32_t height;
    Bytes rgb;  // top row first
};

TEST(Bmp, DecodesEveryStoredForm) {
    const auto spec = [](std::int32_t w, std::int32_t h, int bits, std::uint32_t compression,
                         Bytes palette, Bytes rows) {
        BmpSpec s;
        s.width = w;
        s.height = h;
        s.bits = bits;
        s.compression = compression;
        // For deeper pixels the palette field carries bit masks or nothing, so the colour count
        // stays zero.
        if (bits <= 8) s.coloursUsed = static_cast<std::uint32_t>(palette.size() / 4);
        s.palette = std::move(palette);
        s.rows = std::move(rows);
        return s;
    };
    // The top bits of 0x40 are 0 and 1, which picks entry 0 and then entry 1. Entries have three
    // bytes here, without the reserved one.
    BmpSpec core = spec(2, 1, 1, 0, {10, 20, 30, 1, 2, 3}, {0x40, 0, 0, 0});
    core.infoSize = 12;
    // Pixels the codes skip take palette entry 0, which is (5, 5, 5) and so can be told from plain
    // zeros: the middle row becomes 0, 2, 1, 2 and the bottom row 1, 1, 0, 0. A literal of three
    // indices is padded to an even number of bytes.
    BmpSpec rle8 = spec(4, 3, 8, 1, kThreeEntries,
                        {2, 1, 0, 0,              // bottom row: 1, 1, then end of line
                         0, 2, 1, 0,              // middle row: one pixel right
                         0, 3, 2, 1, 2, 0, 0, 0,  // 2, 1, 2 and its pad; end of line
                         6, 2,                    // top row: six 2s, two past its end
                         0, 1});                  // end of bitmap
    // Each byte holds two indices, high half first. A run alternates between them, so 3 and 0x12
    // give 1, 2, 1; the literal of five takes three bytes and one of padding.
    BmpSpec rle4 = spec(8, 1, 4, 2, kThreeEntries,
                        {3, 0x12,                       // 1, 2, 1
                         0, 5, 0x20, 0x12, 0x00, 0x00,  // 2, 0, 1, 2, 0 and the pad
                         0, 1});
    const Bytes c0 = {5, 5, 5};
    const Bytes c1 = {30, 20, 10};
    const Bytes c2 = {3, 2, 1};
    const auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Rows in a spec are in stored order, while the expected colours start at the top. In the
    // 1-bit case 0xA0 is the bottom row 1, 0, 1 and 0x40 the top row 0, 1, 0. Alpha is dropped, so
    // that each form yields three components.
    const Form forms[] = {
        {"1 bit, the leftmost pixel in the high bit",
         spec(3, 2, 1, 0, {10, 20, 30, 0, 1, 2, 3, 0}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         3,
         2,
         {30, 20, 10, 3, 2, 1, 30, 20, 10, 3, 2, 1, 30, 20, 10, 3, 2, 1}},
        {"4 bits", spec(3, 1, 4, 0, kThreeEntries, {0x21, 0x00, 0, 0}), 3, 1, cat({c2, c1, c0})},
        {"core header, three-byte palette entries", core, 2, 1, {30, 20, 10, 3, 2, 1}},
        // 5-5-5: red 31; then red 16, green 1, blue 31, each scaled by 255 / 31 and rounded.
        {"16 bits, fixed masks",
         spec(2, 1, 16, 0, {}, {0x00, 0x7C, 0x3F, 0x40}),
         2,
         1,
         {255, 0, 0, 132, 8, 255}},
        // 5-6-5: red 1 (8.2), green 63.
        {"16 bits, bit fields",
         spec(1, 1, 16, 3, Le32({0xF800, 0x07E0, 0x001F}), {0xE0, 0x0F, 0, 0}),
         1,
         1,
         {8, 255, 0}},
        {"32 bits, fixed masks", spec(1, 1, 32, 0, {}, {1, 2, 3, 99}), 1, 1, {3, 2, 1}},
        // 10-10-10: red 1023, green 512 (128.1), blue 0.
        {"32 bits, bit fields of 10 bits",
         spec(1, 1, 32, 3, Le32({0x3FF00000, 0x000FFC00, 0x000003FF}), {0x00, 0x00, 0xF8, 0x3F}),
         1,
         1,
         {255, 128, 0}},
        {"32 bits, bit fields with alpha",
         spec(1, 1, 32, 6, Le32({0xFF0000, 0xFF00, 0xFF, 0xFF000000}), {1, 2, 3, 4}),
         1,
         1,
         {3, 2, 1}},
        {"24 bits top-down",
         spec(3, -2, 24, 0, {}, Rgb3x2().rows),
         3,
         2,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17}},
        {"8 bits top-down", spec(2, -2, 8, 0, kThreeEntries, {1, 2, 0, 0, 0, 1, 0, 0}), 2, 2,
         cat({c1, c2, c0, c1})},
        {"8-bit run-length codes", rle8, 4, 3,
         cat({c2, c2, c2, c2, c0, c2, c1, c2, c1, c1, c0, c0})},
        {"4-bit run-length codes", rle4, 8, 1, cat({c1, c2, c1, c2, c0, c1, c2, c0})},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        const auto d = Decode(load_bmp, MakeBmp(f.spec));
        ASSERT_EQ(d.result, 1) << d.output;
        EXPECT_EQ(d.width, f.width);
        EXPECT_EQ(d.height, f.height);
        EXPECT_EQ(d.components, 3);
        EXPECT_EQ(d.Pixels(), f.rgb);
        EXPECT_EQ(d.output, "");
        // Cut anywhere, each is refused or decodes to the same size, within its bytes.
        const Bytes file = MakeBmp(f.spec);
        // Passing the full size as the limit means that each shorter prefix has to be refused,
        // even one that lacks just the last padding byte or half of the end-of-bitmap code.
        test::DecodeEveryPrefix(load_bmp, file, file.size());
    }
}

// An 8-bit file of 2 x 2 pixels with one palette entry, coded as given.
BmpSpec Rle8(Bytes codes) {
    BmpSpec s;
    s.bits = 8;
    s.compression = 1;
    s.coloursUsed = 1;
    s.palette = {1, 2, 3, 0};
    s.rows = std::move(codes);
    return s;
}

// The output is a part of the expected message, not the whole of it.
struct Refusal {
    const char* what;
    BmpSpec spec;
    const char* output;
};

TEST(Bmp, RefusesWhatItCannotDecode) {
    // Applies one change to a fresh copy of a valid spec, so that the refusal can be traced to
    // that change.
    auto with = [](auto change) {
        BmpSpec s = Rgb3x2();
        change(s);
        return s;
    };
    // The truncated cases promise more than they store. Height 3 needs 36 bytes of rows and has
    // 24; an 8-bit file with a colour count of zero needs a palette of 1024 bytes; three masks
    // need 12 bytes and find 4. Among the run-length codes, the literal announces five indices and
    // brings two, and the delta lacks its second byte. The most negative height has no positive
    // counterpart in 32 bits, so it cannot simply be negated.
    const Refusal refusals[] = {
        {"2 bits", with([](BmpSpec& s) { s.bits = 2; }), "File is not 8 or 24 bits per pixel"},
        {"48 bits", with([](BmpSpec& s) { s.bits = 48; }), "depth"},
        {"run-length of 24 bits", with([](BmpSpec& s) { s.compression = 1; }), "Compressed"},
        {"4-bit codes of 8 bits", with([](BmpSpec& s) {
             s.bits = 8;
             s.compression = 2;
         }),
         "Compressed"},
        {"bit fields of 24 bits", with([](BmpSpec& s) { s.compression = 3; }), "Compressed"},
        {"embedded JPEG", with([](BmpSpec& s) { s.compression = 4; }), "Compressed"},
        {"header of 16 bytes", with([](BmpSpec& s) { s.infoSize = 16; }), "header"},
        {"top-down run-length", with([](BmpSpec& s) {
             s = Rle8({0, 1});
             s.height = -2;
         }),
         "top-down"},
        {"no width", with([](BmpSpec& s) { s.width = 0; }), "out of range"},
        {"wide", with([](BmpSpec& s) { s.width = 16385; }), "out of range"},
        {"many pixels", with([](BmpSpec& s) {
             s.width = 8192;
             s.height = 8193;
         }),
         "out of range"},
        {"most negative height",
         with([](BmpSpec& s) { s.height = std::numeric_limits<std::int32_t>::min(); }),
         "out of range"},
        {"rows beyond the data", with([](BmpSpec& s) { s.height = 3; }), "truncated"},
        {"short palette", with([](BmpSpec& s) { s.bits = 8; }), "truncated"},
        {"bit masks beyond the data", with([](BmpSpec& s) {
             s.bits = 32;
             s.compression = 3;
             s.width = 1;
             s.height = 1;
             s.rows = {1, 2, 3, 4};
         }),
         "truncated"},
        {"codes that end before the last row", with([](BmpSpec& s) {
             s = Rle8({2, 0, 0, 0});
         }),
         "truncated"},
        {"a literal beyond the data", with([](BmpSpec& s) {
             s = Rle8({0, 5, 0, 0});
         }),
         "truncated"},
        {"a delta beyond the data", with([](BmpSpec& s) {
             s = Rle8({0, 2, 1});
         }),
         "truncated"},
        {"no codes", with([](BmpSpec& s) { s = Rle8({}); }), "truncated"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto d = Decode(load_bmp, MakeBmp(r.spec));
        EXPECT_EQ(d.result, 0);
        // Searching for an empty string succeeds in any text, so an expectation of no output needs
        // an exact comparison.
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
    // Close to 4 GiB as an unsigned number and -16 as a signed one: outside the file either way.
    Put32(offset, 10, 0xFFFFFFF0u);
    EXPECT_EQ(Decode(load_bmp, offset).result, 0);
    BmpSpec tall = Rgb3x2();
    // Such an image would need 16384 * 4096 * 3 bytes, about 201 million, against the 24 that are
    // stored.
    tall.width = 16384;
    tall.height = 4096;
    EXPECT_EQ(Decode(load_bmp, MakeBmp(tall)).result, 0);

    const Bytes rgb = MakeBmp(Rgb3x2());
    test::DecodeEveryPrefix(load_bmp, rgb, rgb.size());
    BmpSpec pal = Rgb3x2();
    pal.bits = 8;
    pal.coloursUsed = 1;
    pal.palette = {1, 2, 3, 0};
    // Width 3 pads to a stride of 4, so two rows take 8 bytes. The values kept are 1 to 8, all
    // past the single palette entry, and the whole file must still decode.
    pal.rows.resize(8);
    const Bytes indexed = MakeBmp(pal);
    test::DecodeEveryPrefix(load_bmp, indexed, indexed.size());
}

TEST(Bmp, ConvertersRefuseRowsShorterThanTheStride) {
    const Bytes block(64, 0);
    const tagRGBQuad palette[256] = {};
    std::uint8_t* pixels = nullptr;
    // The last number is the length of a row: three 24-bit pixels take 9 bytes, or 12 with
    // padding, so 8 is too short. The 8-bit call below needs 4 and gets 2.
    EXPECT_EQ(bmp_convert24(block.data(), 3, 2, &pixels, 8), 0);
    EXPECT_EQ(bmp_convert8(block.data(), 3, 2, &pixels, 2, palette), 0);
    EXPECT_EQ(bmp_convert24(block.data(), 0, 2, &pixels, 8), 0);
    // One check serves all three refusals, as the pointer starts out null and none of them may set
    // it.
    EXPECT_EQ(pixels, nullptr);
    ASSERT_EQ(bmp_convert8(block.data(), 3, 2, &pixels, 4, palette), 1);
    // On success the caller owns the pixels and releases them with free, not delete.
    std::free(pixels);
}

}  // namespace
}  // namespace vyr
