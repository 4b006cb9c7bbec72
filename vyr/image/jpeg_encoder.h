#pragma once

#include <cstdint>

// JPEG encoding of an RGB image at quality 80, baseline. The rows of rgb (width x 3 bytes each,
// no gap) run from the bottom of the picture up, as glReadPixels returns them; the file shows the
// picture upright.
namespace vyr {

// Writes the file at path; false, with a message, when it cannot be opened or written.
bool save_jpeg_ToFile(const char* path, const std::uint8_t* rgb, std::int32_t width,
                      std::int32_t height);

// Encodes into buffer, which holds capacity bytes. The encoded size, or 0 when it does not fit
// or the image cannot be encoded.
std::int32_t save_jpeg(std::uint8_t* buffer, std::int32_t capacity, const std::uint8_t* rgb,
                       std::int32_t width, std::int32_t height);

}  // namespace vyr
