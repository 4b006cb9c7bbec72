/*
 * Runs a context the way a host view does and checks what it leaves behind and what it computes. A
 * frame is bracketed by SaveGLStates and RestoreGLStates, with the viewport, projection and timer
 * set in between, and snapshots of the GL state before and after are compared. Further tests call
 * RenderBegin alone to see when the camera counts as moved, try the limits of the setters, and
 * project points of a pick ray back to pixels. The render hooks are plain functions, so their
 * results pass through globals that SetUp or the hooks themselves refresh.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/shape.h"
#include "vyr/util/bound_box.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;
using vyr::D3DXVECTOR4;

// Everything SaveGLStates keeps, the framebuffer binding, and what the frame leaves set.
struct HostState {
    // Nine queries, three switches and two values for each of two boxes fill the 16 slots exactly.
    // The index is not checked, so another value needs a larger array.
    std::array<GLint, 16> integers{};
    std::array<GLint, 16> attribs{};
    std::array<GLfloat, 4> clear{};

    static HostState Read() {
        HostState s;
        const GLenum queries[] = {
            GL_CURRENT_PROGRAM, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
            GL_ACTIVE_TEXTURE,  GL_TEXTURE_BINDING_2D,   GL_CULL_FACE_MODE,
            GL_BLEND_SRC_RGB,   GL_BLEND_DST_RGB,        GL_FRAMEBUFFER_BINDING};
        size_t i = 0;
        for (const GLenum query : queries) {
            // GL_TEXTURE_BINDING_2D answers for the active unit alone, so after DirtyHostState the
            // binding compared is that of unit 2.
            glGetIntegerv(query, &s.integers[i++]);
        }
        s.integers[i++] = glIsEnabled(GL_SCISSOR_TEST);
        s.integers[i++] = glIsEnabled(GL_DEPTH_TEST);
        s.integers[i++] = glIsEnabled(GL_BLEND);
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        // Two numbers share a slot: x = 3 and width = 100 give 1000003. They stay distinct while x
        // is between 0 and 9999.
        s.integers[i++] = box[0] + 10000 * box[2];
        s.integers[i++] = box[1] + 10000 * box[3];
        glGetIntegerv(GL_SCISSOR_BOX, box.data());
        s.integers[i++] = box[0] + 10000 * box[2];
        s.integers[i++] = box[1] + 10000 * box[3];
        for (GLuint location = 0; location < s.attribs.size(); ++location) {
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &s.attribs[location]);
        }
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear.data());
        return s;
    }
    bool operator==(const HostState&) const = default;
};

int g_PreCalls = 0;
int g_PostCalls = 0;
std::array<GLfloat, 4> g_ClearInFrame{};
void PreRender() {
    ++g_PreCalls;
    // The clear colour has to be read from inside the frame, since the restore puts the host's
    // colour back.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, g_ClearInFrame.data());
}
void PostRender() {
    ++g_PostCalls;
}

class FrameTest : public ::testing::Test {
protected:
    FrameTest() : m_Gl(256, 192) {}

    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        ASSERT_TRUE(m_Context.Init(ShaderDir(), m_Temp.Path().string() + "/"));
        // The counters are globals and would carry over from an earlier test.
        g_PreCalls = 0;
        g_PostCalls = 0;
    }

    // What a host leaves before the view draws: a program, buffers, attributes, a texture on
    // unit 2, its own viewport, scissor, clear colour and blending.
    void DirtyHostState() {
        // GL accepts only a successfully linked program here, so one of the context's own stands
        // in for the host's.
        glUseProgram(m_Context.Programs().Name(m_Context.m_TexPixelProg));
        glGenBuffers(2, m_Buffers.data());
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
        glEnableVertexAttribArray(3);
        glGenTextures(1, &m_Texture);
        // The unit is chosen before the bind, which acts on whichever unit is active.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        // This box differs from the full 256 by 192 set during the frame, so a viewport that was
        // not restored shows up in the comparison.
        glViewport(3, 4, 100, 50);
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 2, 30, 40);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glCullFace(GL_FRONT);
    }

    // Members are destroyed in reverse order, so the context goes first, while the GL context, its
    // folder and the log still exist. Moving m_Context above them would break that.
    GlContext m_Gl;
    ScratchFolder m_Temp;
    CapturedLog m_Log;
    CVYR m_Context;
    std::array<GLuint, 2> m_Buffers{};
    GLuint m_Texture = 0;
};

TEST_F(FrameTest, AFrameBetweenSaveAndRestoreLeavesTheHostStateAsItWas) {
    ASSERT_TRUE(m_Context.AddChild(new vyr::CVYRNode()));  // NOLINT: handed to the root
    DirtyHostState();
    // Taken after the host state is set up and before the save, so it is the state the restore has
    // to reproduce.
    const HostState host = HostState::Read();
    m_Context.SetPreRender(PreRender);
    m_Context.SetPostRender(PostRender);

    // As the view draws: save, its own viewport and scissor, matrices, the frame, restore.
    m_Context.SaveGLStates();
    glViewport(0, 0, m_Gl.Width(), m_Gl.Height());
    glScissor(0, 0, m_Gl.Width(), m_Gl.Height());
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 256.0f / 192.0f, 1.0f, 1000.0f);
    m_Context.SetProjMat(projection, false);
    m_Context.SetTimer(0.0f, 0.0f);
    EXPECT_TRUE(m_Context.RenderEx());
    m_Context.RestoreGLStates();

    EXPECT_TRUE(HostState::Read() == host);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors();
    // What the frame sets and nobody restores.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE) == GL_TRUE);
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    // The background colour 0xFF097EB7 as the clear colour inside the frame.
    EXPECT_FLOAT_EQ(g_ClearInFrame[0], 9.0f / 255.0f);
    // The colour's bytes run alpha, red, green, blue: 0x09 is 9, 0x7E is 126, 0xB7 is 183, and the
    // top 0xFF gives alpha 1.
    EXPECT_FLOAT_EQ(g_ClearInFrame[1], 126.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_ClearInFrame[2], 183.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_ClearInFrame[3], 1.0f);
    EXPECT_EQ(g_PreCalls, 1);
    EXPECT_EQ(g_PostCalls, 1);
    EXPECT_EQ(m_Context.m_Pass, vyr::RenderPass::Normal);

    // Hooks set back to null are not called.
    m_Context.SetPreRender(nullptr);
    m_Context.SetPostRender(nullptr);
    m_Context.RenderEx();
    EXPECT_EQ(g_PreCalls, 1);
    EXPECT_EQ(g_PostCalls, 1);

    glDeleteBuffers(2, m_Buffers.data());
    glDeleteTextures(1, &m_Texture);
}

// A mesh in front of the default camera that notes whether blending was on when the walk
// reached it in the opaque pass.
class BlendProbe : public vyr::CVYRShape {
public:
    BlendProbe() {
        // The camera stands at the origin looking down -z, so a box from z = -11 to -9 lies
        // between the near plane at 1 and the far plane at 1000. Outside the view it could be
        // culled and the probe never reached.
        vyr::VYR_SetBox(m_OrigBoundBox, D3DXVECTOR3(-1, -1, -11), D3DXVECTOR3(1, 1, -9));
    }
    bool InternalRender() override {
        // Other passes may blend, so only the state seen in the normal pass is kept.
        if (vyr::gpVYR->m_Pass == vyr::RenderPass::Normal) {
            m_BlendInOpaquePass = glIsEnabled(GL_BLEND) == GL_TRUE ? 1 : 0;
        }
        // The base class still does its own work, so the probe otherwise takes part in the frame
        // as a shape.
        return CVYRShape::InternalRender();
    }
    int m_BlendInOpaquePass = -1;  // -1: never reached
};

TEST_F(FrameTest, TheOpaquePassDrawsUnblendedUnderAHostThatLeftAdditiveBlendingOn) {
    auto* probe = new BlendProbe();  // NOLINT(cppcoreguidelines-owning-memory): handed to the root
    ASSERT_TRUE(m_Context.AddChild(probe));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);

    m_Context.SaveGLStates();
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 256.0f / 192.0f, 1.0f, 1000.0f);
    m_Context.SetProjMat(projection, false);
    EXPECT_TRUE(m_Context.RenderEx());
    m_Context.RestoreGLStates();

    // A probe that was never reached would still hold -1 and fail here too.
    EXPECT_EQ(probe->m_BlendInOpaquePass, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND) == GL_TRUE);
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(destination, GL_ONE);
}

TEST_F(FrameTest, ARestoreWithoutASaveOnlyReports) {
    m_Context.SaveGLStates();
    // This restore uses up the save. The second one below has no partner and must not apply the
    // old saved values over the state set in between.
    m_Context.RestoreGLStates();
    DirtyHostState();
    const HostState host = HostState::Read();
    m_Context.RestoreGLStates();
    EXPECT_TRUE(HostState::Read() == host);
    EXPECT_TRUE(
        m_Log.Errors().find("Not call SaveGLStates() first before calling RestoreGLStates()!") !=
        std::string::npos);
    glDeleteBuffers(2, m_Buffers.data());
    glDeleteTextures(1, &m_Texture);
}

TEST_F(FrameTest, TheCameraCountsAsMovedBeyondOneHundredth) {
    // The first frame compares with the identity.
    m_Context.RenderBegin();
    EXPECT_FALSE(m_Context.m_bCameraChanged);
    struct Case {
        float shift;
        bool changed;
    };
    // The shifts add up: y is 0.01, then 0.021, then still 0.021. Exactly 0.01 does not count as a
    // move, and the last frame counts as still, so the comparison is not with the starting camera.
    for (const Case c : {Case{0.01f, false}, Case{0.011f, true}, Case{0.0f, false}}) {
        D3DXMATRIX camera = m_Context.GetCameraMat();
        camera._42 += c.shift;
        m_Context.SetCameraMat(camera, 0, 0.0f, 0.0f);
        m_Context.RenderBegin();
        EXPECT_EQ(m_Context.m_bCameraChanged, c.changed) << c.shift;
    }
}

TEST_F(FrameTest, LimitsAreClampedAsTheirSettersSay) {
    m_Context.SetMaxHMapShadowLights(15);
    EXPECT_EQ(m_Context.GetMaxHMapShadowLights(), 10);
    // Only the upper end is limited: 15 became 10, but -3 is kept.
    m_Context.SetMaxHMapShadowLights(-3);
    EXPECT_EQ(m_Context.GetMaxHMapShadowLights(), -3);
    m_Context.SetMaxShadowVolumeLights(11);
    EXPECT_EQ(m_Context.GetMaxShadowvolumeLights(), 10);
    // This setter has a lower bound instead: 1, 0 and -5 all become 2, while 3 below is kept.
    for (const int loops : {1, 0, -5}) {
        m_Context.SetMaxReflectionLoopCount(loops);
        EXPECT_EQ(m_Context.GetMaxReflectionLoopCount(), 2);
    }
    m_Context.SetMaxReflectionLoopCount(3);
    EXPECT_EQ(m_Context.GetMaxReflectionLoopCount(), 3);
    m_Context.SetMaxShapeActiveLights(100);
    EXPECT_EQ(m_Context.GetMaxShapeActiveLights(), 100);
}

// Where a world point lands in a view of this size, in pixels from the top left.
vyr::D3DXVECTOR2 ToPixel(const CVYR& context, const D3DXVECTOR3& world, int width, int height) {
    D3DXMATRIX toCamera;
    const D3DXMATRIX camera = context.GetCameraMat();
    vyr::D3DXMatrixInverse(&toCamera, nullptr, &camera);
    // This is the projection as it was set. The device matrix has a z flip multiplied in to pair
    // with the flipped view matrix, and the plain inverse camera used here has none.
    const D3DXMATRIX projection = context.GetProjMat();
    D3DXMATRIX toClip;
    vyr::D3DXMatrixMultiply(&toClip, &toCamera, &projection);
    D3DXVECTOR4 clip;
    vyr::D3DXVec3Transform(&clip, &world, &toClip);
    // Dividing by w gives -1 to 1 across the view. For a width of 1024, nx = 0 lands on pixel 512;
    // y is turned round because pixel rows count downwards.
    const float nx = clip.x / clip.w;
    const float ny = clip.y / clip.w;
    return {(nx + 1.0f) / 2.0f * static_cast<float>(width),
            static_cast<float>(height) - (ny + 1.0f) / 2.0f * static_cast<float>(height)};
}

// A GL-style perspective for row vectors: depth -1 on the near plane, 1 on the far one.
D3DXMATRIX GlPerspective(float fovy, float aspect, float zn, float zf) {
    D3DXMATRIX m;
    vyr::D3DXMatrixIdentity(&m);
    const float f = 1.0f / std::tan(fovy / 2.0f);
    m._11 = f / aspect;
    m._22 = f;
    m._33 = (zf + zn) / (zn - zf);
    // Puts -z, the distance in front of the camera, into w. With zn = 1 and zf = 500, a point at z
    // = -1 gets depth (501 - 1000) / 499 = -1, and one at z = -500 gets 500 / 500 = 1.
    m._34 = -1.0f;
    m._43 = 2.0f * zf * zn / (zn - zf);
    m._44 = 0.0f;
    return m;
}

TEST_F(FrameTest, APickRayRunsUnderTheFingerAtAnyViewShape) {
    D3DXMATRIX camera;
    vyr::D3DXMatrixRotationYawPitchRoll(&camera, 0.3f, -0.2f, 0.0f);
    // With row vectors the fourth row holds the camera's position.
    camera._41 = 2.0f;
    camera._42 = 1.0f;
    camera._43 = 12.0f;
    m_Context.SetCameraMat(camera, 0, 0.0f, 0.0f);
    // The host's viewport is not the view's.
    glViewport(0, 0, 17, 9);

    struct View {
        int width;
        int height;
    };
    for (const View view : {View{1024, 768}, View{1920, 1080}, View{720, 1280}}) {
        const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
        // The aspect must follow the view's size, since ToPixel scales by the same width and
        // height.
        m_Context.SetProjMat(GlPerspective(0.9f, aspect, 1.0f, 500.0f), false);
        const vyr::tagPOINT taps[] = {{0, 0},
                                      {view.width / 2, view.height / 2},
                                      {view.width - 1, view.height / 3},
                                      {17, view.height - 5}};
        for (const vyr::tagPOINT tap : taps) {
            D3DXVECTOR3 origin;
            D3DXVECTOR3 direction;
            ASSERT_TRUE(m_Context.ComputePickRay(tap, view.width, view.height, origin, direction));
            EXPECT_NEAR(vyr::D3DXVec3Length(&direction), 1.0f, 1e-5f);
            // Every point of the ray, near or far, shows under the tapped pixel.
            for (const float t : {0.0f, 5.0f, 80.0f}) {
                // Testing several distances catches a ray that starts at the right place but runs
                // in a wrong direction.
                const D3DXVECTOR3 point = origin + direction * t;
                const vyr::D3DXVECTOR2 pixel = ToPixel(m_Context, point, view.width, view.height);
                EXPECT_NEAR(pixel.x, static_cast<float>(tap.x), 0.05f)
                    << view.width << "x" << view.height << " t=" << t;
                EXPECT_NEAR(pixel.y, static_cast<float>(tap.y), 0.05f)
                    << view.width << "x" << view.height << " t=" << t;
            }
            // The origin lies on the near plane, one unit in front of the eye along the axis.
            D3DXVECTOR3 toOrigin = origin - D3DXVECTOR3(camera._41, camera._42, camera._43);
            // The third row is the camera's +z axis in the world, and the camera looks the other
            // way.
            const D3DXVECTOR3 axis(-camera._31, -camera._32, -camera._33);
            // The distance is measured along the axis, so it is 1 for every tap, the near distance
            // passed to GlPerspective. Measured along the ray, it would be longer away from the
            // centre.
            EXPECT_NEAR(vyr::D3DXVec3Dot(&toOrigin, &axis), 1.0f, 1e-4f);
        }
        // The centre looks along the viewing axis.
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        // The widths and heights in the list are even, so the integer halves hit the exact centre.
        // An odd size would be half a pixel off and miss the tight tolerance.
        ASSERT_TRUE(m_Context.ComputePickRay({view.width / 2, view.height / 2}, view.width,
                                             view.height, origin, direction));
        EXPECT_NEAR(direction.x, -camera._31, 1e-5f);
        EXPECT_NEAR(direction.y, -camera._32, 1e-5f);
        EXPECT_NEAR(direction.z, -camera._33, 1e-5f);
    }

    D3DXVECTOR3 origin;
    D3DXVECTOR3 direction;
    // A view with no width or a negative height has no pixel to aim through, so the call returns
    // false.
    EXPECT_FALSE(m_Context.ComputePickRay({0, 0}, 0, 100, origin, direction));
    EXPECT_FALSE(m_Context.ComputePickRay({0, 0}, 100, -1, origin, direction));
}

}  // namespace
}  // namespace test
