#pragma once

// The engine's integer routines.
namespace util {

// The greatest common divisor of two non-negative ints; gcd(0, 0) is 0 and gcd(a, 0) is a.
int gcd(int a, int b);

// The CRC-16 of len bytes at data (reflected polynomial 0x8408, initial value 0xFFFF, final
// complement) with its two bytes exchanged; 0 when len is 0.
unsigned short crc16(const char* data, unsigned short len);

}  // namespace util
