#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/node/node.h"
#include "vyr/node/reflection_pass.h"
#include "vyr/types/shape.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXPLANE;
using vyr::NODE_INFO;

const float kTanHalf = std::tan(kWallFov / 2.0f);

// Position, normal: format 18.
struct PosNorm {
    float x, y, z;
    float nx, ny, nz;
};
constexpr uint32_t kPosNorm = 18;

// An axis-aligned rectangle in the plane z, centred on (cx, cy), facing +z (toward the camera at
// the origin, which looks along -z) or -z, counter-clockwise seen from the side it faces. With
// turn, it is turned by 45 degrees about its centre: a diamond.
std::unique_ptr<CVYRShape> Rect(float cx, float cy, float z, float half, bool facingCamera,
                                bool turn = false) {
    const float n = facingCamera ? 1.0f : -1.0f;
    std::array<std::array<float, 2>, 4> corners = {
        {{-half, -half}, {half, -half}, {half, half}, {-half, half}}};
    if (turn) {
        const float d = half * std::sqrt(2.0f);
        corners = {{{0.0f, -d}, {d, 0.0f}, {0.0f, d}, {-d, 0.0f}}};
    }
    std::vector<PosNorm> vertices;
    vertices.reserve(corners.size());
    for (const auto& c : corners) {
        vertices.push_back({cx + c[0], cy + c[1], z, 0.0f, 0.0f, n});
    }
    const std::vector<unsigned> indices = facingCamera ? std::vector<unsigned>{0, 1, 2, 0, 2, 3}
                                                       : std::vector<unsigned>{0, 2, 1, 0, 3, 2};
    auto shape = std::make_unique<CVYRShape>(vertices.data(), 4, kPosNorm, indices.data(), 6);
    EXPECT_TRUE(shape->m_bGeomRegistered);
    shape->m_bLightEffect = false;  // drawn in its diffuse colour
    return shape;
}

void Colour(CVYRShape& shape, float r, float g, float b) {
    shape.SetMaterial(WallMaterial({r, g, b}), false);
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A mirror's image is blended over it: 3 bytes of rounding.
::testing::AssertionResult Near(uint32_t pixel, Rgb want) {
    return PixelNear(pixel, want, 3);
}

constexpr int kMiddleRow = 31;  // just above the view's centre line, y = 0

const Rgb kGrey{0.4f, 0.4f, 0.4f};
const Rgb kRed{1.0f, 0.0f, 0.0f};
const Rgb kGreen{0.0f, 1.0f, 0.0f};
const Rgb kBlue{0.0f, 0.0f, 1.0f};

// The wall scene with vertex-array objects; the camera starts at the origin.
class ReflectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Context().m_ReflectionRT.Exists()); }

    vyr::CVYR& Context() { return m_Scene.Context(); }

    void PlaceCamera(float x, float y, float z) {
        D3DXMATRIX camera;
        vyr::D3DXMatrixTranslation(&camera, x, y, z);
        Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    }

    template <class Node>
    Node* Add(std::unique_ptr<Node> node, CVYRNode* parent = nullptr) {
        Node* raw = node.release();
        EXPECT_TRUE((parent != nullptr ? parent : Context().Root())->AddChild(raw));
        return raw;
    }
    CVYRShape* AddRect(float cx, float cy, float z, float half, bool facingCamera, Rgb colour,
                       CVYRNode* parent = nullptr, bool turn = false) {
        CVYRShape* shape = Add(Rect(cx, cy, z, half, facingCamera, turn), parent);
        Colour(*shape, colour.r, colour.g, colour.b);
        return shape;
    }
    // A mirror lists whatever a file may name, itself included.
    static void List(CVYRNode& mirror, const CVYRNode& node) {
        mirror.m_ReflectList.push_back(NODE_INFO{node.GetID(), node.GetRegistryIdx()});
    }

    void Frame() { m_Scene.Frame(); }
    uint32_t At(int column, int row = kMiddleRow) const { return m_Scene.PixelAt(column, row); }

    WallScene m_Scene{true};
};

