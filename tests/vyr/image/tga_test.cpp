#include <gtest/gtest.h>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

struct TgaSpec {
    std::uint8_t imageType = 2;
    std::uint8_t colourMapType = 0;
    std::int16_t width = 2;
    std::int16_t height = 2;
    std::uint8_t bits = 32;
    Bytes id;
    Bytes rows;  // bottom row first
};

Bytes MakeTga(const TgaSpec& s) {
    Bytes b;
    b.reserve(18 + s.id.size() + s.rows.size());
    b.resize(18);
    b[0] = static_cast<std::uint8_t>(s.id.size());
    b[1] = s.colourMapType;
    b[2] = s.imageType;
    b[12] = static_cast<std::uint8_t>(s.width & 0xFF);
    b[13] = static_cast<std::uint8_t>(s.width >> 8 & 0xFF);
    b[14] = static_cast<std::uint8_t>(s.height & 0xFF);
    b[15] = static_cast<std::uint8_t>(s.height >> 8 & 0xFF);
    b[16] = s.bits;
    b.insert(b.end(), s.id.begin(), s.id.end());
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    return b;
}

TgaSpec Bgra2x2() {
    TgaSpec s;
    s.id = {'i', 'd', '!'};
    s.rows = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    return s;
}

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

TEST(Tga, RefusesWhatItCannotDecode) {
    struct Refusal {
        const char* what;
        void (*change)(TgaSpec&);
    };
    const Refusal refusals[] = {
        {"run-length true colour", [](TgaSpec& s) { s.imageType = 10; }},
        {"run-length grey", [](TgaSpec& s) { s.imageType = 11; }},
        {"colour-mapped", [](TgaSpec& s) { s.imageType = 1; }},
        {"with a colour map", [](TgaSpec& s) { s.colourMapType = 1; }},
        {"no image", [](TgaSpec& s) { s.imageType = 0; }},
        {"5-5-5 colour", [](TgaSpec& s) { s.bits = 16; }},
        {"4 bits", [](TgaSpec& s) { s.bits = 4; }},
        {"no width", [](TgaSpec& s) { s.width = 0; }},
        {"negative height", [](TgaSpec& s) { s.height = -2; }},
        {"wide", [](TgaSpec& s) { s.width = 16385; }},
        {"many pixels",
         [](TgaSpec& s) {
             s.width = 8192;
             s.height = 8193;
         }},
        {"rows beyond the data", [](TgaSpec& s) { s.height = 3; }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TgaSpec s = Bgra2x2();
        r.change(s);
        const auto d = Decode(load_tga, MakeTga(s));
        EXPECT_EQ(d.result, 0);
        EXPECT_NE(d.output, "");
    }
    EXPECT_EQ(Decode(load_tga, Bytes{}).output, "size of tga file is negative.\n");
    const Bytes file = MakeTga(Bgra2x2());
    test::DecodeEveryPrefix(load_tga, file, file.size());
}

}  // namespace
}  // namespace vyr
