// Decodes the input as a BMP file held in memory.

#include <cstddef>
#include <cstdint>

#include "fuzz/image_decoder.h"
#include "vyr/image/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Components: always RGB.
    fuzz::DecodeAndCheck(vyr::load_bmp, data, size, {3});
    return 0;
}
