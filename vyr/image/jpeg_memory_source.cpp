/*
 * Presents the whole file to libjpeg as input that is already loaded, so reading needs no refill
 * until the bytes run out.
 */
#include "vyr/image/jpeg_memory_source.h"

#include <algorithm>

namespace vyr {

void memsrc_init_term(j_decompress_ptr /*cinfo*/) {}

boolean memsrc_fill_input(j_decompress_ptr cinfo) {
    // Static, because libjpeg goes on reading these two bytes after the callback has returned.
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    std::puts("Premeture end of jpeg file(1)");
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void memsrc_skip_input(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    // With 10 bytes left, a skip of 65 moves 10 and leaves none, so the next read gets the end
    // marker.
    const std::size_t skip = std::min(static_cast<std::size_t>(count), source->bytes_in_buffer);
    source->next_input_byte += skip;
    source->bytes_in_buffer -= skip;
}

// Call after jpeg_create_decompress, whose pool it allocates from, and before jpeg_read_header.
void set_memsrc_jpeg(j_decompress_ptr cinfo, const std::uint8_t* data, std::int32_t size) {
    auto* source = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    source->next_input_byte = data;
    source->bytes_in_buffer = size > 0 ? static_cast<std::size_t>(size) : 0;
    source->init_source = memsrc_init_term;
    source->fill_input_buffer = memsrc_fill_input;
    source->skip_input_data = memsrc_skip_input;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = memsrc_init_term;
    cinfo->src = source;
}

}  // namespace vyr
