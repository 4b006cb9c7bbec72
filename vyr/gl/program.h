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

// Attaches the shaders that compiled (an empty owner is left out, and the link then fails with
// the linker's own words), binds the attributes to their locations and links. On failure prints
// "Error linking program:\n%s\n" with the linker's log (when it gives one) and returns an empty
// owner. The shaders stay the caller's: a linked program holds them no longer.
Program LinkProgram(const Shader& vertex, const Shader& fragment,
                    std::span<const AttribBinding> attributes);

// CompileShader for both sources, then LinkProgram; the shader objects are gone either way.
Program BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                     std::span<const AttribBinding> attributes);

}  // namespace vyr::gl