// A wall mirror at z = -10 (grey, half its light mirrored) with a red square in front of it that
// faces the mirror, so that the camera sees only its image, 4 units behind the mirror, and a
// green square behind the mirror, whose image would lie in front of it.
class WallMirrorTest : public ReflectionTest {
protected:
    void SetUp() override {
        ReflectionTest::SetUp();
        m_Mirror = AddRect(0.0f, 0.0f, -10.0f, 4.0f, true, kGrey);
        m_Red = AddRect(2.0f, 0.0f, -6.0f, 0.5f, false, kRed);
        m_Green = AddRect(-2.0f, 0.0f, -12.0f, 0.5f, true, kGreen);
        m_Green->EnableTwoSides(true);  // its image would face either way
        ASSERT_TRUE(m_Mirror->EnableReflection(true));
        m_Mirror->SetReflectionFactor(0.5f);
        EXPECT_EQ(m_Mirror->AddReflectionObj(m_Red), 0);
        EXPECT_EQ(m_Mirror->AddReflectionObj(m_Green), 0);
    }

    CVYRShape* m_Mirror = nullptr;
    CVYRShape* m_Red = nullptr;
    CVYRShape* m_Green = nullptr;
};

TEST_F(WallMirrorTest, TheMirrorShowsWhatLiesInFrontOfItAndClipsWhatLiesBehind) {
    Frame();
    const Rgb seen = Mix(kGrey, kRed, 0.5f);
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), seen));
    // The red square itself faces away from the camera; the mirror shows plain elsewhere.
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -6.0f)), kGrey));
    EXPECT_TRUE(Near(At(32, 8), kGrey));
    // The green square's image would stand in front of the mirror: the plane clips it.
    EXPECT_TRUE(Near(At(WallColumn(-2.0f, -8.0f)), kGrey));
    EXPECT_EQ(Context().m_ReflectionCount, 1);
    EXPECT_TRUE(m_Mirror->m_bReflectionImage);

    // The reflection factor is the strength of the image.
    m_Mirror->SetReflectionFactor(1.0f);
    Frame();
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), kRed));

    // With nothing listed the target is still made and cleared: the mirror shows plain.
    m_Mirror->RemoveAllReflectionObjs();
    EXPECT_EQ(m_Mirror->m_ReflectTriCount, 0);
    Frame();
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), kGrey));
    EXPECT_EQ(Context().m_ReflectionCount, 0);
    EXPECT_TRUE(m_Mirror->m_bReflectionImage);
    // Shadow textures are drawn without reflections.
    EXPECT_EQ(m_Mirror->AddReflectionObj(m_Red), 0);
    {
        const vyr::ScopedValue pass(Context().m_Pass, vyr::RenderPass::ShadowTexture);
        m_Mirror->PreRenderShape();
    }
    EXPECT_FALSE(m_Mirror->m_bReflectionImage);

    // Off, the mirror is a grey wall.
    ASSERT_TRUE(m_Mirror->EnableReflection(false));
    Frame();
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), kGrey));
    EXPECT_EQ(Context().m_ReflectionCount, 0);
}

TEST_F(WallMirrorTest, TransparentMeshesAreReflectedInTheirOwnPass) {
    m_Mirror->SetReflectionFactor(1.0f);
    m_Red->m_bBlend = true;
    m_Red->SetTransparencyFactor(0.5f);
    Frame();
    // Blended over the cleared target: colour red x a, alpha a x a, which the mirror mixes by.
    const float a = 127.0f / 255.0f;
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), Mix(kGrey, Rgb{a, 0.0f, 0.0f}, a * a)));
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -6.0f)), kGrey));
}

TEST_F(WallMirrorTest, TheImageFollowsTheCameraAcrossAPanAndAZoom) {
    Frame();
    const Rgb seen = Mix(kGrey, kRed, 0.5f);
    const int before = WallColumn(2.0f, -14.0f);
    // Panned one unit to the right, the image (camera space x = 1) moves left.
    PlaceCamera(1.0f, 0.0f, 0.0f);
    Frame();
    const int panned = WallColumn(1.0f, -14.0f);
    ASSERT_LT(panned + 3, before);
    EXPECT_TRUE(Near(At(panned), seen));
    EXPECT_TRUE(Near(At(before), kGrey));
    // Four units nearer the mirror the image grows and moves outward.
    PlaceCamera(0.0f, 0.0f, -4.0f);
    Frame();
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -10.0f)), seen));
    EXPECT_TRUE(Near(At(WallColumn(2.4f, -10.0f)), seen));
    EXPECT_TRUE(Near(At(WallColumn(1.0f, -10.0f)), kGrey));
}

