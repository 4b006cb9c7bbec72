#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/key_frame.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/types/switch.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// The caster, a 2 x 2 square at this height, and the light that slants its shadow by half a unit
// along +x for each unit of height: the shadow on y = 0 covers x in [0, 2], z in [-1, 1].
constexpr float kCasterHeight = 2.0f;
const D3DXVECTOR3 kSlantedLight(1.0f, -2.0f, 0.0f);
// Defaults of a caster: the mesh floats this high above its ground and darkens by half.
constexpr float kLift = 1.5f;
constexpr float kGround = 0.8f;
constexpr float kOtherGround = 0.6f;
constexpr float kShadowed = kGround * 0.5f;

// A pixel of grey level `grey`, within the rounding of blending in 8 bits.
::testing::AssertionResult Grey(uint32_t pixel, float grey) {
    const int want = ChannelByte(grey);
    const int got[3] = {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                        static_cast<int>((pixel >> 16) & 0xFF)};
    for (const int channel : got) {
        if (std::abs(channel - want) > 3) {
            return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", "
                                                 << got[2] << "), want grey " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// A horizontal rectangle facing +y (counter-clockwise seen from above).
std::unique_ptr<CVYRShape> Flat(float x0, float x1, float z0, float z1, float y) {
    const std::vector<PosNormTex> vertices = {{x0, y, z0, 0, 1, 0, 0, 0},
                                              {x0, y, z1, 0, 1, 0, 0, 1},
                                              {x1, y, z1, 0, 1, 0, 1, 1},
                                              {x1, y, z0, 0, 1, 0, 1, 0}};
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    return std::make_unique<CVYRShape>(vertices.data(), 4, kPosNormTex, indices.data(), 6);
}

// The camera placed at eye, looking at target, +y up.
D3DXMATRIX CameraAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    const D3DXVECTOR3 up(0.0f, 0.0f, -1.0f);
    D3DXMATRIX view;
    vyr::D3DXMatrixLookAtRH(&view, &eye, &target, &up);
    D3DXMATRIX camera;
    vyr::D3DXMatrixInverse(&camera, nullptr, &view);
    return camera;
}

CVYRNode::HMAP_SHADOW_MESH_DESC MeshOf(const CVYRNode& node, int slot) {
    return node.m_HMapShadowMesh[slot];
}

// A ground, a caster above it and a directional light, seen from above by the real renderer,
// each frame as the viewer draws one.
class ShadowTest : public ::testing::Test {
protected:
    explicit ShadowTest(int size = kWallView) : m_Size(size), m_Scene(true, size) {}

    void SetUp() override { Look(D3DXVECTOR3(0.0f, 20.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f)); }

    vyr::CVYR& Context() { return m_Scene.Context(); }
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
        Context().SetCameraMat(CameraAt(eye, target), 0, 0.0f, 0.0f);
    }

    CVYRShape* AddFlat(float x0, float x1, float z0, float z1, float y, float grey) {
        std::unique_ptr<CVYRShape> shape = Flat(x0, x1, z0, z1, y);
        EXPECT_TRUE(shape->m_bGeomRegistered);
        shape->SetMaterial(WallMaterial({grey, grey, grey}), false);
        shape->m_bLightEffect = false;
        CVYRShape* raw = shape.release();
        EXPECT_TRUE(Context().AddChild(raw));
        return raw;
    }
    // A red square lit by a shadow-casting light of the given kind and direction; the caster is
    // the square, or a group holding it (which, unlike the flat square, is lit from any side).
    CVYRNode* AddCaster(_VYRLIGHTTYPE type, const D3DXVECTOR3& direction, bool group = false) {
        CVYRShape* square = AddFlat(-1.0f, 1.0f, -1.0f, 1.0f, kCasterHeight, 1.0f);
        square->SetMaterial(WallMaterial({1.0f, 0.0f, 0.0f}), false);
        CVYRNode* caster = square;
        if (group) {
            EXPECT_TRUE(Context().RemoveChild(square));
            caster = new CVYRNode();  // NOLINT: handed to the root
            EXPECT_TRUE(Context().AddChild(caster));
            EXPECT_TRUE(caster->AddChild(square));
        }
        auto* light = new CVYRLight(type, D3DXVECTOR3(0.0f, 10.0f, 0.0f), direction);  // NOLINT
        EXPECT_TRUE(Context().AddChild(light));
        EXPECT_TRUE(caster->AddLight(light));
        m_Light = light;
        return caster;
    }

    void Frame() { m_Scene.Frame(); }

    // The pixel that shows a world point, through the context's view and projection.
    uint32_t PixelOf(const D3DXVECTOR3& point) {
        D3DXMATRIX toClip;
        const D3DXMATRIX view = Context().GetViewMat();
        vyr::D3DXMatrixMultiply(&toClip, &view, &Context().m_DevProjMat);
        vyr::D3DXVECTOR4 clip;
        vyr::D3DXVec3Transform(&clip, &point, &toClip);
        const auto size = static_cast<float>(m_Size);
        const float x = (clip.x / clip.w + 1.0f) / 2.0f * size;
        const float y = (1.0f - clip.y / clip.w) / 2.0f * size;
        EXPECT_TRUE(x >= 0.0f && x < size && y >= 0.0f && y < size) << "off the view";
        return m_Scene.Gl().PixelAt(static_cast<int>(x), static_cast<int>(y));
    }
    // The point of the plane y = height that the centre of a pixel shows.
    D3DXVECTOR3 PointAt(int column, int row, float height) {
        D3DXMATRIX toClip;
        const D3DXMATRIX view = Context().GetViewMat();
        vyr::D3DXMatrixMultiply(&toClip, &view, &Context().m_DevProjMat);
        D3DXMATRIX fromClip;
        vyr::D3DXMatrixInverse(&fromClip, nullptr, &toClip);
        const auto size = static_cast<float>(m_Size);
        const float nx = (static_cast<float>(column) + 0.5f) / size * 2.0f - 1.0f;
        const float ny = 1.0f - (static_cast<float>(row) + 0.5f) / size * 2.0f;
        D3DXVECTOR3 near;
        D3DXVECTOR3 far;
        const D3DXVECTOR3 nearNdc(nx, ny, 0.0f);
        const D3DXVECTOR3 farNdc(nx, ny, 0.5f);
        vyr::D3DXVec3TransformCoord(&near, &nearNdc, &fromClip);
        vyr::D3DXVec3TransformCoord(&far, &farNdc, &fromClip);
        const float t = (height - near.y) / (far.y - near.y);
        return near + (far - near) * t;
    }
    // A point of the shadow mesh, which floats kLift above the ground y = 0.
    uint32_t ShadowPixel(float x, float z) { return PixelOf(D3DXVECTOR3(x, kLift, z)); }

    int m_Size;
    WallScene m_Scene;
    CVYRLight* m_Light = nullptr;
};

TEST_F(ShadowTest, AVirtualPlaneShadowDarkensThePlaneAlongTheLightAndStaysThereAfterACameraMove) {
    AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, -1.0f, 0.0f));
    caster->m_VirtualShadowLightDir = kSlantedLight;
    ASSERT_TRUE(caster->EnableShadow(true, 2, false, 0, false));

    // The shadow covers x in [0, 2], z in [-1, 1] of the plane: darkened by the intensity 0.5 in
    // black; elsewhere the plane, and the caster over the shadow's left half.
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(Grey(ShadowPixel(1.5f, 0.0f), kShadowed));
        EXPECT_TRUE(Grey(ShadowPixel(1.5f, 0.7f), kShadowed));
        EXPECT_TRUE(Grey(ShadowPixel(1.5f, -0.7f), kShadowed));
        EXPECT_TRUE(Grey(ShadowPixel(2.4f, 0.0f), kGround));
        EXPECT_TRUE(Grey(ShadowPixel(1.5f, 1.4f), kGround));
        EXPECT_TRUE(Grey(ShadowPixel(-2.0f, 0.0f), kGround));
    };
    Frame();
    check("from above");
    EXPECT_NE(caster->m_ShadowTex[0].Get(), 0U);
    EXPECT_FALSE(caster->m_bShadowChanged);

    // A drag turns the camera and a zoom brings it nearer: the shadow is not made again and lies
    // where it was in the world.
    const GLuint texture = caster->m_ShadowTex[0].Get();
    Look(D3DXVECTOR3(8.0f, 12.0f, 5.0f), D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    Frame();
    check("after a drag");
    Look(D3DXVECTOR3(4.0f, 7.0f, 3.0f), D3DXVECTOR3(0.5f, 0.0f, 0.0f));
    Frame();
    check("after a zoom");
    EXPECT_EQ(caster->m_ShadowTex[0].Get(), texture);
}

