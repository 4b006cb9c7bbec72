/*
 * Builds small shader programs in a test context and checks both outcomes. A good build must put
 * the attributes at the engine's fixed locations and leave no shader attached. A bad one must
 * return an empty program, print its logs to stdout and leave no GL error pending.
 */
#include "vyr/gl/program.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/gl_context.h"

namespace vyr::gl {
namespace {

constexpr const char* kVertex = R"(
attribute vec4 position;
attribute vec2 texcoord0;
varying vec2 v_TexCoord;
void main() {
    v_TexCoord = texcoord0;
    gl_Position = position;
})";
constexpr const char* kFragment = R"(
precision mediump float;
varying vec2 v_TexCoord;
void main() { gl_FragColor = vec4(v_TexCoord, 0.0, 1.0); })";

TEST(GlProgram, BindsTheAttributesBeforeLinking) {
    test::GlContext context;
    const AttribBinding attributes[] = {{VertexAttrib::Position, "position"},
                                        {VertexAttrib::TexCoord0, "texcoord0"}};
    const Program program = BuildProgram(kVertex, kFragment, attributes);
    ASSERT_TRUE(program);
    // The locations come from the VertexAttrib values, 0 and 3. A linker left to choose could
    // number them differently, and vertex arrays set up for those slots would then feed the wrong
    // inputs.
    EXPECT_EQ(glGetAttribLocation(program.Get(), "position"), 0);
    EXPECT_EQ(glGetAttribLocation(program.Get(), "texcoord0"), 3);
    // Starts at -1 so that a query that writes nothing cannot pass for zero.
    GLint attached = -1;
    glGetProgramiv(program.Get(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0) << "no shader object outlives the build";
}

TEST(GlProgram, FailuresPrintTheLogsAndGiveNothing) {
    test::GlContext context;
    testing::internal::CaptureStdout();
    // The undeclared name breaks compilation. The build still goes on to link, so both messages
    // are expected in the output.
    const Program broken = BuildProgram(kVertex, "void main() { gl_FragColor = nonsense; }", {});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(broken);
    EXPECT_NE(printed.find("Error compiling shader:\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Error linking program:\n"), std::string::npos) << printed;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vyr::gl
