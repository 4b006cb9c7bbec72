#include "vyr/util/integer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Gcd, Cases) {
    struct Case {
        int a, b, gcd;
    };
    const Case cases[] = {
        {12, 18, 6},
        {18, 12, 6},
        {0, 5, 5},
        {7, 0, 7},
        {0, 0, 0},
        {17, 5, 1},
        {2147483647, 2147483646, 1},
        {1 << 30, 3 << 20, 1 << 20},
    };
    for (const Case& c : cases) EXPECT_EQ(util::gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

unsigned short Crc(const std::string& text) {
    return util::crc16(text.data(), static_cast<unsigned short>(text.size()));
}

TEST(Crc16, CheckValuesWithTheirBytesExchanged) {
    // The catalogued check value of this CRC over the nine digits is 0x906E.
    EXPECT_EQ(Crc("123456789"), 0x6E90);
    EXPECT_EQ(Crc("abc"), 0x259E);
    EXPECT_EQ(util::crc16(nullptr, 0), 0);
    EXPECT_EQ(Crc(""), 0);
}

TEST(Crc16, BytesAboveSevenBitsAreReadUnsigned) {
    // Each bit of 0xFF matches the register's low bit: 0xFFFF shifts to 0x00FF, which is
    // complemented to 0xFF00 and exchanged to 0x00FF. A signed read would differ.
    const char high[] = {static_cast<char>(0xFF)};
    EXPECT_EQ(util::crc16(high, 1), 0x00FF);
    // A message followed by its CRC, low byte of the catalogued value first, leaves the
    // register at this CRC's fixed residue 0xF0B8, which comes out complemented and exchanged.
    const unsigned short crc = Crc("123456789");
    std::string framed = "123456789";
    framed += static_cast<char>(crc >> 8);
    framed += static_cast<char>(crc & 0xFF);
    EXPECT_EQ(Crc(framed), ((0xF0B8 ^ 0xFFFF) & 0xFF) << 8 | (0xF0B8 ^ 0xFFFF) >> 8);
}

}  // namespace