TEST_F(ShadowTest, AHeightMapShadowFollowsItsAnimatedCasterOverGeneratedHeightsOnItsOwnGround) {
    // Ground A is the height map's; ground B beside it, from x = 1.5 on, is not.
    CVYRShape* ground = AddFlat(-10.0f, 1.5f, -10.0f, 10.0f, 0.0f, kGround);
    AddFlat(1.5f, 10.0f, -10.0f, 10.0f, 0.0f, kOtherGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 1.0f, 1.0f));
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, kSlantedLight);
    ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));

    // It moves 4 to the left in a second.
    vyr::CKeyFrame key;
    key.m_bTranslate = true;
    key.m_Time = 0;
    ASSERT_TRUE(caster->SetKeyFrame(key));
    key.m_Time = 1000;
    key.m_Translation = D3DXVECTOR3(-4.0f, 0.0f, 0.0f);
    ASSERT_TRUE(caster->SetKeyFrame(key));
    caster->m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Once);

    Context().SetTimer(0.0f, 0.0f);
    Frame();
    // Its shadow, x in [0, 2] and beside the caster from x = 1, shows on A alone.
    EXPECT_TRUE(Grey(ShadowPixel(1.25f, 0.0f), kShadowed));
    EXPECT_TRUE(Grey(ShadowPixel(1.25f, 0.7f), kShadowed));
    EXPECT_TRUE(Grey(ShadowPixel(1.8f, 0.0f), kOtherGround));
    EXPECT_TRUE(Grey(ShadowPixel(-1.6f, 0.0f), kGround));
    ASSERT_EQ(caster->m_ActiveLights.size(), 1U);
    // The mesh follows a grid of the height map's spacing over the area the texture sees, 2.1
    // by 2.1 units.
    EXPECT_EQ(MeshOf(*caster, 0).Columns, 3);
    EXPECT_EQ(MeshOf(*caster, 0).Rows, 3);

    ASSERT_TRUE(caster->PlayAnimation(false, vyr::_VYR_ANIMATION_START_POS::FirstKey));
    for (const float seconds : {0.5f, 1.0f, 1.5f}) {
        Context().SetTimer(seconds, 0.5f);
        Frame();
    }
    // At rest at x - 4: the shadow covers x in [-4, -2].
    EXPECT_TRUE(Grey(ShadowPixel(-2.5f, 0.0f), kShadowed));
    EXPECT_TRUE(Grey(ShadowPixel(-2.5f, -0.7f), kShadowed));
    EXPECT_TRUE(Grey(ShadowPixel(1.25f, 0.0f), kGround));
    EXPECT_TRUE(Grey(ShadowPixel(-1.6f, 0.0f), kGround));
}

