#include "vyr/image/jpeg_encoder.h"

#include <jerror.h>

#include <cstdio>

#include "vyr/image/jpeg_error.h"
#include "vyr/io/file.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

constexpr int kQuality = 80;

struct JpegEncode {
    jpeg_compress_struct cinfo{};
    JpegErrorManager errors{};
    jpeg_destination_mgr buffer{};  // used when encoding into memory
};

void BufferInit(j_compress_ptr /*cinfo*/) {}
void BufferTerm(j_compress_ptr /*cinfo*/) {}

// libjpeg calls this only when the buffer is full.
boolean BufferFull(j_compress_ptr cinfo) {
    cinfo->err->msg_code = JERR_BUFFER_SIZE;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    return FALSE;
}

// libjpeg's errors come back to the setjmp below, so this function holds nothing that needs
// destroying. Writes to file when there is one, else into e.buffer.
bool Compress(JpegEncode& e, std::FILE* file, const std::uint8_t* rgb, std::int32_t width,
              std::int32_t height) {
    e.cinfo.err = InstallJpegErrors(e.errors);
    if (setjmp(e.errors.jump) != 0) return false;
    jpeg_create_compress(&e.cinfo);
    if (file != nullptr) {
        jpeg_stdio_dest(&e.cinfo, file);
    } else {
        e.cinfo.dest = &e.buffer;
    }
    // Negative sizes become huge ones, which libjpeg refuses.
    e.cinfo.image_width = static_cast<JDIMENSION>(width);
    e.cinfo.image_height = static_cast<JDIMENSION>(height);
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, kQuality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    const std::size_t rowBytes = std::size_t{e.cinfo.image_width} * 3;
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        const std::size_t fromBottom = e.cinfo.image_height - 1 - e.cinfo.next_scanline;
        // libjpeg only reads the rows it is given.
        auto* row = const_cast<JSAMPLE*>(rgb + fromBottom * rowBytes);
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

}  // namespace

bool save_jpeg_ToFile(const char* path, const std::uint8_t* rgb, std::int32_t width,
                      std::int32_t height) {
    VYR_ASSERT(path != nullptr && rgb != nullptr);
    io::UniqueFile file(std::fopen(path, "wb"));
    if (!file) {
        std::puts("Save file error!");
        return false;
    }
    JpegEncode e;
    const bool encoded = Compress(e, file.get(), rgb, width, height);
    jpeg_destroy_compress(&e.cinfo);
    // The close is checked too: a file the system could not finish is no saved picture.
    if (!io::FinishWriting(file) || !encoded) {
        std::puts("Save file error!");
        return false;
    }
    return true;
}

std::int32_t save_jpeg(std::uint8_t* buffer, std::int32_t capacity, const std::uint8_t* rgb,
                       std::int32_t width, std::int32_t height) {
    VYR_ASSERT(buffer != nullptr && rgb != nullptr);
    if (capacity <= 0) return 0;
    JpegEncode e;
    e.buffer.next_output_byte = buffer;
    e.buffer.free_in_buffer = static_cast<std::size_t>(capacity);
    e.buffer.init_destination = BufferInit;
    e.buffer.empty_output_buffer = BufferFull;
    e.buffer.term_destination = BufferTerm;
    const bool encoded = Compress(e, nullptr, rgb, width, height);
    const auto written = static_cast<std::int32_t>(capacity - e.buffer.free_in_buffer);
    jpeg_destroy_compress(&e.cinfo);
    return encoded ? written : 0;
}

}  // namespace vyr
