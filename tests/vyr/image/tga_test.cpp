/*
 * Writes TGA files byte by byte from a TgaSpec and checks what the loaders make of them. MakeTga
 * lays out the header, id, colour map and rows, and Decode runs the loader on the result. Spec,
 * Mapped and With shorten the building of specs, so that accepted forms and refused files can each
 * stand in a table. Expected pixels are listed top row first with red before blue, whereas the
 * stored rows are bottom first by default and hold blue first.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

// The defaults describe an uncompressed 2 x 2 true-colour image of 32 bits. MakeTga writes the
// fields as they are, even when they contradict each other, and the refusal cases depend on that.
struct TgaSpec {
    std::uint8_t imageType = 2;
    std::uint8_t colourMapType = 0;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntryBits = 0;
    // Signed, so that a case can ask for a negative size: -2 goes into the header as 0xFFFE.
    std::int16_t width = 2;
    std::int16_t height = 2;
    std::uint8_t bits = 32;
    // Bit 5 (0x20) puts the top row first and bit 4 (0x10) runs each row from right to left.
    std::uint8_t descriptor = 0;
    Bytes id;
    Bytes map;   // mapLength entries as stored
    Bytes rows;  // as the descriptor orders them: bottom row first without bit 5
};

// Overwrites two bytes in place, low byte first, so b must already reach at + 1. For example, 8193
// is stored as 0x01, 0x20.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
}

// The header has a fixed 18 bytes, and the origin fields at 8 to 11 stay zero. Its first byte
// holds the id length, so an id can have at most 255 bytes.
Bytes MakeTga(const TgaSpec& s) {
    Bytes b(18, 0);
    b[0] = static_cast<std::uint8_t>(s.id.size());
    b[1] = s.colourMapType;
    b[2] = s.imageType;
    Put16(b, 3, s.mapFirst);
    Put16(b, 5, s.mapLength);
    b[7] = s.mapEntryBits;
    Put16(b, 12, static_cast<std::uint16_t>(s.width));
    Put16(b, 14, static_cast<std::uint16_t>(s.height));
    b[16] = s.bits;
    b[17] = s.descriptor;
    b.insert(b.end(), s.id.begin(), s.id.end());
    b.insert(b.end(), s.map.begin(), s.map.end());
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    return b;
}

TgaSpec Bgra2x2() {
    TgaSpec s;
    s.id = {'i', 'd', '!'};
    s.rows = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    return s;
}

// The second stored row is the top one, so its first pixel 11, 12, 13, 14 comes out first as 13,
// 12, 11, 14. Alpha keeps its place. The three id bytes would shift every sample if they were not
// skipped.
TEST(Tga, TrueColourSwapsBlueAndRedAndSkipsTheId) {
    const auto d = Decode(load_tga, MakeTga(Bgra2x2()));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.components, 4);
    EXPECT_EQ(d.Pixels(), (Bytes{13, 12, 11, 14, 17, 16, 15, 18, 3, 2, 1, 4, 7, 6, 5, 8}));

    TgaSpec rgb;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.rows = {1, 2, 3, 4, 5, 6};
    const auto d24 = Decode(VYR_LoadTGA, MakeTga(rgb));
    ASSERT_EQ(d24.result, 1);
    EXPECT_EQ(d24.components, 3);
    EXPECT_EQ(d24.Pixels(), (Bytes{6, 5, 4, 3, 2, 1}));
}

// A row of three bytes also shows that rows are not padded to a multiple of four. At 16 bits a
// grey pixel is a grey byte and an alpha byte, and these are not swapped.
TEST(Tga, GreyKeepsItsBytes) {
    TgaSpec grey;
    grey.imageType = 3;
    grey.bits = 8;
    grey.width = 3;
    grey.rows = {1, 2, 3, 4, 5, 6};
    const auto d = Decode(load_tga, MakeTga(grey));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 1);
    EXPECT_EQ(d.Pixels(), (Bytes{4, 5, 6, 1, 2, 3}));

    grey.bits = 16;
    grey.width = 1;
    grey.rows = {1, 2, 3, 4};
    const auto d16 = Decode(load_tga, MakeTga(grey));
    ASSERT_EQ(d16.result, 1);
    EXPECT_EQ(d16.components, 2);
    EXPECT_EQ(d16.Pixels(), (Bytes{3, 4, 1, 2}));
}

TgaSpec Spec(std::uint8_t type, std::int16_t w, std::int16_t h, std::uint8_t bits, Bytes rows) {
    TgaSpec s;
    s.imageType = type;
    s.width = w;
    s.height = h;
    s.bits = bits;
    s.rows = std::move(rows);
    return s;
}

// A colour map of the given entries, entryBytes each.
TgaSpec Mapped(std::uint8_t type, std::uint16_t first, std::uint8_t entryBits, Bytes map,
               std::int16_t w, std::int16_t h, std::uint8_t bits, Bytes rows) {
    TgaSpec s = Spec(type, w, h, bits, std::move(rows));
    s.colourMapType = 1;
    s.mapFirst = first;
    s.mapEntryBits = entryBits;
    // Entry sizes are rounded up to whole bytes: 12 bits take 2, and six bytes of 24-bit entries
    // make two entries. entryBits must not be 0, which would divide by zero. The count has to be
    // taken before the map is moved away below.
    s.mapLength = static_cast<std::uint16_t>(map.size() / ((entryBits + 7) / 8));
    s.map = std::move(map);
    return s;
}

// Takes and returns the spec by value, so it can wrap another builder inside a table row.
TgaSpec With(TgaSpec s, std::uint8_t descriptor) {
    s.descriptor = descriptor;
    return s;
}

struct Form {
    const char* what;
    TgaSpec spec;
    std::int32_t components;
    Bytes pixels;  // top row first
};

// In the run-length rows, a packet byte with the high bit set repeats one pixel and one without it
// is followed by raw pixels; the low seven bits hold the count less one. So 0x83 repeats a pixel
// four times and 0x01 is followed by two pixels. In the map that starts at entry 4, indices 4 and
// 5 find the two entries, while index 3 lies before the map and gives zeros in all components.
TEST(Tga, DecodesEveryStoredForm) {
    const Form forms[] = {
        {"top row first", With(Spec(2, 1, 2, 24, {1, 2, 3, 4, 5, 6}), 0x20), 3, {3, 2, 1, 6, 5, 4}},
        {"right to left", With(Spec(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}), 0x10), 3, {6, 5, 4, 3, 2, 1}},
        {"top row first, right to left",
         With(Spec(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 0x30),
         3,
         {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7}},
        // Red 31; then red 16, green 1, blue 31, each scaled by 255 / 31 and rounded.
        {"15 bits", Spec(2, 2, 1, 15, {0x00, 0x7C, 0x3F, 0x40}), 3, {255, 0, 0, 132, 8, 255}},
        {"16 bits, the attribute bit set",
         Spec(2, 2, 1, 16, {0x00, 0xFC, 0xE0, 0x83}),
         3,
         {255, 0, 0, 0, 255, 0}},
        {"colour map of 24-bit entries, an index past it",
         Mapped(1, 0, 24, {10, 20, 30, 1, 2, 3}, 3, 1, 8, {1, 0, 5}),
         3,
         {3, 2, 1, 30, 20, 10, 0, 0, 0}},
        {"colour map from entry 4, 32-bit entries",
         Mapped(1, 4, 32, {10, 20, 30, 40, 1, 2, 3, 4}, 3, 1, 8, {4, 5, 3}),
         4,
         {30, 20, 10, 40, 3, 2, 1, 4, 0, 0, 0, 0}},
        {"16-bit indices into 16-bit entries",
         Mapped(1, 0, 16, {0x00, 0x7C, 0x1F, 0x00}, 2, 1, 16, {1, 0, 0, 0}),
         3,
         {0, 0, 255, 255, 0, 0}},
        {"true colour after a colour map",
         Mapped(2, 0, 24, {9, 9, 9, 8, 8, 8}, 1, 1, 24, {1, 2, 3}),
         3,
         {3, 2, 1}},
        // A run of four crosses from the bottom row into the top one.
        {"run-length true colour",
         Spec(10, 3, 2, 24, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}),
         3,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        // The run of six is cut at the image's end.
        {"run-length grey", Spec(11, 2, 2, 8, {0x00, 9, 0x85, 7}), 1, {7, 7, 9, 7}},
        {"run-length grey and alpha, top row first",
         With(Spec(11, 2, 1, 16, {0x81, 7, 200}), 0x20),
         2,
         {7, 200, 7, 200}},
        {"run-length colour-mapped",
         Mapped(9, 0, 24, {10, 20, 30, 1, 2, 3}, 2, 1, 8, {0x81, 1}),
         3,
         {3, 2, 1, 3, 2, 1}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        const Bytes file = MakeTga(f.spec);
        const auto d = Decode(load_tga, file);
        ASSERT_EQ(d.result, 1) << d.output;
        EXPECT_EQ(d.width, f.spec.width);
        EXPECT_EQ(d.height, f.spec.height);
        EXPECT_EQ(d.components, f.components);
        EXPECT_EQ(d.Pixels(), f.pixels);
        // A successful decode prints nothing.
        EXPECT_EQ(d.output, "");
        // None of these files has a byte after its pixel data, so the bound is the whole length.
        test::DecodeEveryPrefix(load_tga, file, file.size());
    }
}

// Each case changes a good file in one respect and names a fragment of the message it must cause,
// so a file refused for another reason fails the test.
TEST(Tga, RefusesWhatItCannotDecode) {
    struct Refusal {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(TgaSpec&);
        const char* output;
    };
    const Refusal refusals[] = {
        {"no image", [](TgaSpec& s) { s.imageType = 0; }, "type"},
        {"unknown type", [](TgaSpec& s) { s.imageType = 4; }, "type"},
        {"colour-mapped without a map", [](TgaSpec& s) { s.imageType = 1; }, "type"},
        {"24-bit indices",
         [](TgaSpec& s) {
             s = Mapped(1, 0, 24, {1, 2, 3}, 1, 1, 24, {0, 0, 0});
         },
         "type"},
        {"12-bit map entries",
         [](TgaSpec& s) {
             // Two bytes make one 12-bit entry after rounding up, so only the entry size is
             // unusual here.
             s = Mapped(1, 0, 12, {1, 2}, 1, 1, 8, {0});
         },
         "type"},
        {"unknown colour map type", [](TgaSpec& s) { s.colourMapType = 2; }, "type"},
        {"8-bit true colour", [](TgaSpec& s) { s.bits = 8; }, "type"},
        {"4 bits", [](TgaSpec& s) { s.bits = 4; }, "type"},
        {"no width", [](TgaSpec& s) { s.width = 0; }, "out of range"},
        {"negative height", [](TgaSpec& s) { s.height = -2; }, "out of range"},
        {"wide", [](TgaSpec& s) { s.width = 16385; }, "out of range"},
        {"many pixels",
         [](TgaSpec& s) {
             // Neither side reaches the 16385 of the case above; here the pixel count is too
             // large.
             s.width = 8192;
             s.height = 8193;
         },
         "out of range"},
        {"rows beyond the data", [](TgaSpec& s) { s.height = 3; }, "truncated"},
        {"a colour map beyond the data",
         [](TgaSpec& s) {
             s.colourMapType = 1;
             s.mapEntryBits = 24;
             // 1000 entries of three bytes need 3000 bytes, but only the 16 bytes of rows follow.
             s.mapLength = 1000;
         },
         "truncated"},
        {"a run without its pixel",
         [](TgaSpec& s) {
             // 0x81 announces a run of two pixels, whose single stored pixel needs three bytes,
             // and two are left.
             s = Spec(10, 2, 1, 24, {0x81, 1, 2});
         },
         "truncated"},
        {"a raw packet beyond the data",
         [](TgaSpec& s) {
             // 0x03 announces four raw pixels, or 12 bytes, and six are left.
             s = Spec(10, 4, 1, 24, {0x03, 1, 2, 3, 4, 5, 6});
         },
         "truncated"},
        {"packets that end before the image",
         [](TgaSpec& s) {
             // The run is complete but fills only two of the four pixels.
             s = Spec(11, 2, 2, 8, {0x81, 7});
         },
         "truncated"},
        // Packets of at most 128 pixels cannot fill it from so few bytes: refused before the image
        // is allocated.
        {"a large image from a few packets",
         [](TgaSpec& s) {
             // 0xFF is the longest run, 128 pixels, against the 16,777,216 that the header claims.
             s = Spec(10, 4096, 4096, 24, {0xFF, 1, 2, 3});
         },
         "truncated"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // A fresh spec for each case keeps one change from carrying over into the next.
        TgaSpec s = Bgra2x2();
        r.change(s);
        const auto d = Decode(load_tga, MakeTga(s));
        EXPECT_EQ(d.result, 0);
        EXPECT_NE(d.output.find(r.output), std::string::npos) << d.output;
    }
    // An empty file gets the message about a negative size, compared here as a whole.
    EXPECT_EQ(Decode(load_tga, Bytes{}).output, "size of tga file is negative.\n");
    const Bytes file = MakeTga(Bgra2x2());
    test::DecodeEveryPrefix(load_tga, file, file.size());
}

}  // namespace
}  // namespace vyr