// A finer view, for a shadow's outline.
class ShadowOutlineTest : public ShadowTest, public ::testing::WithParamInterface<int> {
protected:
    ShadowOutlineTest() : ShadowTest(256) {}
};

TEST_P(ShadowOutlineTest, AShadowHasItsCastersOutlineAlongTheLight) {
    const int type = GetParam();
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 1.0f, 1.0f));
    // A caster 10 long in z: its shadow covers x in [0, 2] and z in [-5, 5].
    CVYRShape* caster = AddFlat(-1.0f, 1.0f, -5.0f, 5.0f, kCasterHeight, 1.0f);
    auto* light = new CVYRLight(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, 10.0f, 0.0f),
                                kSlantedLight);  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(light));
    ASSERT_TRUE(caster->AddLight(light));
    caster->m_VirtualShadowLightDir = kSlantedLight;
    caster->m_ShadowTexWidth = 256;
    caster->m_ShadowTexHeight = 256;
    ASSERT_TRUE(caster->EnableShadow(true, type, false, 0, false));
    Frame();

    // Down the pixels of the column over x = 1.5, beside the caster: shadowed within z = +-5,
    // the ground beyond, and a pixel's width of blur at the edge (texels are 0.04 units).
    int shadowed = 0;
    const int column = static_cast<int>(std::lround(
        (1.5f / (18.5f * std::tan(kWallFov / 2.0f)) + 1.0f) * static_cast<float>(m_Size) / 2.0f));
    for (int row = 0; row < m_Size; ++row) {
        const D3DXVECTOR3 point = PointAt(column, row, kLift);
        const float beyond = std::fabs(point.z) - 5.0f;
        if (std::fabs(beyond) < 0.08f || std::fabs(point.z) > 9.0f) {
            continue;
        }
        SCOPED_TRACE("z = " + std::to_string(point.z));
        const uint32_t pixel = m_Scene.Gl().PixelAt(column, row);
        EXPECT_TRUE(Grey(pixel, beyond < 0.0f ? kShadowed : kGround));
        shadowed += beyond < 0.0f ? 1 : 0;
    }
    EXPECT_GT(shadowed, 100);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ShadowOutlineTest, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "HeightMap" : "VirtualPlane";
                         });

