/*
 * Checks the off-screen target that mirrors render into and sample from. It holds two textures:
 * one receives the image, the other is read by the surfaces. Validating a finished image exchanges
 * the two at reflection level 0, while inside a nested mirror it copies the part under the clip
 * rectangle. Rendering is bracketed by a switch to the target and a restore of the framebuffer and
 * viewport found before it. The tests set GL state to unusual values first, so that any state left
 * changed shows up.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "vyr/context/context.h"
#include "vyr/context/reflection_target.h"

namespace test {
namespace {

using vyr::ReflectionTarget;

constexpr int kSide = ReflectionTarget::kSide;

// For parameters with a single value. GL_VIEWPORT writes four integers and would run past this
// one.
GLint Integer(GLenum parameter) {
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

// Fills a texture of the target's size with one colour through a framebuffer of its own.
void Fill(GLuint texture, float r, float g, float b, float a) {
    // Leaves framebuffer 0 bound and the clear colour changed, so it is called before the pass
    // under test sets up its state. glClear ignores the viewport, so the whole texture is filled.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

// RGBA of one texel, x and y from the bottom left.
std::array<uint8_t, 4> Texel(GLuint texture, int x, int y) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::array<uint8_t, 4> rgba{};
    // RGBA with unsigned bytes is the combination OpenGL ES 2 accepts for every normalised colour
    // buffer. Afterwards framebuffer 0 is bound, so the bindings have to be checked before a texel
    // is read.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}

constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255};
constexpr std::array<uint8_t, 4> kBlue{0, 0, 255, 255};

class ReflectionTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        m_Context = std::make_unique<vyr::CVYR>();
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
    }
    // The context is released here while the GL context is still alive, since the fixture's
    // members are destroyed later.
    void TearDown() override { m_Context.reset(); }

    ReflectionTarget& Target() { return m_Context->m_ReflectionRT; }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<vyr::CVYR> m_Context;
};

TEST_F(ReflectionTargetTest, CreateLeavesTheBindingsAndMakesAFullTarget) {
    ASSERT_TRUE(Target().Exists());  // made by Init
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    GLuint texture = 0;
    // Objects of the test's own are bound because resetting the bindings to 0 would otherwise look
    // the same as restoring them.
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glGenTextures(1, &texture);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(m_Context->CreateReflectionResources());
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(framebuffer));
    EXPECT_EQ(Integer(GL_RENDERBUFFER_BINDING), static_cast<GLint>(renderbuffer));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(Target().Width(), kSide);
    EXPECT_EQ(Target().Height(), kSide);
    // Sampling a texture while rendering into it is undefined in GL, hence two separate textures.
    EXPECT_NE(Target().ReflectionTexture(), Target().RenderTexture());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteTextures(1, &texture);

    // Rendering into it: its viewport, then the framebuffer and viewport found.
    glViewport(3, 4, 50, 60);
    // The switch records the framebuffer and viewport in force, so the odd viewport has to be set
    // before it.
    m_Context->SwitchRTtoReflectionRT();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, kSide, kSide}));
    m_Context->ClearReflectionRT();
    std::array<GLfloat, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<GLfloat, 4>{0, 0, 0, 0}));
    m_Context->RestoreRTtoBackBuffer();
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{3, 4, 50, 60}));
    // Framebuffer 0 was bound before the switch, so that is what the restore brings back.
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);

    EXPECT_TRUE(m_Context->DestroyReflectionResources());
    // Destroying twice is allowed, and the second call reports success too.
    EXPECT_TRUE(m_Context->DestroyReflectionResources());
    EXPECT_FALSE(Target().Exists());
    EXPECT_EQ(m_Context->GetReflectionTex(), 0U);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ReflectionTargetTest, AnImageIsValidatedOnceByExchangingTheTexturesAtTheTop) {
    // Both names are noted first, as the exchange changes what the accessors return, not the
    // textures themselves.
    const GLuint sampled = Target().ReflectionTexture();
    const GLuint rendered = Target().RenderTexture();
    m_Context->SwitchRTtoReflectionRT();
    m_Context->RestoreRTtoBackBuffer();
    m_Context->m_ReflectionLevel = 0;
    m_Context->ValidateReflectionTex();
    EXPECT_EQ(Target().ReflectionTexture(), rendered);
    EXPECT_EQ(Target().RenderTexture(), sampled);
    m_Context->ValidateReflectionTex();  // the same image: nothing more
    // A second exchange would have brought the first texture back here.
    EXPECT_EQ(Target().ReflectionTexture(), rendered);
    m_Context->InvalidateReflectionTex();
    m_Context->ValidateReflectionTex();
    // After invalidation the exchange happens again, and two exchanges restore the original roles.
    EXPECT_EQ(Target().ReflectionTexture(), sampled);
    EXPECT_TRUE(Target().IsValid());
    m_Context->SwitchRTtoReflectionRT();
    // Switching to the target begins a new image, so the one validated before no longer counts.
    EXPECT_FALSE(Target().IsValid());
    m_Context->RestoreRTtoBackBuffer();
}

// Inside a nested mirror the part of the image under the clip rectangle is copied, whatever
// blending, culling and array buffer the pass has in force.
TEST_F(ReflectionTargetTest, ANestedValidationCopiesTheClipRectangleAlone) {
    // Red marks the rendered image and blue the sampled one, so a texel's colour tells whether it
    // was copied.
    Fill(Target().RenderTexture(), 1.0f, 0.0f, 0.0f, 1.0f);
    Fill(Target().ReflectionTexture(), 0.0f, 0.0f, 1.0f, 1.0f);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::vector<float> junk(64, -5.0f);
    // With an array buffer bound, GL reads client vertex pointers as offsets into it. A copy that
    // left this buffer bound would draw from the junk, whose positions lie outside the clip
    // volume.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(junk.size() * sizeof(float)), junk.data(),
                 GL_STATIC_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);  // would keep the blue everywhere
    glEnable(GL_CULL_FACE);
    // Culls every triangle, so a copy that leaves culling enabled draws nothing.
    glCullFace(GL_FRONT_AND_BACK);

    m_Context->SwitchRTtoReflectionRT();
    m_Context->m_ReflectionLevel = 1;
    // Left, top, right and bottom in clip coordinates. An x or y of 0 falls on texel kSide / 2 and
    // 1 on the far edge.
    m_Context->m_ClipRect = vyr::CRect(0.0f, 1.0f, 1.0f, 0.0f);  // the upper right quarter
    m_Context->ValidateReflectionTex();
    m_Context->RestoreRTtoBackBuffer();
    m_Context->m_ReflectionLevel = 0;

    // The copy needs its own state, and the pass must find its buffer, blending and culling as it
    // left them.
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffer));
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);

    const GLuint sampled = Target().ReflectionTexture();
    // One and three quarters of the side are the centres of the four quadrants, well away from the
    // edge of the copied area.
    constexpr int kQuarter = kSide / 4;
    EXPECT_EQ(Texel(sampled, 3 * kQuarter, 3 * kQuarter), kRed);
    EXPECT_EQ(Texel(sampled, kSide - 1, kSide - 1), kRed);
    EXPECT_EQ(Texel(sampled, kQuarter, 3 * kQuarter), kBlue);
    EXPECT_EQ(Texel(sampled, 3 * kQuarter, kQuarter), kBlue);
    EXPECT_EQ(Texel(sampled, kQuarter, kQuarter), kBlue);
    // The copy did not take the place of the rendered image.
    EXPECT_EQ(Texel(Target().RenderTexture(), kQuarter, kQuarter), kRed);

    // Made while another surface's target is bound, the copy leaves that target alone.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, 64, 64);
    m_Context->m_ClipRect = vyr::CRect(-1.0f, 1.0f, 1.0f, -1.0f);
    // Called directly, outside a switch and restore pair, so it must save and restore the bindings
    // by itself.
    EXPECT_TRUE(m_Context->CopyReflectionTex());
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(other));
    GLint attached = 0;
    // The binding can be right while the attachment was replaced, so the attached texture is
    // checked as well.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(texture));
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 64, 64}));
    // This texel was still blue after the quarter copy. The full rectangle now turns it red.
    EXPECT_EQ(Texel(Target().ReflectionTexture(), kQuarter, kQuarter), kRed);  // all of it now
    // Comes after the last texel is read and before the deletions.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &other);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(m_Log.Contains("GL got error")) << m_Log.Text();
}

TEST_F(ReflectionTargetTest, AfterALostContextTheTargetIsMadeAgain) {
    m_Gl.Lose();
    // The old object names died with the lost context, so the target must get new ones rather than
    // reuse those it holds.
    m_Context->ReloadGLResource();
    ASSERT_TRUE(Target().Exists());
    m_Context->SwitchRTtoReflectionRT();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    m_Context->RestoreRTtoBackBuffer();
    // Asks the new context, where a name counts as a texture only once it has been bound there.
    EXPECT_EQ(glIsTexture(Target().ReflectionTexture()), GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace test
