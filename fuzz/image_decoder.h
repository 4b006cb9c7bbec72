#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "fuzz/check.h"
#include "vyr/image/decoded_image.h"

namespace fuzz {

using Decoder = int (*)(const std::uint8_t*, std::int32_t, std::uint8_t**, std::int32_t*,
                        std::int32_t*, std::int32_t*);

// Decodes one input and checks what every decoder promises: 1 with a buffer of exactly width x
// height x components bytes within the image limits, or 0 with no buffer. Every byte of the
// buffer is read, so that one too short for its size is caught.
inline void DecodeAndCheck(Decoder decoder, const std::uint8_t* data, std::size_t size,
                           std::initializer_list<std::int32_t> components) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t count = 0;
    const int result =
        decoder(data, static_cast<std::int32_t>(size), &pixels, &width, &height, &count);
    const vyr::ImagePixels owned(pixels);
    FUZZ_CHECK(result == 0 || result == 1);
    if (result == 0) {
        FUZZ_CHECK(pixels == nullptr);
        return;
    }
    FUZZ_CHECK(pixels != nullptr);
    bool known = false;
    for (const std::int32_t c : components) known = known || c == count;
    FUZZ_CHECK(known);
    const std::size_t bytes = vyr::DecodedImageBytes(width, height, count);
    FUZZ_CHECK(bytes != 0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += pixels[i];
    // Keeps the reads from being optimised away.
    volatile unsigned sink = sum;
    static_cast<void>(sink);
}

}  // namespace fuzz