// The host's framebuffer: a colour buffer with depth and stencil of the view's size.
class HostTarget {
public:
    HostTarget() {
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(2, m_Renderbuffers.data());
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWallView, kWallView);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kWallView, kWallView);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_Renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_Renderbuffers[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_Renderbuffers[1]);
    }
    ~HostTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers.data());
    }
    HostTarget(const HostTarget&) = delete;
    HostTarget& operator=(const HostTarget&) = delete;

    GLuint Get() const { return m_Framebuffer; }
    bool IsComplete() const {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

private:
    GLuint m_Framebuffer = 0;
    std::array<GLuint, 2> m_Renderbuffers{};
};

// What SaveGLStates keeps, and the framebuffer binding, as GL reports them.
struct HostState {
    GLint program = 0;
    GLint arrayBuffer = 0;
    GLint elementBuffer = 0;
    GLint attrib3 = 0;
    GLint activeTexture = 0;
    GLint texture = 0;
    std::array<GLint, 4> viewport{};
    std::array<GLfloat, 4> clearColour{};
    std::array<GLint, 4> scissorBox{};
    GLboolean scissorTest = GL_FALSE;
    GLint cullFace = 0;
    GLboolean depthTest = GL_FALSE;
    GLboolean blend = GL_FALSE;
    GLint blendSource = 0;
    GLint blendDestination = 0;
    GLint framebuffer = 0;
    GLboolean polygonOffset = GL_FALSE;

    static HostState Read() {
        HostState s;
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
        glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &s.attrib3);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour.data());
        glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFace);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDestination);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
        s.polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        return s;
    }
    bool operator==(const HostState&) const = default;
};

TEST_F(ShadowTest, AFrameThatMakesShadowsLeavesTheHostsStateAndFramebufferAsTheyWere) {
    ASSERT_TRUE(vyr::gl::Caps().packedDepthStencil);
    HostTarget target;
    ASSERT_TRUE(target.IsComplete());
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 2.0f, 2.0f));
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, kSlantedLight);
    ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));

    // The host's own state, none of it the engine's.
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(3);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glCullFace(GL_FRONT);
    glViewport(1, 2, 30, 40);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 5, 6);
    const HostState before = HostState::Read();

    // Shadow textures twice the view's size: the view's scissor box would cut their right half.
    caster->m_ShadowTexWidth = 2 * kWallView;
    caster->m_ShadowTexHeight = 2 * kWallView;
    Context().SaveGLStates();
    // As the view draws: its viewport and scissor box.
    glViewport(0, 0, kWallView, kWallView);
    glScissor(0, 0, kWallView, kWallView);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Context().RenderEx();
    // The shadow's right half, x in [1, 2], beside the caster.
    const uint32_t inShadow = ShadowPixel(1.5f, 0.7f);
    // Inside the frame too the clear colour is the scene's, not a shadow texture's.
    std::array<GLfloat, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    const vyr::D3DXCOLOR background(Context().m_BkColor);
    EXPECT_EQ(clear,
              (std::array<GLfloat, 4>{background.r, background.g, background.b, background.a}));
    Context().RestoreGLStates();
    EXPECT_NE(caster->m_ShadowTex[0].Get(), 0U);
    EXPECT_TRUE(Grey(inShadow, kShadowed));

    const HostState after = HostState::Read();
    EXPECT_EQ(after.framebuffer, static_cast<GLint>(target.Get()));
    EXPECT_EQ(after.viewport, before.viewport);
    EXPECT_EQ(after.scissorBox, before.scissorBox);
    EXPECT_EQ(after.clearColour, before.clearColour);
    EXPECT_EQ(after.activeTexture, before.activeTexture);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(after.polygonOffset, GL_FALSE);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
}

