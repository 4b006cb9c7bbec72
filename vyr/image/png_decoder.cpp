#include <cstring>
#include <vector>

#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/image/png_read.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

constexpr std::size_t kSignatureBytes = 8;

struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReadState read{};
    std::vector<png_bytep> rows;
    ImagePixels pixels;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
};

// libpng's messages go to the engine's log rather than to standard error. An error must not
// return to libpng: it jumps back to the decoder's setjmp.
[[noreturn]] void LogPngError(png_structp png, png_const_charp message) {
    VYR_LOG("PNG error: %s", message);
    png_longjmp(png, 1);
}

void LogPngWarning(png_structp /*png*/, png_const_charp message) {
    VYR_LOG("PNG warning: %s", message);
}

// libpng's errors come back to the setjmp below, so this function holds nothing that needs
// destroying; the caller's PngDecode owns the structs, the rows and the buffer.
bool Decompress(PngDecode& d) {
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        std::puts("ERROR: An error occured while reading the PNG file");
        return false;
    }
    png_set_read_fn(d.png, &d.read, userReadData);
    png_set_sig_bytes(d.png, 0);
    // libpng then refuses a larger IHDR before it allocates anything for the image.
    png_set_user_limits(d.png, kMaxImageSide, kMaxImageSide);
    png_read_info(d.png, d.info);

    int depth = 0;
    int colourType = 0;
    png_get_IHDR(d.png, d.info, &d.width, &d.height, &depth, &colourType, nullptr, nullptr,
                 nullptr);
    if (DecodedImageBytes(d.width, d.height, 1) == 0) {
        std::puts("PNG image size is out of range.");
        return false;
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(d.png);
    if (depth == 16) png_set_strip_16(d.png);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    // Every sample is now one byte.
    d.channels = png_get_channels(d.png, d.info);
    const std::size_t bytes = DecodedImageBytes(d.width, d.height, d.channels);
    const std::size_t rowBytes = std::size_t{d.width} * d.channels;
    if (bytes == 0 || png_get_rowbytes(d.png, d.info) != rowBytes) return false;
    d.pixels.reset(static_cast<std::uint8_t*>(std::malloc(bytes)));
    if (!d.pixels) {
        std::puts("Not enough memory to allocate an image buffer");
        return false;
    }
    // libpng merges each interlace pass into what the row already holds.
    if (passes > 1) std::memset(d.pixels.get(), 0, bytes);
    d.rows.resize(d.height);
    for (png_uint_32 i = 0; i < d.height; ++i) d.rows[i] = d.pixels.get() + i * rowBytes;
    png_read_image(d.png, d.rows.data());
    return true;
}

}  // namespace

void userReadData(png_structp png, png_bytep destination, png_size_t length) {
    auto* read = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (length > static_cast<std::size_t>(read->end - read->next)) {
        png_error(png, "read beyond the end of the data");
    }
    std::memcpy(destination, read->next, length);
    read->next += length;
}

bool validate(const std::uint8_t* data) {
    return png_sig_cmp(data, 0, kSignatureBytes) == 0;
}

int load_png(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
             std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    VYR_ASSERT(pixels != nullptr && width != nullptr && height != nullptr && components != nullptr);
    *pixels = nullptr;
    if (size <= 0) {
        std::puts("size of png file is negative.");
        return 0;
    }
    PngDecode d;
    d.read = {data, data + size};
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LogPngError, LogPngWarning);
    if (d.png == nullptr) {
        std::puts("ERROR: Couldn't initialize png read struct");
        return 0;
    }
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) {
        std::puts("ERROR: Couldn't initialize png info struct");
        png_destroy_read_struct(&d.png, nullptr, nullptr);
        return 0;
    }
    const bool decoded = Decompress(d);
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    if (!decoded) return 0;
    *width = static_cast<std::int32_t>(d.width);
    *height = static_cast<std::int32_t>(d.height);
    *components = d.channels;
    *pixels = d.pixels.release();
    return 1;
}

int VYR_LoadPNG(const std::uint8_t* data, std::int32_t size, std::uint8_t** pixels,
                std::int32_t* width, std::int32_t* height, std::int32_t* components) {
    return load_png(data, size, pixels, width, height, components);
}

}  // namespace vyr
