// How a mesh, and a point cloud through it, takes part in the passes of a frame: the clip plane of
// the context, the shadow-texture pass under a lamp, the stencil marks and the step before the
// draw.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/enums.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYRLamp;
using vyr::CVYRLight;
using vyr::CVYRShape;
using vyr::D3DXVECTOR3;
using vyr::HVYRRET;
using vyr::RenderPass;

constexpr float kDepth = -5.0f;
constexpr Rgb kColour = {0.8f, 0.4f, 0.2f};

// An unlit wall in one flat colour.
std::unique_ptr<CVYRShape> FlatWall(float half) {
    auto wall = Wall(half, kDepth);
    wall->SetMaterial(WallMaterial(kColour), false);
    wall->m_bLightEffect = false;
    return wall;
}

// A lamp with a light child that it names as its own.
CVYRLamp* AddLamp(vyr::CVYRNode& parent, CVYRLight** light) {
    auto* lamp = new CVYRLamp();  // NOLINT: handed to the parent
    EXPECT_TRUE(parent.AddChild(lamp));
    *light = new CVYRLight();  // NOLINT: handed to the lamp
    EXPECT_TRUE(lamp->AddChild(*light));
    lamp->m_pLightInfo = std::make_unique<vyr::NODE_INFO>(vyr::NODE_INFO{(*light)->GetID(), -1});
    return lamp;
}

class ShapePassTest : public ::testing::Test {
protected:
    vyr::CVYR& Context() { return m_Scene.Context(); }

    // The triangles a node adds to the frame's count when the walk reaches it in the
    // shadow-texture pass of that light's shadow.
    int ShadowTextureTriangles(vyr::CVYRNode& node, CVYRLight* light) {
        vyr::CVYR& context = Context();
        context.m_MatrixStack.LoadIdentity();
        context.m_Pass = RenderPass::ShadowTexture;
        context.m_pCurShadowLight = light;
        const int32_t before = context.m_TriangleCount;
        node.InternalRender();
        context.m_Pass = RenderPass::Normal;
        context.m_pCurShadowLight = nullptr;
        return context.m_TriangleCount - before;
    }

    // The pixels of the view whose stencil value holds every bit of `bits`.
    size_t StencilMarked(GLuint bits) {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(bits), bits);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        const int32_t program = Context().m_RenderToStencilProg;
        Context().UseProgram(program);
        vyr::D3DXMATRIX identity;
        vyr::D3DXMatrixIdentity(&identity);
        glUniformMatrix4fv(Context().GetUniformLocation(program, vyr::UniformId::MvpMatrix), 1,
                           GL_FALSE, &identity._11);
        glUniform4f(Context().GetUniformLocation(program, vyr::UniformId::FactorColor), 1, 1, 1, 1);
        const std::array<float, 8> quad = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad.data());
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glDisable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        std::vector<uint8_t> pixels(size_t{kWallView} * kWallView * 4);
        glReadPixels(0, 0, kWallView, kWallView, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        size_t marked = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) marked += pixels[i] != 0 ? 1 : 0;
        return marked;
    }

    WallScene m_Scene{true};
};