struct LightCase {
    const char* name;
    _VYRLIGHTTYPE type;
    D3DXVECTOR3 direction;
    float range;
    bool casts;
};

TEST_F(ShadowTest, OnlyALightThatShinesDownOnTheCasterFromWithinHalfItsRangeMakesATexture) {
    const LightCase cases[] = {
        {"directional, slanted", _VYRLIGHTTYPE::Directional, kSlantedLight, 0.0f, true},
        {"second directional kind", _VYRLIGHTTYPE::Directional2, kSlantedLight, 0.0f, true},
        {"directional, upwards", _VYRLIGHTTYPE::Directional, {0.0f, 1.0f, 0.0f}, 0.0f, false},
        // The caster's centre lies 8 below the light at (0, 10, 0).
        {"point light, in reach", _VYRLIGHTTYPE::Point, {0.0f, -1.0f, 0.0f}, 17.0f, true},
        {"point light, beyond half its range",
         _VYRLIGHTTYPE::Point,
         {0.0f, -1.0f, 0.0f},
         15.0f,
         false},
    };
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 2.0f, 2.0f));
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVYRNode* caster = AddCaster(c.type, c.direction, true);
        vyr::_D3DLIGHT9 block = m_Light->m_D3DLight;
        block.Range = c.range;
        m_Light->SetD3DLight(block);
        ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));
        Frame();
        EXPECT_EQ(caster->m_ShadowTex[0].Get() != 0, c.casts);
        EXPECT_TRUE(Grey(ShadowPixel(0.0f, 1.5f), kGround));
        Context().ReleaseChild(caster);
        Context().ReleaseChild(m_Light);
    }
}

TEST_F(ShadowTest, SizesFromAFileAreBoundedAndAFineGridIsCoarsenedToSixteenBitIndices) {
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 1.0f, 1.0f));
    // A grid spacing of a thousandth gives about 2100 x 2100 points under the shadow.
    ASSERT_TRUE(Context().HMap_SetHorizontalUnitLength(0, 0.001f));
    ASSERT_TRUE(Context().HMap_SetVerticalUnitLength(0, 0.001f));
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, -1.0f, 0.0f));
    caster->m_ShadowTexWidth = 1 << 30;
    caster->m_ShadowTexHeight = -7;
    ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));
    Frame();
    const CVYRNode::HMAP_SHADOW_MESH_DESC mesh = MeshOf(*caster, 0);
    EXPECT_LE(mesh.Columns * mesh.Rows, 65536);
    EXPECT_GE(mesh.Columns * mesh.Rows, 65000);
    EXPECT_EQ(mesh.Columns, mesh.Rows);
    // The shadow lies straight under the caster, whose edge hides it from above; seen from the
    // side it darkens the ground.
    Look(D3DXVECTOR3(0.0f, 8.0f, 9.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Grey(ShadowPixel(0.0f, 0.8f), kShadowed));
    EXPECT_TRUE(Grey(ShadowPixel(0.0f, 1.5f), kGround));
}

