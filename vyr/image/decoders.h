#pragma once

#include <cstdint>

#include "vyr/image/decoded_image.h"

// Decoders of pictures held whole in memory. Each takes (data, size) and nothing else, keeps its
// state in the call, and never reads outside data + size.
//
// On success the result is 1 and the outputs hold a malloc'ed buffer of top-down rows (see
// decoded_image.h; the caller frees it), its width and height in pixels and its components.
// On failure the result is 0, *pixels is null and the other outputs are not to be used.
// A header claiming a side above kMaxImageSide or more than kMaxImagePixels pixels is refused
// before anything is allocated. Our messages go to standard output; the warnings and errors of
// libpng and libjpeg go to the engine's log.
namespace vyr {

// 1 grey, 3 RGB, 4 CMYK, as libjpeg converts by default. Data ending early decodes with its
// missing rows filled by libjpeg; data ending inside the header is refused.
int load_jpeg(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
              std::int32_t* width, std::int32_t* height, std::int32_t* components);

// Palette to RGB, grey below 8 bits to 8, transparency to alpha, 16-bit samples cut to 8:
// 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA, as the file stores them (no gamma applied).
int load_png(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components);

// The 12-byte core header or an info header of 40 bytes or more; 1, 4 and 8 bits through the
// palette (8 and 4 also run-length coded), 16 and 32 through bit fields or the fixed masks, 24 as
// stored; rows bottom-up or top-down. Always 3 components, red, green, blue (alpha is dropped).
// Pixels that run-length codes leave out take palette entry 0; indices past the palette are black.
int load_bmp(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components);

// Colour-mapped, true-colour and grey files, plain or run-length coded, in the row and column
// order of the image descriptor: 3 components red, green, blue for 15, 16 and 24-bit colours (the
// attribute bit of 16 is not read), 4 with alpha for 32-bit colours, 1 or 2 for grey as stored.
// A colour-mapped file gives the components of its map entries; an index outside it gives 0s.
int load_tga(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components);

int VYR_LoadJPG(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components);
int VYR_LoadPNG(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components);
int VYR_LoadTGA(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components);

// One BMP palette entry as files store it.
struct tagRGBQuad {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};
static_assert(sizeof(tagRGBQuad) == 4);

// Turn a BMP's bottom-up pixel block (height rows of stride bytes) into top-down RGB rows in a
// new malloc'ed buffer. The palette has 256 entries. 1 on success, 0 for sizes out of range, a
// stride too short for the row, or a failed allocation.
int bmp_convert8(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                 std::uint8_t** pixels, std::int32_t stride, const tagRGBQuad* palette);
int bmp_convert24(const std::uint8_t* block, std::int32_t width, std::int32_t height,
                  std::uint8_t** pixels, std::int32_t stride);

}  // namespace vyr
