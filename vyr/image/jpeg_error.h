#pragma once

#include <csetjmp>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>

#include <jpeglib.h>

namespace vyr {

// libjpeg's standard error manager, except that a fatal error prints its message and jumps back
// to `jump` instead of ending the program. The function that calls setjmp on it must hold no
// object with a destructor, nor may any frame between it and libjpeg.
struct JpegErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager);

// Jumps back without a message: for a limit of our own that libjpeg knows no code for.
[[noreturn]] void AbandonJpeg(j_common_ptr cinfo);

}  // namespace vyr
