/*
 * Clears a small test context and reads it back, checks its depth and stencil sizes, and confirms
 * that GL calls work again after Lose().
 */
#include "tests/support/gl_context.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace {

TEST(GlContext, ClearsAndReadsBackWithDepthAndStencil) {
    test::GlContext gl(8, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // (7, 3) is the last column and row of the 8 x 4 target.
    EXPECT_EQ(gl.PixelAt(7, 3), test::Rgba(255, 0, 0));

    GLint depth = 0;
    GLint stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);

    gl.Lose();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
