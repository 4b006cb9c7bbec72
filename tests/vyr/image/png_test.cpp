/*
 * Builds small PNG files in memory, decodes them with the library's loaders and compares size,
 * component count and pixels with values worked out by hand. Most inputs take one path: a PngSpec
 * goes into MakePng, which has libpng write it to bytes, and Decode runs a loader on those bytes.
 * Files with claimed sizes and no pixels are put together chunk by chunk instead, through
 * PutBig32, Crc32 and PutChunk. The last test calls load_png directly from two threads, and there
 * the caller frees the pixels itself.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"
#include "vyr/image/png_read.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

// MakePng does not check the fields against each other: rows must hold height entries, each long
// enough for width pixels at the given depth and colour type, because libpng reads them through
// bare pointers.
struct PngSpec {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette;
    Bytes trnsAlpha;            // palette transparency
    png_color_16 trnsColour{};  // grey or RGB transparency
    bool hasTrnsColour = false;
    std::vector<Bytes> rows;  // packed as PNG stores them, 16-bit samples big-endian
};

// The write callback for libpng. The io pointer is the one given to png_set_write_fn, so that
// Bytes object must outlive the writing.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Encodes with libpng itself, so that every input is a file another writer would produce.
Bytes MakePng(const PngSpec& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error callback set, libpng reports an error by jumping back here. The test then
    // fails with an empty file rather than ending the process.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode the test image";
        return {};
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType, s.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) {
        png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    }
    // A palette image takes its transparency from the alpha list and a grey or RGB one from the
    // colour. The flag is needed because a zero colour is itself a valid transparent colour.
    if (!s.trnsAlpha.empty() || s.hasTrnsColour) {
        png_set_tRNS(png, info, s.trnsAlpha.empty() ? nullptr : s.trnsAlpha.data(),
                     static_cast<int>(s.trnsAlpha.size()), &s.trnsColour);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& row : s.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    // Takes the whole image at once, so libpng can go over the rows several times when the file is
    // interlaced.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// 3 x 2 RGB with distinct samples: pixel (x, y) is (10y + 3x, 10y + 3x + 1, 10y + 3x + 2).
PngSpec Rgb3x2() {
    PngSpec s;
    s.width = 3;
    s.height = 2;
    // Row 0 ends at 8 and row 1 starts at 10, so a swapped or shifted row changes the values.
    s.rows = {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
    return s;
}

// Rows come top first and without padding: 3 x 2 pixels of three components give exactly 18 bytes.
TEST(Png, RgbComesAsStored) {
    const auto d = Decode(load_png, MakePng(Rgb3x2()));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.Pixels(), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

// The high nibble is the left pixel, so 0x21 gives indices 2 and 1, and the low nibble of the
// second byte is only padding. The alpha list covers entries 0 and 1, which leaves entry 2 at 255.
TEST(Png, PaletteWithTransparencyBecomesRgba) {
    PngSpec s;
    s.width = 3;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.depth = 4;
    s.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    s.trnsAlpha = {0, 128};   // entry 2 stays opaque
    s.rows = {{0x21, 0x00}};  // indices 2, 1, 0 in 4-bit nibbles
    const auto d = Decode(VYR_LoadPNG, MakePng(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 4);
    EXPECT_EQ(d.Pixels(), (Bytes{70, 80, 90, 255, 40, 50, 60, 128, 10, 20, 30, 0}));

    // The same palette without transparency must drop to three components instead of carrying an
    // alpha of 255.
    s.trnsAlpha.clear();
    const auto opaque = Decode(load_png, MakePng(s));
    ASSERT_EQ(opaque.result, 1);
    EXPECT_EQ(opaque.components, 3);
    EXPECT_EQ(opaque.Pixels(), (Bytes{70, 80, 90, 40, 50, 60, 10, 20, 30}));
}

// Samples are big-endian pairs, so 0x0102 must give 0x01; reading the pair in the wrong order
// would give 0x02.
TEST(Png, SixteenBitSamplesKeepTheirHighByte) {
    PngSpec s;
    s.width = 2;
    s.height = 1;
    s.depth = 16;
    s.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x02, 0xFF, 0xFF}};
    const auto d = Decode(load_png, MakePng(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.Pixels(), (Bytes{0x12, 0x56, 0x9A, 0xDE, 0x01, 0xFF}));
}

// The four 2-bit levels are spread over the full range by a factor of 255 / 3 = 85, so level 2
// becomes 170.
TEST(Png, GreyBelowEightBitsIsScaledToEight) {
    PngSpec s;
    s.width = 4;
    s.height = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.depth = 2;
    s.rows = {{0x1B}};  // 0, 1, 2, 3
    const auto d = Decode(load_png, MakePng(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 1);
    EXPECT_EQ(d.Pixels(), (Bytes{0, 85, 170, 255}));

    // A transparent grey level adds an alpha channel.
    s.trnsColour.gray = 2;
    // The transparent level is given in the file's own 2-bit scale. Level 2 therefore matches the
    // pixel that decodes to 170, which gets alpha 0 while the others get 255.
    s.hasTrnsColour = true;
    const auto alpha = Decode(load_png, MakePng(s));
    ASSERT_EQ(alpha.result, 1);
    EXPECT_EQ(alpha.components, 2);
    EXPECT_EQ(alpha.Pixels(), (Bytes{0, 255, 85, 255, 170, 0, 255, 255}));
}

TEST(Png, GreyAlphaAndRgbaComeAsStored) {
    PngSpec ga;
    ga.width = 2;
    ga.height = 1;
    ga.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    ga.rows = {{1, 2, 3, 4}};
    const auto d = Decode(load_png, MakePng(ga));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 2);
    EXPECT_EQ(d.Pixels(), ga.rows[0]);

    PngSpec rgba = ga;
    rgba.colourType = PNG_COLOR_TYPE_RGBA;
    rgba.rows = {{1, 2, 3, 4, 5, 6, 7, 8}};
    const auto d4 = Decode(load_png, MakePng(rgba));
    ASSERT_EQ(d4.result, 1);
    EXPECT_EQ(d4.components, 4);
    EXPECT_EQ(d4.Pixels(), rgba.rows[0]);
}

// At 11 x 9 the image is one full 8 x 8 Adam7 tile plus 3 columns and 1 row, so passes with
// partial tiles are covered too.
TEST(Png, InterlacedDecodesToTheSamePixels) {
    PngSpec s;
    s.width = 11;
    s.height = 9;
    for (png_uint_32 y = 0; y < s.height; ++y) {
        Bytes row;
        // The sum wraps at 256: the last byte, with y = 8 and x = 32, is 280 and is stored as 24.
        for (png_uint_32 x = 0; x < s.width * 3; ++x) row.push_back(std::uint8_t(y * 31 + x));
        s.rows.push_back(row);
    }
    Bytes expected;
    for (const Bytes& row : s.rows) expected.insert(expected.end(), row.begin(), row.end());
    s.interlace = PNG_INTERLACE_ADAM7;
    const auto d = Decode(load_png, MakePng(s));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.Pixels(), expected);
}

// The CRC-32 that PNG chunks carry, computed bit by bit from the low end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length;
// typeAt marks where that range starts. An empty chunk still takes 12 bytes. The type must have
// four characters.
void PutChunk(Bytes& b, const char* type, const Bytes& data) {
    PutBig32(b, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutBig32(b, Crc32(b.data() + typeAt, b.size() - typeAt));
}

// A well-formed 8-bit grey header claiming any size, followed by an empty data chunk: the decode
// gets past the header and fails when it reads the rows.
Bytes HeaderAndNoRows(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    // Bit depth and colour type, then zeros for the compression method, the filter method and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, PNG_COLOR_TYPE_GRAY, 0, 0, 0});
    PutChunk(b, "IHDR", ihdr);
    PutChunk(b, "IDAT", {});
    return b;
}

TEST(Png, RefusesDamagedAndOversizedFiles) {
    EXPECT_EQ(Decode(load_png, Bytes{}).output, "size of png file is negative.\n");
    const Bytes good = MakePng(Rgb3x2());
    // Once the image data is complete, the missing end chunk does not matter.
    constexpr std::size_t kEndChunk = 12;
    // Together with the end chunk, this leaves out the CRC that closes the image data chunk.
    constexpr std::size_t kCrc = 4;
    test::DecodeEveryPrefix(load_png, good, good.size() - kEndChunk - kCrc);

    Bytes badCrc = good;
    // The offset is 8 bytes of signature, 4 of length, 4 of type and 13 of header data, which
    // makes 29, the first CRC byte.
    badCrc[29] ^= 0x01;  // in IHDR's CRC
    EXPECT_EQ(Decode(load_png, badCrc).result, 0);

    // Sizes out of range end the decode at the header, before any pixel is allocated; the
    // largest size taken reads on and fails only at the missing data.
    for (const auto [w, h] :
         {std::array<std::uint32_t, 2>{16385, 1}, {8192, 8193}, {0x7FFFFFFF, 0x7FFFFFFF}, {0, 4}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const auto d = Decode(load_png, HeaderAndNoRows(w, h));
        EXPECT_EQ(d.result, 0);
    }
    // 8192 x 8193 is 67,117,056 pixels, just one row more than the size taken below.
    EXPECT_NE(Decode(load_png, HeaderAndNoRows(8192, 8193)).output.find("out of range"),
              std::string::npos);
    const auto largest = Decode(load_png, HeaderAndNoRows(8192, 8192));
    EXPECT_EQ(largest.result, 0);
    EXPECT_EQ(largest.output.find("out of range"), std::string::npos);
}

// The call takes no length, so the buffer must hold as many bytes as it reads. The JPEG start is
// eight bytes long, like the PNG signature.
TEST(Png, ValidateLooksAtTheSignature) {
    const Bytes png = MakePng(Rgb3x2());
    EXPECT_TRUE(validate(png.data()));
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'};
    EXPECT_FALSE(validate(jpeg.data()));
}

// Each decode reads through state of its own, so decodes on two threads do not mix.
TEST(Png, DecodesOnTwoThreadsStayApart) {
    // Both files have the same size but differ in every sample, since v never equals 255 - v, so
    // mixed pixels cannot pass unnoticed.
    PngSpec other = Rgb3x2();
    for (Bytes& row : other.rows) {
        for (std::uint8_t& v : row) v = std::uint8_t(255 - v);
    }
    const std::array<Bytes, 2> files = {MakePng(Rgb3x2()), MakePng(other)};
    std::array<Bytes, 2> expected;
    for (int i = 0; i < 2; ++i) {
        const auto d = Decode(load_png, files[i]);
        expected[i] = d.Pixels();
    }
    // Each thread counts in its own element, and the counts are read only after both joins, so no
    // lock is needed.
    std::array<int, 2> wrong = {0, 0};
    auto work = [&](int i) {
        for (int n = 0; n < 300; ++n) {
            std::uint8_t* pixels = nullptr;
            std::int32_t w = 0, h = 0, c = 0;
            // The result is tested first, so the pixels are read only after a successful decode.
            if (load_png(files[i].data(), std::int32_t(files[i].size()), &pixels, &w, &h, &c) !=
                    1 ||
                Bytes(pixels, pixels + expected[i].size()) != expected[i]) {
                ++wrong[i];
            }
            // The buffer belongs to the caller on every round, matched or not. It starts as null,
            // which free accepts.
            std::free(pixels);
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    EXPECT_EQ(wrong, (std::array<int, 2>{0, 0}));
}

}  // namespace
}  // namespace vyr
