#pragma once

#include <GLES2/gl2.h>

#include <span>
#include <string_view>

#include "vyr/gl/objects.h"
#include "vyr/gl/vertex_format.h"

namespace vyr::gl {

struct AttribBinding {
    VertexAttrib location;
    const char* name;
};

// Compiles one shader; on failure prints "Error compiling shader:\n%s\n" with the compiler's log
// (when it gives one) and returns an empty owner.
Shader CompileShader(GLenum type, std::string_view source);

// Compiles both sources, binds the attributes to their locations and links. On failure prints
// "Error linking program:\n%s\n" with the linker's log (when it gives one) and returns an empty
// owner; the shader objects are gone either way.
Program BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                     std::span<const AttribBinding> attributes);

}  // namespace vyr::gl
