#pragma once

#include <png.h>

#include <cstdint>

// The parts of the PNG decoder that libpng calls back.
namespace vyr {

// Where one decode reads: its own, handed to libpng as the I/O pointer.
struct PngReadState {
    const std::uint8_t* next;
    const std::uint8_t* end;
};

// libpng's read callback over a PngReadState. A read past the end raises a libpng error, which
// ends the decode.
void userReadData(png_structp png, png_bytep destination, png_size_t length);

// True when data, which holds at least 8 bytes, starts with the PNG signature.
bool validate(const std::uint8_t* data);

}  // namespace vyr
