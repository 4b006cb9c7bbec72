#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// A decoded image is a malloc'ed buffer of top-down rows, width x components bytes each with no
// gap, one byte per sample; the decoders hand it over and the receiver frees it.
namespace vyr {

struct MallocFree {
    void operator()(void* block) const noexcept { std::free(block); }
};

// Holds a decoder's buffer where the engine keeps one; release() hands it on to a C interface.
using ImagePixels = std::unique_ptr<std::uint8_t, MallocFree>;

// What any decoder takes. The pixel limit keeps a 4-component image at 256 MiB.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// The bytes of a decoded image of that size, or 0 when a side is not positive or the image is
// beyond the limits above. Computed in 64 bits, so no header can make it wrap.
constexpr std::size_t DecodedImageBytes(std::int64_t width, std::int64_t height, int components) {
    if (width <= 0 || height <= 0 || components < 1 || components > 4) return 0;
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        return 0;
    }
    return static_cast<std::size_t>(width * height * components);
}

}  // namespace vyr
