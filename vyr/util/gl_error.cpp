/*
 * Turns a GL error code into one log entry: VYR_CheckGLError reads the code, and VYR_ReportGLError
 * joins the site's text with the code's name.
 */
#include "vyr/util/gl_error.h"

#include "vyr/util/log.h"

namespace vyr {

std::string FormatSourceSite(const SourceSite& site) {
    return std::string(site.file) + "(" + site.function + ": line " + std::to_string(site.line) +
           ")";
}

const char* GLErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default: return "unknown error!";
    }
}

// The code comes in as an argument because glGetError has already cleared it; another call here
// would not return it.
void VYR_ReportGLError(GLenum error, const SourceSite& site) {
    // The log adds a newline of its own, so the entry ends in two.
    VYR_LOG_ERR("%s:GL got error! (%s)\n", FormatSourceSite(site).c_str(), GLErrorName(error));
}

}  // namespace vyr
