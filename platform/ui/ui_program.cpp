#include "platform/ui/ui_program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace platform {
namespace {

// Positions stay highp: fragment mediump is 16 bits on phones, and a 2000-point-wide window
// needs more than that in the vertex stage.
constexpr const char* kVertexSource = R"(
attribute highp vec2 a_position;
attribute mediump vec2 a_texcoord;
attribute lowp vec4 a_color;
uniform highp vec4 u_toClip;
varying mediump vec2 v_texcoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

constexpr const char* kFragmentSource = R"(
precision mediump float;
uniform sampler2D u_texture;
varying mediump vec2 v_texcoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GlShader compile(GLenum type, const char* source) {
    GlShader shader(glCreateShader(type));
    if (!shader) return shader;
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log(LogPriority::Error, "ui", "2D shader: " + infoLog(shader.get(), false));
        shader.reset();
    }
    return shader;
}

}  // namespace

GlProgram buildUiProgram() {
    const GlShader vertex = compile(GL_VERTEX_SHADER, kVertexSource);
    const GlShader fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource);
    if (!vertex || !fragment) return {};
    GlProgram program(glCreateProgram());
    if (!program) return program;
    glAttachShader(program.get(), vertex.get());
    glAttachShader(program.get(), fragment.get());
    glBindAttribLocation(program.get(), kUiPosition, "a_position");
    glBindAttribLocation(program.get(), kUiTexCoord, "a_texcoord");
    glBindAttribLocation(program.get(), kUiColor, "a_color");
    glLinkProgram(program.get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log(LogPriority::Error, "ui", "2D program: " + infoLog(program.get(), true));
        program.reset();
    }
    return program;
}

}  // namespace platform