TEST_F(WallMirrorTest, AFrameLeavesTheStateAsItFoundItAndItsMarksTakenBack) {
    // The state the host hands over, set to what the frame itself sets where it does.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWallView, kWallView);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 60, 61);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const auto snapshot = [] {
        std::vector<GLint> state;
        for (const GLenum capability :
             {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST}) {
            state.push_back(glIsEnabled(capability));
        }
        for (const GLenum parameter :
             {GL_FRAMEBUFFER_BINDING, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_DEPTH_FUNC,
              GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_STENCIL_WRITEMASK, GL_ARRAY_BUFFER_BINDING,
              GL_ELEMENT_ARRAY_BUFFER_BINDING}) {
            GLint value = 0;
            glGetIntegerv(parameter, &value);
            state.push_back(value);
        }
        for (const GLenum parameter : {GL_VIEWPORT, GL_SCISSOR_BOX}) {
            std::array<GLint, 4> box{};
            glGetIntegerv(parameter, box.data());
            state.insert(state.end(), box.begin(), box.end());
        }
        std::array<GLboolean, 5> masks{};
        glGetBooleanv(GL_COLOR_WRITEMASK, masks.data());
        glGetBooleanv(GL_DEPTH_WRITEMASK, &masks[4]);
        state.insert(state.end(), masks.begin(), masks.end());
        return state;
    };
    const std::vector<GLint> before = snapshot();
    Context().SaveGLStates();
    Context().RenderEx();
    EXPECT_EQ(snapshot(), before);  // what the frame leaves, before the host's state comes back
    Context().RestoreGLStates();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Context().m_ReflectionCount, 1);
    EXPECT_EQ(Context().m_ReflectionLevel, 0);
    EXPECT_FALSE(Context().m_bMirroring);
    EXPECT_EQ(Context().m_bClipPlane, 0);
    EXPECT_TRUE(Context().m_SurfacePasses.active.empty());

    // Inside the window's own stencil buffer the mirror leaves nothing, and inside the target
    // every mark is taken back: a draw where the stencil is not 0 writes nothing.
    const auto unmarked = [this](GLuint framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        const int32_t program = Context().m_RenderToStencilProg;
        Context().UseProgram(program);
        D3DXMATRIX identity;
        vyr::D3DXMatrixIdentity(&identity);
        glUniformMatrix4fv(Context().GetUniformLocation(program, vyr::UniformId::MvpMatrix), 1,
                           GL_FALSE, &identity._11);
        glUniform4f(Context().GetUniformLocation(program, vyr::UniformId::FactorColor), 1, 1, 1, 1);
        const std::array<float, 8> quad = {-1, -1, 1, -1, -1, 1, 1, 1};
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad.data());
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_STENCIL_TEST);
        std::vector<uint8_t> pixels(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        size_t marked = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) marked += pixels[i] != 0 ? 1 : 0;
        return marked;
    };
    EXPECT_EQ(unmarked(0), 0U);
    glViewport(0, 0, vyr::ReflectionTarget::kSide, vyr::ReflectionTarget::kSide);
    EXPECT_EQ(unmarked(Context().m_ReflectionRT.FrameBuffer()), 0U);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The image in the target lies on the mirror's own pixels alone: a diamond mirror whose box
