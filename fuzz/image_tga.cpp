// Decodes the input as a TGA file held in memory.

#include <cstddef>
#include <cstdint>

#include "fuzz/image_decoder.h"
#include "vyr/image/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Components: as stored, 8 to 32 bits a pixel.
    fuzz::DecodeAndCheck(vyr::load_tga, data, size, {1, 2, 3, 4});
    return 0;
}
