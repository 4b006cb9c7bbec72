/*
 * Records the GL program that is current, with its uniform values, so that a bare GL loop can draw
 * the same thing again. CaptureCurrentProgram has to run while that program is still current. A
 * bare draw then calls BeginBareFrame, makes the program current, binds a vertex buffer and passes
 * the captured state to ApplyUniforms and SetVertexAttributes. The stored locations hold for that
 * one program until it is linked again. ReadTarget and CountDifferingPixels serve to compare two
 * drawn images.
 */
#include "bench/support/bare_draw.h"

#include <array>
#include <cstdlib>

#include "bench/support/scenes.h"

namespace bench {

// Array elements are stored one by one, so they are found as name[0], name[1] and so on. The
// pointer leads into the uniforms vector and dies with the state or when the vector grows.
const UniformValue* ProgramState::Find(const std::string& name) const {
    for (const UniformValue& u : uniforms) {
        if (u.name == name) return &u;
    }
    return nullptr;
}

namespace {

// Floats per element of a float type; 0 for the integer types.
int FloatCount(GLenum type) {
    switch (type) {
        case GL_FLOAT: return 1;
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4:
        case GL_FLOAT_MAT2: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: return 0;
    }
}

// The counterpart of FloatCount: a type counted there gives 0 here, so at most one of a uniform's
// two value arrays is filled. A sampler's single integer is its texture unit.
int IntCount(GLenum type) {
    switch (type) {
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE: return 1;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: return 2;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: return 3;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: return 4;
        default: return 0;
    }
}

}  // namespace

ProgramState CaptureCurrentProgram() {
    ProgramState state;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    state.program = static_cast<GLuint>(current);
    GLint count = 0;
    glGetProgramiv(state.program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 256> name{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(state.program, static_cast<GLuint>(i), name.size(), nullptr, &size,
                           &type, name.data());
        std::string base = name.data();
        // GL lists an array once, as name[0] with its size. With the suffix cut, lights[0] of size
        // 4 becomes lights[0] to lights[3] below, each with its own location. An array of size 1
        // keeps the bare name, which GL resolves to its first element.
        if (base.ends_with("[0]")) base.resize(base.size() - 3);
        for (GLint k = 0; k < size; ++k) {
            UniformValue value;
            value.name = size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            value.type = type;
            value.location = glGetUniformLocation(state.program, value.name.c_str());
            // Built-in uniforms such as gl_DepthRange are listed as active but have no location,
            // so they can't be set and are left out.
            if (value.location < 0) continue;
            // GL writes as many values as the type has and checks no length, so the arrays must
            // have their full size before the reads.
            value.floats.resize(static_cast<size_t>(FloatCount(type)));
            value.ints.resize(static_cast<size_t>(IntCount(type)));
            if (!value.floats.empty())
                glGetUniformfv(state.program, value.location, value.floats.data());
            if (!value.ints.empty())
                glGetUniformiv(state.program, value.location, value.ints.data());
            state.uniforms.push_back(std::move(value));
        }
    }
    // Other attributes are not captured, and one that the program lacks gives -1 and is skipped.
    for (const char* attribute : {"position", "normal", "texcoord0"}) {
        const GLint location = glGetAttribLocation(state.program, attribute);
        if (location >= 0) state.attributes.push_back(location);
    }
    return state;
}

void ApplyUniforms(const ProgramState& state) {
    for (const UniformValue& u : state.uniforms) {
        const GLfloat* f = u.floats.data();
        const GLint* i = u.ints.data();
        switch (u.type) {
            case GL_FLOAT: glUniform1fv(u.location, 1, f); break;
            case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, f); break;
            case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, f); break;
            case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, f); break;
            case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, 1, GL_FALSE, f); break;
            case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, f); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, f); break;
            case GL_INT_VEC2:
            case GL_BOOL_VEC2: glUniform2iv(u.location, 1, i); break;
            case GL_INT_VEC3:
            case GL_BOOL_VEC3: glUniform3iv(u.location, 1, i); break;
            case GL_INT_VEC4:
            case GL_BOOL_VEC4: glUniform4iv(u.location, 1, i); break;
            default:
                // Single ints, bools and samplers end here. The test skips a type that neither
                // count function knows, whose arrays are empty.
                if (!u.ints.empty()) glUniform1iv(u.location, 1, i);
                break;
        }
    }
}

void SetVertexAttributes(const ProgramState& state) {
    for (const GLint location : state.attributes) {
        // position 0, normal 1, texcoord0 3: the engine's fixed locations.
        const int offset = location == 0 ? 0 : location == 1 ? 12 : 24;
        // Position and normal have three floats and the texture coordinate two, which gives the
        // byte offsets 0, 12 and 24 within a vertex.
        const int size = location == 3 ? 2 : 3;
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE,
                              sizeof(Vertex), reinterpret_cast<const void*>(offset));
    }
}

void BeginBareFrame(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
}

std::vector<unsigned char> ReadTarget(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

long CountDifferingPixels(const std::vector<unsigned char>& a,
                          const std::vector<unsigned char>& b) {
    // Images of different sizes can't be compared, and -1 can't be mistaken for a count.
    if (a.size() != b.size()) return -1;
    long differing = 0;
    for (size_t p = 0; p + 3 < a.size(); p += 4) {
        // Alpha is left out. A red of 10 against 12 passes, 10 against 13 counts, and the break
        // counts a pixel once however many channels differ.
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(a[p + c] - b[p + c]) > 2) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

}  // namespace bench
