#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace vyr {

// Where a GL check stands in the source. The macro below fills it with constants, so a check
// that finds no error formats nothing; the text is put together only when an error fires.
struct SourceSite {
    const char* file;  // relative to the project's root
    const char* function;
    int line;
};

// "vyr/gl/texture.cpp(Upload: line 40)"
std::string FormatSourceSite(const SourceSite& site);

// GL's name of an error code; "unknown error!" for a code that is none of ES 2.0's.
const char* GLErrorName(GLenum error);

// Logs a pending error with the text of the site; the caller carries on with its work.
[[gnu::cold]] void VYR_ReportGLError(GLenum error, const SourceSite& site);

// Reads the GL error state once (which clears the flag that was read). GL thread only.
inline void VYR_CheckGLError(const SourceSite& site) {
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) [[unlikely]] {
        VYR_ReportGLError(error, site);
    }
}

}  // namespace vyr

// Ends a block of GL calls.
#define VYR_CHECK_GL_ERROR() \
    ::vyr::VYR_CheckGLError(::vyr::SourceSite{__FILE__, __func__, __LINE__})
