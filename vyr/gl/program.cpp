/*
 * Turns GLSL text into a linked program, or into an empty owner when a step fails. BuildProgram
 * compiles both sources and passes the results on even if one is empty, so one run can print the
 * logs of both shaders and of the linker. PrintLog serves both kinds of object.
 */
#include "vyr/gl/program.h"

#include <cstdio>
#include <string>

namespace vyr::gl {
namespace {

// The getters are parameters because shaders and programs have separate queries of the same shape.
// GL's length counts the closing zero, so a length of 1 also means an empty log.
template <class GetLength, class GetLog>
void PrintLog(const char* heading, GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return;
    std::string log(static_cast<size_t>(length), '\0');
    getLog(object, length, nullptr, log.data());
    // Cuts at the first zero: a length of 6 for "error" leaves 5 characters.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    std::printf("%s:\n%s\n", heading, log.c_str());
}

}  // namespace

Shader CompileShader(GLenum type, std::string_view source) {
    Shader shader = Shader::Create(type);
    if (!shader) return shader;
    const GLchar* text = source.data();
    // A string_view need not end in a zero, so GL is given the length.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &length);
    glCompileShader(shader.Get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        PrintLog("Error compiling shader", shader.Get(), glGetShaderiv, glGetShaderInfoLog);
        shader.Reset();
    }
    return shader;
}

Program LinkProgram(const Shader& vertex, const Shader& fragment,
                    std::span<const AttribBinding> attributes) {
    Program program = Program::Create();
    if (!program) return program;
    if (vertex) glAttachShader(program.Get(), vertex.Get());
    if (fragment) glAttachShader(program.Get(), fragment.Get());
    // Bindings take effect at the next link, so they have to be set before glLinkProgram.
    for (const AttribBinding& binding : attributes) {
        glBindAttribLocation(program.Get(), Location(binding.location), binding.name);
    }
    glLinkProgram(program.Get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        PrintLog("Error linking program", program.Get(), glGetProgramiv, glGetProgramInfoLog);
        program.Reset();
        return program;
    }
    // Linked programs keep their code; the shader objects can go with their owners.
    if (vertex) glDetachShader(program.Get(), vertex.Get());
    if (fragment) glDetachShader(program.Get(), fragment.Get());
    return program;
}

Program BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                     std::span<const AttribBinding> attributes) {
    const Shader vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const Shader fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    return LinkProgram(vertex, fragment, attributes);
}

}  // namespace vyr::gl