// takes the scissor shows a wall that fills the view only inside the diamond.
TEST_F(ReflectionTest, TheStencilMarksKeepTheImageToTheMirrorsPixels) {
    CVYRShape* mirror = AddRect(0.0f, 0.0f, -10.0f, 1.0f, true, kGrey, nullptr, true);
    CVYRShape* wall = AddRect(0.0f, 0.0f, -6.0f, 20.0f, false, kRed);
    wall->EnableTwoSides(true);
    ASSERT_TRUE(mirror->EnableReflection(true));
    EXPECT_EQ(mirror->AddReflectionObj(wall), 0);
    Frame();
    ASSERT_TRUE(mirror->m_bReflectionImage);

    // The image the mirror sampled, in the target's pixels (its viewport spans the view).
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           Context().GetReflectionTex(), 0);
    const auto texel = [](float x, float y) {
        const auto at = [](float ndc) {
            return static_cast<int>((ndc + 1.0f) / 2.0f * vyr::ReflectionTarget::kSide);
        };
        std::array<uint8_t, 4> rgba{};
        glReadPixels(at(x), at(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    // The diamond's corners lie at 1.414 units, 0.334 in the view; the wall is drawn at the
    // mirror's factor, 0.5, as its alpha.
    const float corner = std::sqrt(2.0f) / (10.0f * kTanHalf);
    const std::array<uint8_t, 4> inside = texel(0.0f, 0.0f);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_NEAR(inside[3], 128, 1);
    const std::array<uint8_t, 4> rim = texel(0.5f * corner, 0.4f * corner);
    EXPECT_EQ(rim[0], 255);
    // Inside the box of the diamond but outside the diamond: cleared.
    for (const auto& outside : {texel(0.75f * corner, 0.75f * corner),
                                texel(-0.8f * corner, 0.7f * corner), texel(0.9f, 0.0f)}) {
        EXPECT_EQ(outside, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ReflectionTest, AFlatGroupIsOneMirrorOverItsMeshes) {
    auto group = std::make_unique<CVYRNode>();
    CVYRNode* mirror = Add(std::move(group));
    CVYRShape* left = AddRect(-2.0f, 0.0f, -10.0f, 2.0f, true, kGrey, mirror);
    CVYRShape* right = AddRect(2.0f, 0.0f, -10.0f, 2.0f, true, kGrey, mirror);
    CVYRShape* red = AddRect(2.0f, 0.0f, -6.0f, 0.5f, false, kRed);
    CVYRShape* blue = AddRect(-2.0f, 0.0f, -6.0f, 0.5f, false, kBlue);
    ASSERT_TRUE(mirror->EnableReflection(true));
    EXPECT_TRUE(mirror->m_bReflection && !mirror->m_bReflectionInherited);
    for (const CVYRShape* part : {left, right}) {
        EXPECT_TRUE(part->m_bReflection && part->m_bReflectionInherited);
        EXPECT_FALSE(part->m_bReflectionDirty);
    }
    mirror->SetReflectionFactor(1.0f);
    EXPECT_EQ(mirror->AddReflectionObj(red), 0);
    EXPECT_EQ(mirror->AddReflectionObj(blue), 0);
    EXPECT_EQ(mirror->m_ReflectTriCount, 4);
    Frame();
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -14.0f)), kRed));
    EXPECT_TRUE(Near(At(WallColumn(-2.0f, -14.0f)), kBlue));
    EXPECT_TRUE(Near(At(32, 20), kGrey));
    EXPECT_EQ(Context().m_ReflectionCount, 1);  // the group's; its meshes make none

    // A group turned so that its parts are no longer in one plane is no mirror.
    ASSERT_TRUE(mirror->EnableReflection(false));
    for (const CVYRShape* part : {left, right}) EXPECT_FALSE(part->m_bReflection);
    D3DXMATRIX nearer;
    vyr::D3DXMatrixTranslation(&nearer, 0.0f, 0.0f, 1.0f);
    right->SetMatrix(nearer);
    m_Scene.Log().Clear();
    EXPECT_FALSE(mirror->EnableReflection(true));
    EXPECT_TRUE(m_Scene.Log().Contains("Not a plane")) << m_Scene.Log().Text();
    EXPECT_FALSE(mirror->m_bReflection);
}

// Mirror A faces the camera; mirror B, before it and facing it, is seen in A, and shows the red
// square that stands between them. The camera finds the red square through both mirrors, 19
// units deep.
TEST_F(ReflectionTest, AMirrorSeenInAMirrorShowsItsOwnImage) {
    CVYRShape* a = AddRect(0.0f, 0.0f, -10.0f, 4.0f, true, kGrey);
    CVYRShape* b = AddRect(-2.0f, 0.0f, -4.0f, 1.5f, false, kBlue);
    CVYRShape* red = AddRect(-2.0f, 0.0f, -7.0f, 0.5f, true, kRed);
    ASSERT_TRUE(a->EnableReflection(true));
    ASSERT_TRUE(b->EnableReflection(true));
    a->SetReflectionFactor(1.0f);
    b->SetReflectionFactor(0.5f);
    EXPECT_EQ(a->AddReflectionObj(b), 0);
    EXPECT_EQ(b->AddReflectionObj(red), 0);
    Frame();
    // B's image (16 deep) is blue, and half red where it shows the red square.
    EXPECT_TRUE(Near(At(WallColumn(-2.9f, -16.0f)), kBlue));
    EXPECT_TRUE(Near(At(WallColumn(-2.1f, -19.0f)), Mix(kBlue, kRed, 0.5f)));
    // The red square itself, seen straight.
    EXPECT_TRUE(Near(At(WallColumn(-2.0f, -7.0f)), kRed));
    EXPECT_TRUE(Near(At(WallColumn(2.0f, -10.0f)), kGrey));
}

