/*
 * Turns a JPEG held in memory into a malloc'ed pixel buffer. load_jpeg keeps the state in a
 * JpegDecode, lets Decompress fill it, then destroys the decompressor on success and failure
 * alike. A libjpeg error or a stop from LimitScans leaves through the one jump buffer, makes
 * Decompress return false and ends as a result of 0.
 */
#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/image/jpeg_memory_source.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Each progressive scan makes libjpeg walk the whole image again; real files have about ten.
constexpr int kMaxScans = 1000;

struct JpegDecode {
    // Zeroed, so that jpeg_destroy_decompress finds a null memory manager and frees nothing if
    // creation failed early.
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    jpeg_progress_mgr progress{};
    ImagePixels pixels;
};

// libjpeg calls this as decoding advances, also inside jpeg_start_decompress; scan 1001 ends the
// decode.
void LimitScans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        std::puts("JPEG file has too many scans.");
        AbandonJpeg(cinfo);
    }
}

// libjpeg's errors come back to the setjmp below, so this function holds nothing that needs
// destroying; the caller's JpegDecode owns the decompressor and the buffer.
bool Decompress(JpegDecode& d, const std::uint8_t* data, std::int32_t size) {
    // The error manager must be in place before creation, which can itself raise an error.
    d.cinfo.err = InstallJpegErrors(d.errors);
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&d.cinfo);
    // Set after creation, because jpeg_create_decompress clears the struct except for err and
    // client_data.
    d.progress.progress_monitor = LimitScans;
    d.cinfo.progress = &d.progress;
    set_memsrc_jpeg(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    // One component is enough to test the sides and pixel count here; output_components is set by
    // jpeg_start_decompress, which may already allocate for the whole image.
    if (DecodedImageBytes(d.cinfo.image_width, d.cinfo.image_height, 1) == 0) {
        std::puts("JPEG image size is out of range.");
        return false;
    }
    jpeg_start_decompress(&d.cinfo);
    const std::size_t bytes =
        DecodedImageBytes(d.cinfo.output_width, d.cinfo.output_height, d.cinfo.output_components);
    if (bytes == 0) return false;
    d.pixels.reset(static_cast<std::uint8_t*>(std::malloc(bytes)));
    if (!d.pixels) {
        std::puts("Not enough memory to allocate an image buffer");
        return false;
    }
    // A row of 100 RGB pixels takes 300 bytes, so scanline 2 starts at byte 600.
    const std::size_t rowBytes = std::size_t{d.cinfo.output_width} * d.cinfo.output_components;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = d.pixels.get() + d.cinfo.output_scanline * rowBytes;
        // The source never suspends, so every call delivers a row.
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

}  // namespace

int load_jpeg(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
              std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    VYR_ASSERT(pixels != nullptr && width != nullptr && height != nullptr && components != nullptr);
    *pixels = nullptr;
    if (size < 1) {
        std::puts("size of jpg file is negative.");
        return 0;
    }
    JpegDecode d;
    const bool decoded = Decompress(d, data, size);
    const auto w = static_cast<std::int32_t>(d.cinfo.output_width);
    const auto h = static_cast<std::int32_t>(d.cinfo.output_height);
    const std::int32_t c = d.cinfo.output_components;
    jpeg_destroy_decompress(&d.cinfo);
    // On failure a partly filled buffer is still owned by d and is freed with it.
    if (!decoded) return 0;
    *width = w;
    *height = h;
    *components = c;
    *pixels = d.pixels.release();
    return 1;
}

int VYR_LoadJPG(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    return load_jpeg(data, size, pixels, width, height, components);
}

}  // namespace vyr
