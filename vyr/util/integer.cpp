/*
 * Finds a greatest common divisor through the standard library and computes a bit-by-bit CRC-16
 * without a table.
 */
#include "vyr/util/integer.h"

#include <numeric>

#include "vyr/util/log.h"

namespace util {

int gcd(int a, int b) {
    VYR_ASSERT(a >= 0);
    VYR_ASSERT(b >= 0);
    return std::gcd(a, b);
}

unsigned short crc16(const char* data, unsigned short len) {
    if (len == 0) return 0;
    constexpr unsigned kPolynomial = 0x8408;  // 0x1021 bit-reversed
    unsigned crc = 0xFFFF;
    for (unsigned short i = 0; i < len; ++i) {
        unsigned byte = static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit, byte >>= 1) {
            crc = ((crc ^ byte) & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
        }
    }
    // Without the mask, the bits that ~ sets above bit 15 would come down with x >> 8. The swap
    // turns 0x1234 into 0x3412.
    const unsigned x = ~crc & 0xFFFF;
    return static_cast<unsigned short>(((x & 0xFF) << 8) | (x >> 8));
}

}  // namespace util