// What a listed node finds while its mirror's pass draws it.
class PassProbe : public CVYRNode {
public:
    struct Seen {
        int32_t level = 0;
        bool mirroring = false;
        uint8_t clipPlane = 0;
        std::array<GLint, 4> scissor{};
        GLint stencilFunc = 0;
        GLint stencilRef = 0;
        GLint stencilMask = 0;
        GLint framebuffer = 0;
    };
    bool InternalRender() override {
        const vyr::CVYR& context = *vyr::gpVYR;
        if (context.m_Pass != vyr::RenderPass::Normal || context.m_ReflectionLevel == 0) {
            return true;
        }
        Seen seen;
        seen.level = context.m_ReflectionLevel;
        seen.mirroring = context.m_bMirroring;
        seen.clipPlane = context.m_bClipPlane;
        glGetIntegerv(GL_SCISSOR_BOX, seen.scissor.data());
        glGetIntegerv(GL_STENCIL_FUNC, &seen.stencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &seen.stencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &seen.stencilMask);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &seen.framebuffer);
        m_Seen.push_back(seen);
        return true;
    }
    std::vector<Seen> m_Seen;
};

TEST_F(ReflectionTest, AListedNodeIsDrawnInsideTheMarksScissorAndPlaneOfItsLevel) {
    // A mirror over the whole view, and one before it that it sees; each lists the probe.
    CVYRShape* outer = AddRect(0.0f, 0.0f, -10.0f, 20.0f, true, kGrey);
    CVYRShape* inner = AddRect(0.0f, 0.0f, -4.0f, 1.0f, false, kBlue);
    auto* probe = Add(std::make_unique<PassProbe>());
    ASSERT_TRUE(outer->EnableReflection(true));
    ASSERT_TRUE(inner->EnableReflection(true));
    List(*outer, *inner);
    List(*outer, *probe);
    List(*inner, *probe);
    inner->ShowNode(false, false);  // seen in the outer mirror alone
    Frame();
    ASSERT_EQ(probe->m_Seen.size(), 1U);
    const PassProbe::Seen& top = probe->m_Seen[0];
    EXPECT_EQ(top.level, 1);
    EXPECT_TRUE(top.mirroring);
    EXPECT_EQ(top.clipPlane, 1);
    EXPECT_EQ(top.stencilFunc, GL_LEQUAL);
    EXPECT_EQ(top.stencilRef, 1);
    EXPECT_EQ(top.stencilMask, 3);
    EXPECT_EQ(top.framebuffer, static_cast<GLint>(Context().m_ReflectionRT.FrameBuffer()));
    // The whole view, 2 pixels wider on each side.
    EXPECT_EQ(top.scissor, (std::array<GLint, 4>{-2, -2, 516, 516}));

    // Seen inside the outer mirror, the inner one draws the probe a level deeper, kept to its
    // own rectangle (its image: 1 unit around the centre, 16 units deep).
    inner->ShowNode(true, false);
    probe->m_Seen.clear();
    Frame();
    std::vector<PassProbe::Seen> deeper;
    for (const PassProbe::Seen& seen : probe->m_Seen) {
        if (seen.level == 2) deeper.push_back(seen);
    }
    ASSERT_EQ(deeper.size(), 1U);
    EXPECT_EQ(deeper[0].stencilRef, 2);
    EXPECT_EQ(deeper[0].stencilFunc, GL_LEQUAL);
    const float half = 1.0f / (16.0f * kTanHalf) * 256.0f;
    EXPECT_NEAR(deeper[0].scissor[0], 256.0f - half - 2.0f, 2.0f);
    EXPECT_NEAR(deeper[0].scissor[2], 2.0f * half + 4.0f, 3.0f);
}

