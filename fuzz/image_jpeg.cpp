// Decodes the input as a JPEG file held in memory.

#include <cstddef>
#include <cstdint>

#include "fuzz/image_decoder.h"
#include "vyr/image/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Components: libjpeg's default output: grey, RGB or CMYK.
    fuzz::DecodeAndCheck(vyr::load_jpeg, data, size, {1, 3, 4});
    return 0;
}
