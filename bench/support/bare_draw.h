#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace bench {

// The program a frame drew with last and the values of its uniforms then: what a bare GL
// program sets to draw the same thing.
struct UniformValue {
    GLint location = -1;
    GLenum type = 0;
    std::string name;
    std::vector<GLfloat> floats;  // float, vector and matrix types
    std::vector<GLint> ints;      // int, bool and sampler types
};

struct ProgramState {
    GLuint program = 0;
    std::vector<UniformValue> uniforms;
    std::vector<GLint> attributes;  // the active attribute locations

    // The captured uniform of that name; null when the program has none.
    const UniformValue* Find(const std::string& name) const;
};

// Reads the current program and its uniforms.
ProgramState CaptureCurrentProgram();

// Sets every captured uniform on the program, which must be current.
void ApplyUniforms(const ProgramState& state);

// Points the active attributes of a format 274 vertex (position 0, normal 1, texcoord0 3) at the
// bound vertex buffer.
void SetVertexAttributes(const ProgramState& state);

// The GL state the engine's frame draws meshes in: depth test less, back faces culled with
// counter-clockwise fronts, over a cleared target of that size.
void BeginBareFrame(int width, int height);

// Pixels (RGBA) of the whole target whose channels differ from the other's by more than 2.
long CountDifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
std::vector<unsigned char> ReadTarget(int width, int height);

}  // namespace bench
