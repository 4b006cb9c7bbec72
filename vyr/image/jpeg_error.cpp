#include "vyr/image/jpeg_error.h"

#include <type_traits>

#include "vyr/util/log.h"

namespace vyr {

namespace {

static_assert(std::is_standard_layout_v<JpegErrorManager>);

[[noreturn]] void ReturnToDecoder(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    std::printf("JPEG error: %s\n", message);
    AbandonJpeg(cinfo);
}

// Warnings (a corrupt but decodable stream) go to the engine's log rather than standard error.
void LogJpegMessage(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    VYR_LOG("JPEG warning: %s", message);
}

}  // namespace

void AbandonJpeg(j_common_ptr cinfo) {
    // pub is the first member of a standard-layout struct, so the two addresses are one.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager) {
    jpeg_error_mgr* errors = jpeg_std_error(&manager.pub);
    errors->error_exit = ReturnToDecoder;
    errors->output_message = LogJpegMessage;
    return errors;
}

}  // namespace vyr