// Files can make mirrors see themselves and each other; every frame still ends.
TEST_F(ReflectionTest, MirrorsThatListThemselvesOrEachOtherDrawAFinitePass) {
    CVYRShape* a = AddRect(-2.0f, 0.0f, -10.0f, 1.0f, true, kGrey);
    CVYRShape* b = AddRect(2.0f, 0.0f, -10.0f, 1.0f, true, kGrey);
    CVYRShape* red = AddRect(-2.0f, 0.0f, -6.0f, 0.5f, false, kRed);
    ASSERT_TRUE(a->EnableReflection(true));
    a->SetReflectionFactor(1.0f);
    List(*a, *a);
    List(*a, *red);
    Frame();
    // Within its own pass it draws without its image; the frame's image shows the red square.
    EXPECT_EQ(Context().m_ReflectionCount, 1);
    EXPECT_TRUE(Near(At(WallColumn(-2.0f, -14.0f)), kRed));

    // Each in the other's list: each is entered once inside the other's pass.
    ASSERT_TRUE(b->EnableReflection(true));
    List(*b, *a);
    List(*a, *b);
    Frame();
    EXPECT_EQ(Context().m_ReflectionCount, 4);
    EXPECT_TRUE(Near(At(WallColumn(-2.0f, -14.0f)), kRed));
}

TEST_F(ReflectionTest, NestedPassesStopAtThreeLevelsAndAtTheirBudget) {
    // A chain: each of four mirrors lists the next, the last a red square. Outermost at each of
    // them: 3 (the fourth would lie a level deeper) + 3 + 2 + 1.
    std::vector<CVYRShape*> chain;
    for (int i = 0; i < 4; ++i) {
        chain.push_back(
            AddRect(-3.0f + 2.0f * static_cast<float>(i), 0.0f, -10.0f, 0.5f, true, kGrey));
        ASSERT_TRUE(chain.back()->EnableReflection(true));
    }
    for (int i = 0; i + 1 < 4; ++i) List(*chain[i], *chain[i + 1]);
    List(*chain[3], *AddRect(3.0f, 0.0f, -6.0f, 0.5f, false, kRed));
    Frame();
    EXPECT_EQ(Context().m_ReflectionCount, 9);

    // Eight mirrors that all list all the others would nest 1 + 7 + 42 passes under each.
    for (int i = 0; i < 4; ++i) {
        chain.push_back(
            AddRect(-3.0f + 2.0f * static_cast<float>(i), 2.0f, -10.0f, 0.5f, true, kGrey));
        ASSERT_TRUE(chain.back()->EnableReflection(true));
    }
    for (CVYRShape* mirror : chain) {
        mirror->m_ReflectList.clear();
        for (const CVYRShape* other : chain) {
            if (other != mirror) List(*mirror, *other);
        }
    }
    Frame();
    EXPECT_EQ(Context().m_ReflectionCount, 8 * (1 + vyr::kMaxNestedSurfacePasses));
}

TEST_F(ReflectionTest, AMirrorWithoutItsGeometryDrawsNoReflection) {
    CVYRShape* mirror = AddRect(0.0f, 0.0f, -10.0f, 4.0f, true, kGrey);
    CVYRShape* red = AddRect(2.0f, 0.0f, -6.0f, 0.5f, false, kRed);
    ASSERT_TRUE(mirror->EnableReflection(true));
    EXPECT_EQ(mirror->AddReflectionObj(red), 0);
    // What a file with a missing geometry unit leaves: the mesh names a unit the pool lacks.
    const int32_t id = mirror->m_GeomID;
    mirror->m_GeomID = 9999;
    mirror->m_GeomPoolIdx = -1;
    Frame();
    EXPECT_EQ(Context().m_ReflectionCount, 0);
    EXPECT_FALSE(mirror->m_bReflectionImage);
    mirror->m_GeomID = id;
}

// ---- The list of reflected nodes ---------------------------------------------------------

