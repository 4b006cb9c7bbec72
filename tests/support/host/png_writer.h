#pragma once

#include <cstdint>
#include <vector>

namespace test {

// A PNG file of straight RGBA pixels, top row first: for packaged pictures made by a test.
std::vector<unsigned char> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
// One colour all over.
std::vector<unsigned char> solidPng(int width, int height, uint32_t rgba);

}  // namespace test
