/*
 * Checks the owning wrappers for GL names and the record of device capabilities. The wrapper tests
 * follow a name through creation, moves, release and destruction, and ask the driver with the glIs
 * calls whether the object still exists. The capability test overrides a process-wide record, then
 * queries the driver to undo that.
 */
#include "vyr/gl/objects.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <utility>

#include "tests/support/gl_context.h"
#include "vyr/gl/caps.h"

namespace vyr::gl {
namespace {

TEST(GlObjects, OwnersDeleteOnceAndMoveTheirName) {
    test::GlContext context;
    GLuint name = 0;
    {
        Texture texture = Texture::Create();
        name = texture.Get();
        ASSERT_NE(name, 0u);
        // A generated name becomes a texture object when it is first bound; before that
        // glIsTexture would return false.
        glBindTexture(GL_TEXTURE_2D, name);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_TRUE(glIsTexture(name));

        Texture moved = std::move(texture);
        EXPECT_FALSE(texture);  // NOLINT(bugprone-use-after-move): the empty state is defined
        EXPECT_EQ(moved.Get(), name);
        Texture assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Get(), name);
        EXPECT_TRUE(glIsTexture(name));
    }
    // The last owner has left its scope, so the name must be gone; the two emptied wrappers had
    // nothing to delete.
    EXPECT_FALSE(glIsTexture(name));

    Buffer buffer = Buffer::Create();
    const GLuint released = buffer.Release();
    EXPECT_FALSE(buffer);
    glBindBuffer(GL_ARRAY_BUFFER, released);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_TRUE(glIsBuffer(released)) << "a released name is the caller's";
    // After Release the wrapper no longer deletes the buffer, so the test has to.
    glDeleteBuffers(1, &released);

    const Shader shader = Shader::Create(GLenum{GL_FRAGMENT_SHADER});
    EXPECT_TRUE(glIsShader(shader.Get()));
    const Program program = Program::Create();
    EXPECT_TRUE(glIsProgram(program.Get()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlObjects, AbandonedNamesOfALostContextDeleteNothingInTheNewOne) {
    test::GlContext context;
    Framebuffer old = Framebuffer::Create();
    ASSERT_TRUE(old);
    context.Lose();

    Framebuffer fresh = Framebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fresh.Get());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The rest of the test depends on this clash of numbers: without it a stray delete through the
    // old wrapper would hit nothing.
    ASSERT_EQ(fresh.Get(), old.Get()) << "the new context reuses the number";
    // Abandon has to come before the assignment. Assigning over a wrapper that still held the
    // number would delete the framebuffer that fresh owns.
    old.Abandon();
    old = Framebuffer();
    EXPECT_TRUE(glIsFramebuffer(fresh.Get()));
}

TEST(DeviceCaps, ReadsTheDriverAndLetsTestsClearAFlag) {
    test::GlContext context;
    const DeviceCaps caps = QueryDeviceCaps();
    EXPECT_TRUE(caps.vertexArrayObjects);
    EXPECT_TRUE(caps.uintIndices);
    EXPECT_TRUE(caps.packedDepthStencil);
    EXPECT_GE(caps.maxTextureSize, 2048);

    {
        const VertexArray vertexArray = VertexArray::Create();
        ASSERT_TRUE(vertexArray);
        BindVertexArray(vertexArray.Get());
        EXPECT_EQ(BoundVertexArray(), vertexArray.Get());
        BindVertexArray(0);
    }

    DeviceCaps without = caps;
    without.vertexArrayObjects = false;
    without.maxTextureSize = 1024;
    // Caps() now returns this edited copy, whatever the driver supports, until the next query
    // replaces it.
    SetDeviceCapsForTesting(without);
    EXPECT_FALSE(Caps().vertexArrayObjects);
    EXPECT_EQ(Caps().maxTextureSize, 1024);
    // With the flag cleared Create gives an empty wrapper and the bound object reads as 0, so
    // callers need no branch of their own.
    EXPECT_FALSE(VertexArray::Create()) << "the fallback makes no vertex-array objects";
    EXPECT_EQ(BoundVertexArray(), 0u);

    EXPECT_TRUE(QueryDeviceCaps().vertexArrayObjects) << "asking the driver again restores it";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vyr::gl
