// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "platform/services/log.h"
#include "platform/ui/picture.h"

namespace platform {
namespace {

// base must stay the first member: libjpeg hands back a pointer to it, and onError casts that to
// the whole struct.
struct ErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg's error_exit must not return to its caller. The text is formatted before the jump, since
// decodeJpeg logs it after decodeInto has given up.
[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void ignoreMessage(j_common_ptr /*info*/) {}

// Only trivially destructible locals live here, so that the long jump skips no destructor;
// the caller owns the pixels. RGB rows are written at the start of each RGBA row, then spread.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors,
                std::span<const unsigned char> bytes, Picture& picture) {
    // Set before the first libjpeg call, as even creating the decompressor can fail; an error
    // below lands here with a nonzero value.
    if (setjmp(errors.jump) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxPictureSide ||
        info.image_height > kMaxPictureSide) {
        return false;
    }
    // jpeg_read_header picks a default output space, so the choice must come after it and before
    // the start. Grey files come out as RGB too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    picture.rgba.resize(stride * static_cast<size_t>(picture.height));
    while (info.output_scanline < info.output_height) {
        uint8_t* row = &picture.rgba[stride * info.output_scanline];
        JSAMPROW rows[] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        // Right to left, because both layouts share the row: going left to right, the alpha of
        // pixel 0 would overwrite byte 3, the red of pixel 1, before it was read.
        for (int x = picture.width - 1; x >= 0; --x) {
            row[x * 4 + 3] = 255;
            row[x * 4 + 2] = row[x * 3 + 2];
            row[x * 4 + 1] = row[x * 3 + 1];
            row[x * 4 + 0] = row[x * 3 + 0];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<Picture> decodeJpeg(std::span<const unsigned char> bytes, const std::string& name) {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = ignoreMessage;
    Picture picture;
    const bool decoded = decodeInto(info, errors, bytes, picture);
    // Runs on success, refusal and error alike; info outlives the jump because it belongs to this
    // function.
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        Log(LogPriority::Error, "ui", "broken or unsupported JPEG " + name + ": " + errors.message);
        return std::nullopt;
    }
    return picture;
}

}  // namespace platform