TEST_F(ShadowTest, ASwitchCastsTheShadowsOfItsActiveChildAlone) {
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 1.0f, 1.0f));
    auto* choice = new vyr::CVYRSwitch();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(choice));
    auto* light = new CVYRLight(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, 10.0f, 0.0f),
                                kSlantedLight);  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(light));
    ASSERT_TRUE(choice->AddLight(light));
    std::vector<CVYRShape*> casters;
    for (const float x : {-4.0f, 4.0f}) {
        std::unique_ptr<CVYRShape> caster = Flat(x - 1.0f, x + 1.0f, -1.0f, 1.0f, kCasterHeight);
        ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));
        casters.push_back(caster.get());
        ASSERT_TRUE(choice->AddChild(caster.release()));
    }
    choice->m_FrameIdx = 1;
    // Children join a switch without change reports: its bounds are made as a load makes them.
    choice->ReportBoundChanged();
    Context().RenderBegin();
    {
        const vyr::ScopedValue pass(Context().m_Pass, vyr::RenderPass::Shadow);
        EXPECT_TRUE(choice->RenderHMapShadow());
    }
    Context().RenderEnd();
    EXPECT_EQ(casters[0]->m_ShadowTex[0].Get(), 0U);
    EXPECT_NE(casters[1]->m_ShadowTex[0].Get(), 0U);
}

TEST_F(ShadowTest, ACameraMoveRemakesABillboardsShadowForTheLightsThatStillExist) {
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 1.0f, 1.0f));
    // A group holding a billboard that turns with the camera, so its shadow is made again after
    // every camera move, without a change report.
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, kSlantedLight, true);
    auto* billboard = dynamic_cast<CVYRShape*>(caster->GetChild(0));
    ASSERT_NE(billboard, nullptr);
    billboard->m_bBillboard = true;
    ASSERT_TRUE(caster->EnableShadow(true, 0, false, 0, false));
    Frame();
    ASSERT_EQ(caster->m_ActiveLights.size(), 1U);
    EXPECT_NE(caster->m_ShadowTex[0].Get(), 0U);

    // The light goes without a report to the caster; the next camera move must not reach it.
    Context().ReleaseChild(m_Light);
    Look(D3DXVECTOR3(3.0f, 18.0f, 4.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_TRUE(caster->m_ActiveLights.empty());
    EXPECT_TRUE(Grey(ShadowPixel(1.5f, 0.7f), kGround));
}

TEST_F(ShadowTest, EnableShadowRefusesWhatCannotCastAndSwitchingOffReachesTheSubtree) {
    CVYRShape* ground = AddFlat(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, kGround);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    CVYRNode* caster = AddCaster(_VYRLIGHTTYPE::Directional, kSlantedLight);

    EXPECT_FALSE(caster->EnableShadow(true, 0, false, 300, false));
    EXPECT_TRUE(m_Scene.Log().Contains("Not valid HMap ID for HMap shadow!"));
    EXPECT_FALSE(Context().EnableShadow(true, 2, false, 0, false));
    EXPECT_FALSE(m_Light->EnableShadow(true, 2, false, 0, false));
    EXPECT_TRUE(m_Scene.Log().Contains("This node doesn't allow to enable HMap shadow!"));
    {
        const vyr::ScopedValue loading(Context().m_bLoading, true);
        EXPECT_FALSE(caster->EnableShadow(true, 0, false, 0, false));
        EXPECT_TRUE(m_Scene.Log().Contains("during loading a scene graph file!"));
    }
    EXPECT_FALSE(caster->m_bShadow);

    auto* group = new CVYRNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(group));
    auto* child = new CVYRNode();  // NOLINT: handed to the group
    ASSERT_TRUE(group->AddChild(child));
    ASSERT_TRUE(group->EnableShadow(true, 2, true, 0, false));
    // Switching on never descends; switching off does when asked.
    EXPECT_FALSE(child->m_bShadow);
    ASSERT_TRUE(child->EnableShadow(true, 2, false, 0, false));
    Frame();
    EXPECT_FALSE(child->m_bShadowChanged);
    ASSERT_TRUE(group->EnableShadow(false, 2, true, 0, false));
    EXPECT_FALSE(group->m_bShadow);
    EXPECT_FALSE(child->m_bShadow);
    EXPECT_TRUE(child->m_bShadowChanged);
}

}  // namespace
}  // namespace test
