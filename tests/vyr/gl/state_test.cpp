/*
 * Tests the scope guards that set a piece of GL state and restore the earlier value when they are
 * destroyed. The first test sets up an unusual host state, takes a snapshot, then runs the guards
 * one scope at a time and expects the same snapshot after each. The second looks inside a scope,
 * to show that the guards do apply their state while they live.
 */
#include "vyr/gl/state.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/vyr/gl/state_snapshot.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/objects.h"
#include "vyr/gl/program.h"

namespace vyr::gl {
namespace {

TEST(GlState, EveryGuardPutsBackWhatItChanged) {
    test::GlContext context(32, 32);
    // Fills the capability record first, because the snapshot and the vertex-array guard ask it
    // whether vertex-array objects can be used.
    QueryDeviceCaps();
    const Texture texture = Texture::Create();
    const Framebuffer framebuffer = Framebuffer::Create();
    const Buffer buffer = Buffer::Create();
    const AttribBinding position[] = {{VertexAttrib::Position, "position"}};
    const Program program =
        BuildProgram("attribute vec4 position; void main() { gl_Position = position; }",
                     "void main() { gl_FragColor = vec4(1.0); }", position);
    ASSERT_TRUE(program);

    // A host state unlike the defaults, so that a guard that sets instead of restoring shows.
    glEnable(GL_BLEND);
    // Four different factors, so a guard that saved just the colour pair or mixed up source and
    // destination would be noticed.
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_ALPHA, GL_SRC_COLOR);
    glEnable(GL_SCISSOR_TEST);
    // Four different numbers show up swapped or dropped fields, which 0, 0, n, n would hide.
    glScissor(1, 2, 3, 4);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDepthFunc(GL_GEQUAL);
    glDepthMask(GL_FALSE);
    // Changes the back face alone, so that the two faces differ. A guard that restored both from
    // the front values would fail.
    glStencilFuncSeparate(GL_BACK, GL_EQUAL, 3, 0x0F);
    glStencilMaskSeparate(GL_FRONT, 0xF0);
    glViewport(2, 3, 20, 10);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    // The texture sits on unit 2 while the texture guard works on unit 0, so that guard has to
    // bring back the active unit as well as the binding.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    // Must be bound before the pointer call, which records the current buffer with the array and
    // treats the 8 as an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Get());
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(3);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    const std::vector<GLint> host = test::GlStateSnapshot();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const float client[4] = {};
    // Each entry builds its guard inside a function, so the destructor has run by the time the
    // call returns. Failures are reported by index into this list, counted from 0.
    const std::function<void()> scopes[] = {
        [] { const ScopedDepthTest guard(true); },
        [] { const ScopedDepthWrite guard(true); },
        [] { const ScopedDepthFunc guard(GL_ALWAYS); },
        [] { const ScopedBlend guard(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); },
        [] { const ScopedBlend guard(false); },
        [] { const ScopedCull guard(false); },
        [] { const ScopedCull guard(true, GL_FRONT_AND_BACK); },
        [] { const ScopedFrontFace guard(GL_CCW); },
        [] {
            // The guard's setters are chained and change function, operations and write mask, so
            // its destructor has three kinds of stencil state to put back.
            ScopedStencil guard(true);
            guard.Func(GL_NOTEQUAL, 1, 0x3).Op(GL_ZERO, GL_INCR, GL_REPLACE).WriteMask(0x80);
        },
        [] { const ScopedScissor guard(0, 0, 8, 8); },
        [] { const ScopedScissor guard(false); },
        [] { const ScopedColorMask guard(false, true, false, true); },
        [] { const ScopedViewport guard(0, 0, 5, 5); },
        [] { const ScopedClearColor guard(0, 0, 0, 0); },
        [&] { const ScopedFramebuffer guard(framebuffer.Get()); },
        [&] { const ScopedProgram guard(program.Get()); },
        [] { const ScopedTexture2D guard(GL_TEXTURE0, 0); },
        [] { const ScopedBuffer guard(GL_ARRAY_BUFFER, 0); },
        [] { const ScopedBuffer guard(GL_ELEMENT_ARRAY_BUFFER, 0); },
        [] { const ScopedVertexArray guard(0); },
        [] { const ScopedPixelStore guard(GL_UNPACK_ALIGNMENT, 1); },
        [&] {
            const ScopedAttribArray guard(3);
            // With no buffer bound the next call takes a client address, so the array loses its
            // buffer as well as its layout. Guards end in reverse order: the buffer binding comes
            // back first, then the array.
            const ScopedBuffer none(GL_ARRAY_BUFFER, 0);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_TRUE, 0, client);
            glDisableVertexAttribArray(3);
        },
    };
    for (size_t i = 0; i < std::size(scopes); ++i) {
        scopes[i]();
        EXPECT_EQ(test::GlStateSnapshot(), host) << "guard " << i;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "guard " << i;
    }
}

TEST(GlState, GuardsSetTheirStateForTheScope) {
    test::GlContext context(16, 16);
    {
        // The blend and scissor guards enable their feature as well as setting its parameters.
        const ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const ScopedScissor scissor(0, 0, 4, 4);
        const ScopedClearColor clear(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint source = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &source);
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
    // PixelAt counts rows from the top while the scissor box starts at the bottom left. Row 14 of
    // 16 is GL row 1, inside the box of 4, and row 8 is GL row 7, outside.
    EXPECT_EQ(context.PixelAt(1, 14), test::Rgba(0, 255, 0)) << "inside the scissor box";
    EXPECT_NE(context.PixelAt(8, 8), test::Rgba(0, 255, 0)) << "outside it";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
}  // namespace vyr::gl
