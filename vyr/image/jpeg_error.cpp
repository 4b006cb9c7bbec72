#include "vyr/image/jpeg_error.h"

#include <type_traits>

namespace vyr {

namespace {

static_assert(std::is_standard_layout_v<JpegErrorManager>);

[[noreturn]] void ReturnToDecoder(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    std::printf("JPEG error: %s\n", message);
    AbandonJpeg(cinfo);
}

}  // namespace

void AbandonJpeg(j_common_ptr cinfo) {
    // pub is the first member of a standard-layout struct, so the two addresses are one.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager) {
    jpeg_error_mgr* errors = jpeg_std_error(&manager.pub);
    errors->error_exit = ReturnToDecoder;
    return errors;
}

}  // namespace vyr
