#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/context/texture_pool.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYRLight;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// The wall scene; the parameter says whether vertex-array objects are used.
class ShapeRenderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_Scene = std::make_unique<WallScene>(GetParam());
        if (GetParam()) {
            ASSERT_TRUE(Context().m_bSupportVAO) << "the driver offers no vertex-array objects";
        }
    }
    void TearDown() override { m_Scene.reset(); }

    vyr::CVYR& Context() { return m_Scene->Context(); }
    CVYRShape* Add(std::unique_ptr<CVYRShape> shape) { return m_Scene->Add(std::move(shape)); }
    // Its colours come from SetLightColours.
    CVYRLight* AddLight(_VYRLIGHTTYPE type, D3DXVECTOR3 position, D3DXVECTOR3 direction) {
        return m_Scene->AddLight(type, position, direction, {0.5f, 0.5f, 0.5f});
    }
    void Frame() { m_Scene->Frame(); }
    uint32_t PixelAt(int x, int y) const { return m_Scene->PixelAt(x, y); }

    std::unique_ptr<WallScene> m_Scene;
};

// Light colours (ambient 0.1, diffuse 0.5, no specular) on the material above, with the
// context's global ambient 0.2: emission 0 + 0.2 x 1 + strength x (0.1 + 0.5 x diffuse x N.L).
void SetLightColours(CVYRLight& light, float range) {
    vyr::_D3DLIGHT9 block = light.m_D3DLight;
    block.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    block.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    block.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    block.Attenuation0 = 1.0f;
    block.Attenuation1 = 0.0f;
    block.Attenuation2 = 0.0f;
    block.Range = range;
    light.SetD3DLight(block);
}

TEST_P(ShapeRenderTest, ADirectionalLightStraightOnAFlatSquareGivesAmbientPlusFullDiffuse) {
    CVYRShape* square = Add(Wall(2.0f, -5.0f));
    square->SetMaterial(WallMaterial({1.0f, 0.8f, 0.6f}), false);
    CVYRLight* light = AddLight(_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1});
    SetLightColours(*light, 0.0f);
    ASSERT_TRUE(square->AddLight(light));
    Frame();
    EXPECT_TRUE(
        PixelNear(PixelAt(32, 32), {0.2f + 0.1f + 0.5f, 0.2f + 0.1f + 0.4f, 0.2f + 0.1f + 0.3f}));
    ASSERT_EQ(square->m_ActiveLights.size(), 1U);
    EXPECT_GT(Context().m_TriangleCount, 0);
    // A steady frame asks GL for no uniform location again, present or absent.
    const int64_t lookups = Context().Programs().LookupCount();
    Frame();
    EXPECT_EQ(Context().Programs().LookupCount(), lookups);

    // Without lighting the colour is the material's diffuse colour.
    square->m_bLightEffect = false;
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {1.0f, 0.8f, 0.6f}));
    // Turned away from the camera the square is culled.
    square->m_bLightEffect = true;
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationY(&turn, 3.14159265f);
    D3DXMATRIX there;
    vyr::D3DXMatrixTranslation(&there, 0.0f, 0.0f, -10.0f);
    vyr::D3DXMatrixMultiply(&turn, &turn, &there);
    square->SetMatrix(turn);
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.0f, 0.0f, 0.0f}));
    // Two-sided it is drawn again; a flat mesh takes no directional light from behind, which
    // leaves the global ambient alone.
    square->EnableTwoSides(true);
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(square->m_ActiveLights.empty());
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
}

TEST_P(ShapeRenderTest, AHardEdgedSpotConeLightsInsideAndLeavesTheGlobalAmbientOutside) {
    CVYRShape* square = Add(Wall(2.0f, -5.0f));
    // Lit per vertex: a 32 x 32 grid of cells resolves the cone.
    square->m_bSubdivide = true;
    square->SetSubdivideFactor(5);
    square->SetMaterial(WallMaterial({1.0f, 0.8f, 0.6f}), false);
    CVYRLight* spot = AddLight(_VYRLIGHTTYPE::Spot, {0, 0, 0}, {0, 0, -1});
    SetLightColours(*spot, 100.0f);
    vyr::_D3DLIGHT9 block = spot->m_D3DLight;
    // Theta equal to Phi: the cone's last spot term is infinite.
    block.Theta = 0.4f;
    block.Phi = 0.4f;
    block.Falloff = 1.0f;
    spot->SetD3DLight(block);
    ASSERT_TRUE(square->AddLight(spot));
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.8f, 0.7f, 0.6f}));
    // 1.5 units off the axis at distance 5 lies outside the cone of half-angle 0.2.
    EXPECT_TRUE(PixelNear(PixelAt(WallColumn(1.5f, -5.0f), 32), {0.2f, 0.2f, 0.2f}));
    // Inside the cone at 0.5 units off the axis: N.L is the cosine of the angle to the light.
    const float cosine = 5.0f / std::sqrt(25.0f + 0.25f);
    const int column = WallColumn(0.5f, -5.0f);
    EXPECT_TRUE(PixelNear(PixelAt(column, 32),
                          {0.3f + 0.5f * cosine, 0.3f + 0.4f * cosine, 0.3f + 0.3f * cosine}));
}