// The context's clip plane holds for every mesh draw, not only inside a mirror: a water's
// refraction pass draws its list under the clip plane without mirroring it.
TEST_F(ShapePassTest, TheClipPlaneCutsAMeshAlsoWhenNothingIsMirrored) {
    m_Scene.Add(FlatWall(1.0f));
    const int row = WallRow(0.0f, kDepth);
    const int left = WallColumn(-0.5f, kDepth);
    const int right = WallColumn(0.5f, kDepth);

    m_Scene.Frame();
    ASSERT_TRUE(PixelNear(m_Scene.PixelAt(left, row), kColour));

    // Kept where x >= 0.
    Context().m_bClipPlane = 1;
    Context().m_WorldClipPlane = vyr::D3DXPLANE(1.0f, 0.0f, 0.0f, 0.0f);
    m_Scene.Frame();
    EXPECT_TRUE(PixelNear(m_Scene.PixelAt(left, row), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(PixelNear(m_Scene.PixelAt(right, row), kColour));
    Context().m_bClipPlane = 0;
}

// A lamp's shape, at any depth below the outermost lamp, throws no shadow for a light of that
// lamp or of its child lamps; for any other light it does, and so does every other mesh.
TEST_F(ShapePassTest, ALampsShapeCastsNoShadowForTheLampsOwnLights) {
    CVYRLight* outerLight = nullptr;
    CVYRLamp* outer = AddLamp(Context(), &outerLight);
    CVYRLight* innerLight = nullptr;
    CVYRLamp* inner = AddLamp(*outer, &innerLight);
    CVYRShape* shade = FlatWall(1.0f).release();
    ASSERT_TRUE(inner->AddChild(shade));
    CVYRShape* other = m_Scene.Add(FlatWall(0.5f));
    CVYRLight* sun = m_Scene.AddLight(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                      D3DXVECTOR3(0.0f, 0.0f, -1.0f), {1.0f, 1.0f, 1.0f});

    EXPECT_EQ(ShadowTextureTriangles(*shade, outerLight), 0);
    EXPECT_EQ(ShadowTextureTriangles(*shade, innerLight), 0);
    EXPECT_EQ(ShadowTextureTriangles(*shade, sun), 2);
    for (CVYRLight* light : {outerLight, innerLight, sun}) {
        EXPECT_EQ(ShadowTextureTriangles(*other, light), 2);
    }
}

// A point cloud draws under the mesh's set-up: a highlighted one marks bit 7 of the stencil
// buffer on its pixels, as a highlighted mesh does.
TEST_F(ShapePassTest, AHighlightedCloudMarksItsPixelsLikeAMesh) {
    struct ColorPoint {
        float x, y, z;
        uint8_t r, g, b, a;
    };
    const ColorPoint point = {0.0f, 0.0f, kDepth, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* cloud = new vyr::CVYRPoints(&point, 1, 66);  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(cloud));
    m_Scene.Frame();
    EXPECT_TRUE(PixelNear(m_Scene.PixelAt(kWallView / 2, kWallView / 2), {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(StencilMarked(0x80), 0U);

    cloud->m_ShowMode = 2;
    m_Scene.Frame();
    EXPECT_TRUE(PixelNear(m_Scene.PixelAt(kWallView / 2, kWallView / 2), {1.0f, 1.0f, 1.0f}));
    // A point two pixels wide on the pixel corner at the centre of the view.
    EXPECT_EQ(StencilMarked(0x80), 4U);
}

// The step before the draw bakes a marked light map; a baking that cannot find the mesh's
// geometry is its result, and the mark stays for the next draw.
TEST_F(ShapePassTest, TheStepBeforeTheDrawBakesTheLightMap) {
    CVYRShape* wall = m_Scene.Add(Wall(1.0f, kDepth));
    wall->m_bLightMap = true;
    CVYRLight* light = m_Scene.AddLight(_VYRLIGHTTYPE::Directional, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                        D3DXVECTOR3(0.0f, 0.0f, -1.0f), {1.0f, 1.0f, 1.0f});
    Context().m_CurLightList.assign({light});
    Context().m_MatrixStack.LoadIdentity();

    EXPECT_EQ(wall->PreRenderShape(), HVYRRET::Ok);
    EXPECT_FALSE(wall->m_bLightMapDirty);
    EXPECT_TRUE(wall->m_LightMapTex);

    wall->ReportLightChanged();
    ASSERT_TRUE(Context().m_GeomPool.Remove(wall->m_GeomID));
    EXPECT_EQ(wall->PreRenderShape(), HVYRRET::Failed);
    EXPECT_TRUE(wall->m_bLightMapDirty);
    EXPECT_FALSE(wall->m_LightMapTex);
    Context().m_CurLightList.clear();
}

}  // namespace
}  // namespace test
