#pragma once

#include <cstdint>

#include "vyr/image/jpeg_error.h"

// A libjpeg source over one buffer that holds the whole file. The source record comes from the
// decompressor's permanent pool and dies with it; the data must outlive the decode.
namespace vyr {

void set_memsrc_jpeg(j_decompress_ptr cinfo, const std::uint8_t* data, std::int32_t size);

// Nothing to open or close.
void memsrc_init_term(j_decompress_ptr cinfo);
// Called only when the data ends before the image does: supplies an end-of-image marker, so that
// libjpeg fills the missing rows and ends with a warning.
boolean memsrc_fill_input(j_decompress_ptr cinfo);
// Skips count bytes, or what is left when fewer remain; a count of 0 or less does nothing.
void memsrc_skip_input(j_decompress_ptr cinfo, long count);

}  // namespace vyr