TEST_P(ShapeRenderTest, ATexturedSquareShowsItsTexelTimesTheDiffuseColour) {
    CVYRShape* square = Add(Wall(2.0f, -5.0f));
    const std::vector<uint8_t> image = FlatTga(200, 100, 50);
    ASSERT_TRUE(square->SetTexture("flat.tga", image.data(), static_cast<unsigned>(image.size())));
    square->SetMaterial(WallMaterial({0.5f, 1.0f, 1.0f}), false);
    square->m_bLightEffect = false;
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.5f * 200 / 255, 100.0f / 255, 50.0f / 255}));

    // A texture that is gone from the pool is treated as absent: the plain colour.
    Context().m_TexPool.Clear();
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.5f, 1.0f, 1.0f}));
    EXPECT_FALSE(square->m_bTexValid);
}

struct PaneCase {
    const char* name;
    float glassZ;
    float red, green, blue;
};

TEST_P(ShapeRenderTest, ATransparentPaneBlendsOverWhatLiesBehindItAndNotOverWhatHidesIt) {
    const PaneCase cases[] = {
        {"pane in front", -4.0f, 0.5f, 0.5f, 0.0f},
        {"pane behind", -8.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the opaque square, drawn after it.
        CVYRShape* glass = Add(Wall(1.0f, c.glassZ));
        glass->SetMaterial(WallMaterial({0.0f, 1.0f, 0.0f}), true);
        glass->SetTransparencyFactor(0.5f);
        glass->m_bBlend = true;
        glass->m_bLightEffect = false;
        CVYRShape* wall = Add(Wall(3.0f, -6.0f));
        wall->SetMaterial(WallMaterial({1.0f, 0.0f, 0.0f}), true);
        wall->m_bLightEffect = false;
        Frame();
        EXPECT_TRUE(PixelNear(PixelAt(32, 32), {c.red, c.green, c.blue}));
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        Context().RemoveAllChildren();
    }
}

TEST_P(ShapeRenderTest, AProgramThatIsMissingDrawsNothingAndTouchesNoOtherProgram) {
    CVYRShape* square = Add(Wall(2.0f, -5.0f));
    square->m_bLightEffect = false;
    // As after a failed link: the index names no program of this slot.
    Context().m_NormalProg = Context().m_TexProg;
    Frame();
    EXPECT_TRUE(PixelNear(PixelAt(32, 32), {0.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, ShapeRenderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithVao") : std::string("NoVao");
                         });

// ---- Active lights, without drawing --------------------------------------------------------

class ActiveLightTest : public MeshTest {
protected:
    CVYRLight* Light(_VYRLIGHTTYPE type, D3DXVECTOR3 position, D3DXVECTOR3 direction, float range) {
        auto* light = new CVYRLight(type, position, direction);  // NOLINT: handed to the root
        EXPECT_TRUE(Context().AddChild(light));
        vyr::_D3DLIGHT9 block = light->m_D3DLight;
        block.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        block.Range = range;
        block.Attenuation0 = 1.0f;
        block.Attenuation1 = 1.0f;
        block.Attenuation2 = 0.0f;
        light->SetD3DLight(block);
        return light;
    }
    std::vector<CVYRLight*> Listed(CVYRShape& shape) {
        std::vector<CVYRLight*> out;
        for (const vyr::ACTIVE_LIGHT& entry : shape.m_ActiveLights) {
            out.push_back(entry.pLight);
        }
        return out;
    }
};

TEST_F(ActiveLightTest, PointLightsComeStrongestFirstAndEachLightOnce) {
    auto owned = NewSquare();  // the unit square in y = 0, facing +y
    CVYRShape* square = owned.release();
    ASSERT_TRUE(Context().AddChild(square));
    Context().ReportBoundChangedAndRecalculate();
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    CVYRLight* far = Light(_VYRLIGHTTYPE::Point, {0.5f, 3.0f, 0.5f}, down, 10.0f);
    CVYRLight* near = Light(_VYRLIGHTTYPE::Point, {0.5f, 0.5f, 0.5f}, down, 10.0f);
    CVYRLight* sun = Light(_VYRLIGHTTYPE::Directional, {0, 0, 0}, down, 0.0f);
    CVYRLight* below = Light(_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 1, 0}, 0.0f);
    CVYRLight* grazing = Light(_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, -0.04f, 1}, 0.0f);
    CVYRLight* outOfRange = Light(_VYRLIGHTTYPE::Point, {0.5f, 20.0f, 0.5f}, down, 10.0f);
    CVYRLight* atRange = Light(_VYRLIGHTTYPE::Point, {0.5f, 10.0f, 0.5f}, down, 10.0f);
    Context().m_CurLightList = {sun, far, below, near, grazing, outOfRange, atRange, near, sun};

    ASSERT_TRUE(square->BuildActiveLightList());
    const std::vector<CVYRLight*> expected = {sun, near, far, atRange};
    EXPECT_EQ(Listed(*square), expected);
    EXPECT_GT(square->m_ActiveLights[1].fIntensity, square->m_ActiveLights[2].fIntensity);

    // The list is rebuilt only when a light change marks it.
    EXPECT_EQ(square->ActivateLight(), 4);
    Context().m_CurLightList = {far};
    EXPECT_EQ(square->ActivateLight(), 4);
    Context().ResetNodeVisited();
    square->ReportLightChanged();
    EXPECT_EQ(square->ActivateLight(), 1);
    Context().SetMaxShapeActiveLights(0);
    EXPECT_EQ(square->InactivateLight(), 0);

    Context().m_CurLightList.clear();
    EXPECT_FALSE(square->BuildActiveLightList());
    EXPECT_TRUE(square->m_ActiveLights.empty());
}

TEST_F(ActiveLightTest, ASpotLightCountsByTheAngleToTheMesh) {
    auto owned = NewSquare();
    CVYRShape* square = owned.release();
    ASSERT_TRUE(Context().AddChild(square));
    Context().ReportBoundChangedAndRecalculate();
    CVYRLight* onto = Light(_VYRLIGHTTYPE::Spot, {0.5f, 2.0f, 0.5f}, {0, -1, 0}, 10.0f);
    // Pointing away: the centre lies behind it, outside half its outer cone.
    CVYRLight* away = Light(_VYRLIGHTTYPE::Spot, {0.5f, 2.0f, 0.5f}, {0, 1, 0}, 10.0f);
    Context().m_CurLightList = {onto, away};
    ASSERT_TRUE(square->BuildActiveLightList());
    EXPECT_EQ(Listed(*square), std::vector<CVYRLight*>{onto});
}

// ---- Billboards ----------------------------------------------------------------------------

TEST_F(ActiveLightTest, AFullBillboardTurnsOntoTheViewAxisAlsoWhenItAlreadyFacesOrFacesAway) {
    auto square = NewSquare();
    square->EnableBillboard(true, 1);
    D3DXMATRIX camera;
    vyr::D3DXMatrixIdentity(&camera);  // viewing axis: the third row, +z
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    const float turns[] = {0.0f, 3.14159265f, 1.0f};  // facing, facing away, in between
    for (const float turn : turns) {
        SCOPED_TRACE(turn);
        D3DXMATRIX geometry;
        vyr::D3DXMatrixRotationY(&geometry, turn);
        square->m_OriGeomMatrix = geometry;
        ASSERT_TRUE(square->CalculateBillboard());
        // The mesh's +z axis, carried by its geometry matrix and then the billboard, is the view
        // axis.
        D3DXMATRIX both;
        vyr::D3DXMatrixMultiply(&both, &geometry, &square->m_BillboardMatrix);
        D3DXVECTOR3 front;
        const D3DXVECTOR3 z(0.0f, 0.0f, 1.0f);
        vyr::D3DXVec3TransformNormal(&front, &z, &both);
        EXPECT_NEAR(front.x, 0.0f, 1e-4f);
        EXPECT_NEAR(front.y, 0.0f, 1e-4f);
        EXPECT_NEAR(front.z, 1.0f, 1e-4f);
    }
    square->EnableBillboard(false, 1);
    EXPECT_FALSE(square->CalculateBillboard());
}

}  // namespace
}  // namespace test
