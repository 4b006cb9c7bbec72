// What the node types draw: a copied lamp group with its own lights, and nothing below a switch
// or of a smoke.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"
#include "vyr/types/smoke.h"
#include "vyr/types/switch.h"

namespace test {
namespace {

using vyr::CVYRLamp;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;

constexpr float kDepth = -5.0f;    // the plane the squares stand in
constexpr float kSourceX = -1.1f;  // where the source group stands; its copy stands at +1.1
constexpr float kShadeY = 1.4f;    // the lamp's shade above the lit square

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The wall scene with vertex-array objects, and the squares in its plane kDepth.
class NodeTypesRenderTest : public ::testing::Test {
protected:
    vyr::CVYR& Context() { return m_Scene.Context(); }
    void Frame() { m_Scene.Frame(); }
    uint32_t At(float x, float y) const {
        return m_Scene.PixelAt(WallColumn(x, kDepth), WallRow(y, kDepth));
    }

    WallScene m_Scene{true};
};

// A lit group: an object listing the light of its lamp, with a red square lit by it and, in the
// lamp, a shade that glows in the lamp's colour.
struct LampGroup {
    CVYRNode* group = nullptr;
    CVYRLamp* lamp = nullptr;
    CVYRLight* light = nullptr;
};

LampGroup MakeLampGroup(CVYRNode& root) {
    LampGroup made;
    made.group = new vyr::CVYRObj("lamp group");  // NOLINT: handed to the root
    EXPECT_TRUE(root.AddChild(made.group));
    made.group->SetMatrix(Translation(kSourceX, 0.0f, kDepth));
    made.lamp = new CVYRLamp();  // NOLINT: handed to the group
    EXPECT_TRUE(made.group->AddChild(made.lamp));
    made.light = new CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1});  // NOLINT
    EXPECT_TRUE(made.lamp->AddChild(made.light));
    made.lamp->m_pLightInfo =
        std::make_unique<vyr::NODE_INFO>(vyr::NODE_INFO{made.light->GetID(), -1});
    // Ambient 0.1 and diffuse 0.5 with no specular: the square shows 0.2 (the context's global
    // ambient) + 0.1 + 0.5 x its diffuse colour while lit.
    vyr::_D3DLIGHT9 block = made.light->m_D3DLight;
    block.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    block.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    block.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    made.light->SetD3DLight(block);

    CVYRShape* shade = WallAt(0.0f, kShadeY, 0.4f, 0.0f).release();
    shade->SetMaterial(WallMaterial({0.0f, 0.0f, 0.0f}), false);
    shade->m_Material.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    shade->m_fLampEmissiveFactor = 1.0f;
    EXPECT_TRUE(made.lamp->SetShape(shade));
    shade->EnablePerviousToLight(true);
    EXPECT_TRUE(made.lamp->TurnON());  // the shade takes the lamp's colour

    CVYRShape* lit = WallAt(0.0f, 0.0f, 0.8f, 0.0f).release();
    lit->SetMaterial(WallMaterial({1.0f, 0.0f, 0.0f}), false);
    EXPECT_TRUE(made.group->AddChild(lit));
    EXPECT_TRUE(made.group->AddLight(made.light));
    return made;
}