TEST_F(ReflectionTest, AddReflectionObjRefusesWhatWouldSeeItselfAndKeepsTheTriangleCount) {
    CVYRNode* parent = Add(std::make_unique<CVYRNode>());
    CVYRShape* mirror = AddRect(0.0f, 0.0f, -10.0f, 1.0f, true, kGrey, parent);
    CVYRShape* other = AddRect(0.0f, 0.0f, -12.0f, 1.0f, true, kGrey);
    CVYRNode* group = Add(std::make_unique<CVYRNode>());
    CVYRShape* inner = AddRect(0.0f, 2.0f, -6.0f, 1.0f, true, kGrey, group);
    AddRect(1.0f, 2.0f, -6.0f, 1.0f, true, kGrey, group);
    List(*other, *mirror);

    EXPECT_EQ(mirror->AddReflectionObj(mirror), 2);
    EXPECT_EQ(mirror->AddReflectionObj(parent), 3);
    EXPECT_EQ(mirror->AddReflectionObj(other), 6);
    EXPECT_EQ(mirror->AddReflectionObj(inner), 0);
    EXPECT_EQ(mirror->m_ReflectTriCount, 2);
    // The list already sees the node (or, below, its ancestor): the check for mirrors that see
    // each other comes first and refuses both.
    EXPECT_EQ(mirror->AddReflectionObj(inner), 6);
    EXPECT_EQ(mirror->AddReflectionObj(group), 1);  // in place of its listed mesh
    EXPECT_EQ(mirror->m_ReflectTriCount, 4);
    EXPECT_EQ(mirror->AddReflectionObj(inner), 6);
    EXPECT_EQ(mirror->GetReflectionObjList(), (std::vector<uint32_t>{group->GetID()}));
    EXPECT_TRUE(mirror->RemoveReflectionObj(group));
    EXPECT_FALSE(mirror->RemoveReflectionObj(group));
    EXPECT_EQ(mirror->m_ReflectTriCount, 0);

    mirror->SetReflectionFactor(1.5f);
    EXPECT_FLOAT_EQ(mirror->m_ReflectionFactor, 1.0f);
    mirror->SetReflectionFactor(0.5f);
    mirror->SetReflectionFactor(0.501f);  // the same byte
    EXPECT_FLOAT_EQ(mirror->m_ReflectionFactor, 0.5f);
}

TEST_F(ReflectionTest, CheckReflectionObjListKeepsOnlyNodesUnderTheRootThatAreNotItsOwnLine) {
    CVYRNode* parent = Add(std::make_unique<CVYRNode>());
    CVYRShape* mirror = AddRect(0.0f, 0.0f, -10.0f, 1.0f, true, kGrey, parent);
    CVYRShape* kept = AddRect(0.0f, 0.0f, -6.0f, 1.0f, true, kGrey);
    auto loose = Rect(0.0f, 0.0f, -6.0f, 1.0f, true);  // not in the scene
    List(*mirror, *mirror);
    List(*mirror, *parent);
    List(*mirror, *loose);
    mirror->m_ReflectList.push_back(NODE_INFO{987654U, -1});  // gone
    List(*mirror, *kept);
    Context().CheckReflectionObjList();
    ASSERT_EQ(mirror->m_ReflectList.size(), 1U);
    EXPECT_EQ(mirror->m_ReflectList[0].ID, kept->GetID());
}

TEST_F(ReflectionTest, MirrorReflectsTheMeshesOfASubtree) {
    CVYRNode* group = Add(std::make_unique<CVYRNode>());
    CVYRShape* mesh = AddRect(0.0f, 1.0f, -6.0f, 1.0f, true, kGrey, group);
    group->Mirror(D3DXPLANE(0.0f, 1.0f, 0.0f, 0.0f));  // about y = 0
    uint32_t fvf = 0;
    std::vector<uint8_t> bytes;
    std::vector<unsigned> indices;
    ASSERT_TRUE(mesh->GetGeometry(fvf, bytes, indices));
    ASSERT_EQ(bytes.size(), 4 * sizeof(PosNorm));
    std::vector<PosNorm> vertices(4);
    std::memcpy(vertices.data(), bytes.data(), bytes.size());
    std::vector<float> heights;
    for (const PosNorm& v : vertices) {
        heights.push_back(v.y + 0.0f);
        EXPECT_FLOAT_EQ(v.z, -6.0f);
    }
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<float>{-2.0f, -2.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace test