TEST_F(NodeTypesRenderTest, ACopiedLampGroupDrawsWithItsOwnLampAndOutlivesItsSource) {
    const LampGroup source = MakeLampGroup(Context());
    CVYRNode* copy = source.group->Clone(true);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(Context().AddChild(copy));
    copy->SetMatrix(Translation(-kSourceX, 0.0f, kDepth));
    auto* copyLamp = dynamic_cast<CVYRLamp*>(copy->GetChild(0));
    ASSERT_NE(copyLamp, nullptr);
    CVYRLight* copyLight = nullptr;
    ASSERT_TRUE(copyLamp->GetLight(&copyLight));
    EXPECT_NE(copyLight, source.light);

    const float lit = 0.2f + 0.1f + 0.5f;
    // The lamp's mean colour, 0.5 x 255 truncated to 127, times its illumination 1.
    const float shade = 127.0f / 255.0f;
    Frame();
    for (const float x : {kSourceX, -kSourceX}) {
        EXPECT_TRUE(PixelNear(At(x, 0.0f), {lit, 0.3f, 0.3f})) << x;
        EXPECT_TRUE(PixelNear(At(x, kShadeY), {shade, shade, shade})) << x;
    }

    // The copy's lamp switches the copy's light and shade alone.
    ASSERT_TRUE(copyLamp->TurnOFF());
    EXPECT_TRUE(source.light->IsON());
    Frame();
    EXPECT_TRUE(PixelNear(At(kSourceX, 0.0f), {lit, 0.3f, 0.3f}));
    EXPECT_TRUE(PixelNear(At(kSourceX, kShadeY), {shade, shade, shade}));
    EXPECT_TRUE(PixelNear(At(-kSourceX, 0.0f), {0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(PixelNear(At(-kSourceX, kShadeY), {0.0f, 0.0f, 0.0f}));

    // With the source gone the copy still draws, and its lamp still works.
    vyr::VYR_ReleaseNode(source.group);
    ASSERT_TRUE(copyLamp->TurnON());
    Frame();
    EXPECT_TRUE(PixelNear(At(kSourceX, 0.0f), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(PixelNear(At(-kSourceX, 0.0f), {lit, 0.3f, 0.3f}));
    EXPECT_TRUE(PixelNear(At(-kSourceX, kShadeY), {shade, shade, shade}));
}

// A scene with the lamp group, a switch of two squares (the second chosen) and a smoke: saved,
// loaded into a new context and saved again it gives the same bytes and the same picture, and
// the same picture again after the GL context is lost.
TEST_F(NodeTypesRenderTest, ASceneOfTheNodeTypesRoundTripsThroughAFileAndALostGLContext) {
    const LampGroup source = MakeLampGroup(Context());
    auto* choice = new vyr::CVYRSwitch();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(choice));
    ASSERT_TRUE(choice->AddChild(WallAt(0.0f, 0.0f, 0.5f, 0.0f).release()));
    ASSERT_TRUE(choice->AddChild(WallAt(0.0f, 0.0f, 0.25f, 0.0f).release()));
    choice->m_FrameIdx = 1;
    choice->m_fSwitchParam = 0.75f;
    auto* smoke = new vyr::CVYRSmoke(2.0f, 0xFF00FF00U);  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(smoke));
    smoke->m_bLightEffect = false;  // as a loaded billboard has it
    Context().ReportBoundChangedAndRecalculate();
    Frame();
    const std::vector<uint8_t> before = m_Scene.Gl().ReadPixels();

    const auto save = [this] {
        std::vector<uint8_t> bytes;
        vyr::io::Writer writer(bytes);
        EXPECT_TRUE(
            Context().SaveSceneGraphFile(writer, "", 1.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
        return bytes;
    };
    const std::vector<uint8_t> first = save();
    const uint32_t lampID = source.lamp->GetID();

    SetUp();  // a new context on the same GL context, as the viewer makes one
    vyr::VYR_FILE_INFO info;
    {
        vyr::io::Reader reader(first);
        ASSERT_TRUE(Context().GetFileInfo(reader, info, nullptr));
    }
    vyr::io::Reader reader(first);
    ASSERT_TRUE(Context().LoadSceneGraphFile(reader, false, nullptr, false, true));
    D3DXMATRIX camera;
    vyr::D3DXMatrixIdentity(&camera);
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);

    auto* lamp = dynamic_cast<CVYRLamp*>(Context().GetNodePtrByID(lampID));
    ASSERT_NE(lamp, nullptr);
    CVYRLight* light = nullptr;
    ASSERT_TRUE(lamp->GetLight(&light));
    EXPECT_EQ(light->GetParent(), lamp);
    CVYRNode* shape = nullptr;
    ASSERT_TRUE(lamp->GetShape(&shape));
    EXPECT_EQ(shape->GetParent(), lamp);
    ASSERT_EQ(Context().GetChildListSize(), 3U);
    const auto* loadedSwitch = dynamic_cast<const vyr::CVYRSwitch*>(Context().GetChild(1));
    ASSERT_NE(loadedSwitch, nullptr);
    EXPECT_EQ(loadedSwitch->GetFrameIdx(), 1);
    EXPECT_FLOAT_EQ(loadedSwitch->m_fSwitchParam, 0.75f);
    EXPECT_EQ(loadedSwitch->GetChildListSize(), 2U);
    const auto* loadedSmoke = dynamic_cast<const vyr::CVYRSmoke*>(Context().GetChild(2));
    ASSERT_NE(loadedSmoke, nullptr);
    EXPECT_EQ(loadedSmoke->m_Frames.size(), 30U);

    Frame();
    EXPECT_EQ(m_Scene.Gl().ReadPixels(), before);
    EXPECT_TRUE(PixelNear(At(kSourceX, 0.0f), {0.8f, 0.3f, 0.3f}));
    // And the same again after the GL context was really lost and rebuilt.
    m_Scene.Gl().Lose();
    ASSERT_TRUE(Context().ReloadGLResource());
    Frame();
    EXPECT_EQ(m_Scene.Gl().ReadPixels(), before);
    const std::vector<uint8_t> second = save();
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(second == first) << "first difference at byte " << (differ.first - first.begin())
                                 << " of " << first.size() << " and " << second.size();
}

TEST_F(NodeTypesRenderTest, NothingBelowASwitchAndNoSmokeIsDrawn) {
    auto* choice = new vyr::CVYRSwitch();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(choice));
    choice->SetMatrix(Translation(0.0f, 0.0f, kDepth));
    CVYRShape* hidden = WallAt(0.0f, 0.0f, 1.0f, 0.0f).release();
    hidden->SetMaterial(WallMaterial({1.0f, 1.0f, 1.0f}), false);
    hidden->m_bLightEffect = false;
    ASSERT_TRUE(choice->AddChild(hidden));
    Context().ReportBoundChangedAndRecalculate();
    Frame();
    EXPECT_TRUE(PixelNear(At(0.0f, 0.0f), {0.0f, 0.0f, 0.0f}));
    // The same square beside the switch is drawn: the scene itself is sound.
    ASSERT_TRUE(choice->RemoveChild(hidden));
    ASSERT_TRUE(Context().AddChild(hidden));
    hidden->SetMatrix(Translation(0.0f, 0.0f, kDepth));
    Frame();
    EXPECT_TRUE(PixelNear(At(0.0f, 0.0f), {1.0f, 1.0f, 1.0f}));
    vyr::VYR_ReleaseNode(hidden);

    // A smoke holding the square's geometry, in view, draws nothing in any pass.
    std::unique_ptr<CVYRShape> square = WallAt(0.0f, 0.0f, 1.0f, 0.0f);
    auto* smoke = new vyr::CVYRSmoke(1.0f, 0xFFFFFFFFU);  // NOLINT: handed to the root
    smoke->m_GeomID = square->m_GeomID;
    ASSERT_TRUE(Context().m_GeomPool.AddRef(smoke->m_GeomID));
    smoke->m_bGeomRegistered = true;
    smoke->m_OrigBoundBox = square->m_OrigBoundBox;
    smoke->m_bLightEffect = false;
    ASSERT_TRUE(Context().AddChild(smoke));
    smoke->SetMatrix(Translation(0.0f, 0.0f, kDepth));
    Context().ReportBoundChangedAndRecalculate();
    Frame();
    EXPECT_TRUE(PixelNear(At(0.0f, 0.0f), {0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace test
