#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "tests/vyr/types/entire_data.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRLamp;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXCOLOR;
using vyr::NODE_INFO;

class LampTest : public SceneTest {
protected:
    template <class T>
    T* Under(CVYRNode& parent, T* child) {
        EXPECT_TRUE(parent.AddChild(child));
        return child;
    }
    // A lamp under the root with a light child that it references.
    CVYRLamp* LampWithLight(CVYRNode& parent, CVYRLight** light = nullptr) {
        auto* lamp = Under(parent, new CVYRLamp());  // NOLINT: handed to the parent
        auto* own = Under(*lamp, new CVYRLight());   // NOLINT: handed to the lamp
        lamp->m_pLightInfo = std::make_unique<NODE_INFO>(NODE_INFO{own->GetID(), -1});
        if (light != nullptr) {
            *light = own;
        }
        return lamp;
    }
    // A pervious mesh with a lamp emissive factor of 0.5.
    static CVYRShape* PerviousMesh(CVYRNode& parent) {
        auto* mesh = new CVYRShape();  // NOLINT: handed to the parent
        EXPECT_TRUE(parent.AddChild(mesh));
        mesh->m_bPerviousToLight = true;
        mesh->m_fLampEmissiveFactor = 0.5f;
        return mesh;
    }
    static D3DXCOLOR Emissive(const CVYRShape& mesh) { return mesh.m_Material.Emissive; }
};

TEST_F(LampTest, ColourMeansArePackedByTruncation) {
    CVYRLight* light = nullptr;
    CVYRLamp* lamp = LampWithLight(Root(), &light);
    uint32_t argb = 0;
    // The light's own defaults: 0.9 x 255 = 229.5, and a diffuse alpha of 0.
    ASSERT_TRUE(lamp->GetLightColor(&argb));
    EXPECT_EQ(argb, 0x00E5E5E5U);

    ASSERT_TRUE(lamp->SetLightColor(0xFF808080U));
    const float half = 128.0f / 255.0f;
    EXPECT_FLOAT_EQ(light->m_D3DLight.Ambient.r, half * 0.5f);
    EXPECT_FLOAT_EQ(light->m_D3DLight.Ambient.a, 0.5f);
    EXPECT_FLOAT_EQ(light->m_D3DLight.Specular.g, 1.0f);
    EXPECT_FLOAT_EQ(light->m_D3DLight.Specular.a, 1.0f);
    ASSERT_TRUE(lamp->GetLightColor(&argb));
    EXPECT_EQ(argb, 0xFF808080U);

    // A light brighter than 1 saturates instead of wrapping to a dim byte.
    vyr::_D3DLIGHT9 block = light->m_D3DLight;
    block.Diffuse = {1.5f, 0.5f, -0.5f, 1.0f};
    light->SetD3DLight(block);
    ASSERT_TRUE(lamp->GetLightColor(&argb));
    EXPECT_EQ(argb, 0xFFFF7F00U);
}

TEST_F(LampTest, ChildLampsContributeToTheMeansAndTheSwitches) {
    auto* lamp = Under(Root(), new CVYRLamp());  // NOLINT: no light of its own
    CVYRLight* first = nullptr;
    CVYRLight* second = nullptr;
    LampWithLight(*lamp, &first);
    LampWithLight(*lamp, &second);
    first->SetIllumination(1.0f);
    second->SetIllumination(0.5f);
    float illumination = 0.0f;
    ASSERT_TRUE(lamp->GetIllumination(&illumination));
    EXPECT_FLOAT_EQ(illumination, 0.75f);
    float a[3] = {};
    first->SetAttenuation(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(lamp->GetAttenuation(&a[0], &a[1], &a[2]));
    EXPECT_FLOAT_EQ(a[0], 0.5f);
    EXPECT_FLOAT_EQ(a[2], 1.5f);

    std::vector<CVYRLight*> lights;
    ASSERT_TRUE(lamp->GetDescendantLightList(lights));
    EXPECT_EQ(lights, (std::vector<CVYRLight*>{first, second}));

    // Off through the family; on again when one child lamp is on.
    EXPECT_TRUE(lamp->TurnOFF());
    EXPECT_FALSE(first->IsON());
    EXPECT_FALSE(second->IsON());
    EXPECT_FALSE(lamp->IsON());
    second->TurnON();
    EXPECT_TRUE(lamp->IsON());
    lamp->GenerateShadow(false);
    EXPECT_FALSE(lamp->DoesGenerateShadow());
    EXPECT_FALSE(first->DoesGenerateShadow());
}

TEST_F(LampTest, ANodeTakesALampAsABundleOfLights) {
    CVYRLight* own = nullptr;
    CVYRLight* inner = nullptr;
    CVYRLamp* lamp = LampWithLight(Root(), &own);
    LampWithLight(*lamp, &inner);
    CVYRNode* lit = Under(Root(), NewNode());
    EXPECT_TRUE(lit->AddLight(lamp));
    EXPECT_EQ(lit->GetLightList(), (std::vector<uint32_t>{own->GetID(), inner->GetID()}));
    EXPECT_EQ(inner->GetUserList(), std::vector<uint32_t>{lit->GetID()});
    EXPECT_TRUE(lit->RemoveLight(lamp));
    EXPECT_TRUE(lit->GetLightList().empty());
    EXPECT_TRUE(own->GetUserList().empty());
    EXPECT_FALSE(lit->RemoveLight(static_cast<CVYRLamp*>(nullptr)));
}

TEST_F(LampTest, PerviousMeshesFollowTheLampThroughGroupsButNotThroughChildLamps) {
    CVYRLight* light = nullptr;
    CVYRLamp* lamp = LampWithLight(Root(), &light);
    CVYRShape* shade = PerviousMesh(*lamp);
    CVYRNode* group = Under(*lamp, NewNode());
    CVYRShape* deep = PerviousMesh(*group);
    CVYRShape* opaque = Under(*lamp, new CVYRShape());  // NOLINT: not pervious
    CVYRLight* innerLight = nullptr;
    CVYRLamp* inner = LampWithLight(*lamp, &innerLight);
    CVYRShape* innerShade = PerviousMesh(*inner);

    ASSERT_TRUE(lamp->SetLightColor(0xFF336699U));
    ASSERT_TRUE(lamp->SetIllumination(0.5f));
    // Mean colour x mean illumination x the mesh's factor 0.5.
    const D3DXCOLOR expected = D3DXCOLOR(0xFF336699U) * 0.5f * 0.5f;
    for (const CVYRShape* mesh : {shade, deep}) {
        EXPECT_NEAR(Emissive(*mesh).r, expected.r, 1e-6f);
        EXPECT_NEAR(Emissive(*mesh).b, expected.b, 1e-6f);
        EXPECT_NEAR(Emissive(*mesh).a, expected.a, 1e-6f);
    }
    EXPECT_FLOAT_EQ(Emissive(*opaque).r, 0.0f);
    // The child lamp recoloured its own shade through its own call.
    EXPECT_NEAR(Emissive(*innerShade).g, expected.g, 1e-6f);

    ASSERT_TRUE(lamp->TurnOFF());
    for (const CVYRShape* mesh : {shade, deep, innerShade}) {
        EXPECT_EQ(static_cast<uint32_t>(Emissive(*mesh)), 0U);
    }
    // A mesh made pervious later takes the lamp's colour at once.
    ASSERT_TRUE(lamp->TurnON());
    auto* late = new CVYRShape();  // NOLINT: handed to the group
    ASSERT_TRUE(group->AddChild(late));
    late->m_fLampEmissiveFactor = 1.0f;
    late->EnablePerviousToLight(true);
    EXPECT_NEAR(Emissive(*late).r, D3DXCOLOR(0xFF336699U).r * 0.5f, 1e-6f);
}

TEST_F(LampTest, ALightThatIsGoneStopsTheSettersButNotTheSwitches) {
    auto* lamp = Under(Root(), new CVYRLamp());  // NOLINT: handed to the root
    lamp->m_pLightInfo = std::make_unique<NODE_INFO>(NODE_INFO{999999, -1});
    CVYRLight* childLight = nullptr;
    LampWithLight(*lamp, &childLight);
    childLight->SetIllumination(0.25f);

    EXPECT_FALSE(lamp->SetIllumination(1.0f));
    float illumination = 0.0f;
    childLight->GetIllumination(&illumination);
    EXPECT_FLOAT_EQ(illumination, 0.25f);
    EXPECT_FALSE(lamp->SetLightColor(0xFFFFFFFFU));
    EXPECT_TRUE(m_Log.Contains("CVYRLamp->SetLightColor() => Light ID error!"));
    EXPECT_FALSE(lamp->SetAttenuation(0, 0, 0));
    EXPECT_FALSE(lamp->IsON());
    EXPECT_FALSE(lamp->GetIllumination(&illumination));

    childLight->TurnOFF();
    EXPECT_TRUE(lamp->TurnON());
    EXPECT_TRUE(childLight->IsON());
    // The colour mean skips the missing light.
    uint32_t argb = 0;
    ASSERT_TRUE(lamp->GetLightColor(&argb));
    EXPECT_EQ(argb, 0x00E5E5E5U);
    CVYRLight* found = childLight;
    EXPECT_FALSE(lamp->GetLight(&found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(LampTest, SetShapeReplacesTheOldShapeAndKeepsItsOwn) {
    CVYRLight* light = nullptr;
    CVYRLamp* lamp = LampWithLight(Root(), &light);
    light->SetIllumination(0.5f);
    auto* first = new CVYRShape();  // NOLINT: handed to the lamp
    first->m_bPerviousToLight = true;
    first->m_fLampEmissiveFactor = 1.0f;
    ASSERT_TRUE(lamp->SetShape(first));
    EXPECT_EQ(first->GetParent(), lamp);
    EXPECT_NEAR(Emissive(*first).r, 0.45f, 1e-6f);  // diffuse 0.9 x illumination 0.5
    CVYRNode* shape = nullptr;
    ASSERT_TRUE(lamp->GetShape(&shape));
    EXPECT_EQ(shape, first);

    // The lamp's own shape again changes nothing (it is not deleted and then adopted).
    ASSERT_TRUE(lamp->SetShape(first));
    EXPECT_EQ(lamp->GetChildListSize(), 2U);

    const uint32_t firstID = first->GetID();
    auto* second = new CVYRShape();  // NOLINT: handed to the lamp
    ASSERT_TRUE(lamp->SetShape(second));
    EXPECT_EQ(Context().GetNodePtrByID(firstID), nullptr);
    EXPECT_EQ(lamp->GetChildListSize(), 2U);
    ASSERT_TRUE(lamp->GetShape(&shape));
    EXPECT_EQ(shape, second);
    EXPECT_TRUE(lamp->SetShape(nullptr));
}

TEST_F(LampTest, RecordListAsStoredAndReadBack) {
    CVYRLamp lamp;
    EXPECT_EQ(SaveOwnList(lamp), ListBytes().End().Bytes());
    // Each reference as {ID, -1}: its slot is the scene's, not the file's.
    lamp.m_pLightInfo = std::make_unique<NODE_INFO>(NODE_INFO{41, 3});
    lamp.m_pShapeInfo = std::make_unique<NODE_INFO>(NODE_INFO{42, 17});
    const auto stored = ListBytes().Record(1, NODE_INFO{41, -1}).Record(2, NODE_INFO{42, -1}).End();
    EXPECT_EQ(SaveOwnList(lamp), stored.Bytes());

    // Read back with a stray record and the shape given twice: the later one holds, and the
    // stored slot (the writing scene's) is never taken over.
    struct Stray {
        uint8_t bytes[5] = {};
    };
    const auto read = ListBytes()
                          .Record(2, NODE_INFO{7, 17})
                          .Record(9, Stray())
                          .Record(1, NODE_INFO{41, 3})
                          .Record(2, NODE_INFO{42, 17})
                          .End();
    CVYRLamp loaded;
    ASSERT_TRUE(LoadOwnList(loaded, read.Bytes()));
    ASSERT_NE(loaded.m_pLightInfo, nullptr);
    ASSERT_NE(loaded.m_pShapeInfo, nullptr);
    EXPECT_EQ(*loaded.m_pLightInfo, (NODE_INFO{41, -1}));
    EXPECT_EQ(*loaded.m_pShapeInfo, (NODE_INFO{42, -1}));
    const std::vector<uint8_t> cut(read.Bytes().begin(), read.Bytes().end() - 12);
    CVYRLamp broken;
    EXPECT_FALSE(LoadOwnList(broken, cut));

    // The entire data (node, object, lamp) saves the same bytes after a load.
    const std::vector<uint8_t> first = SaveEntire(lamp);
    CVYRLamp again;
    ASSERT_TRUE(LoadEntire(again, first));
    const std::vector<uint8_t> second = SaveEntire(again);
    EXPECT_EQ(second, first) << FirstDifference(second, first);
}

TEST_F(LampTest, ACopyNamesItsOwnLightAndShapeAndALampCutFromItsLightIsDisabled) {
    CVYRLight* light = nullptr;
    CVYRLamp* lamp = LampWithLight(Root(), &light);
    auto* shade = new CVYRShape();  // NOLINT: handed to the lamp
    ASSERT_TRUE(lamp->SetShape(shade));

    const std::unique_ptr<CVYRNode> node(lamp->Clone(true));
    auto* copy = dynamic_cast<CVYRLamp*>(node.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildListSize(), 2U);
    CVYRLight* copiedLight = nullptr;
    ASSERT_TRUE(copy->GetLight(&copiedLight));
    EXPECT_EQ(copiedLight, copy->GetChild(0));
    CVYRNode* copiedShape = nullptr;
    ASSERT_TRUE(copy->GetShape(&copiedShape));
    EXPECT_EQ(copiedShape, copy->GetChild(1));
    EXPECT_NE(copiedShape, shade);
    EXPECT_FALSE(copy->m_bDisabled);
    // The copy switches its own light.
    ASSERT_TRUE(copy->TurnOFF());
    EXPECT_TRUE(light->IsON());

    // A lamp whose light lies outside the copied subtree.
    auto* stray = Under(Root(), new CVYRLamp());  // NOLINT: handed to the root
    stray->m_pLightInfo = std::make_unique<NODE_INFO>(NODE_INFO{light->GetID(), -1});
    const std::unique_ptr<CVYRNode> cut(stray->Clone(true));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->m_bDisabled);
    EXPECT_TRUE(m_Log.Contains("CVYRLamp->UpdateNodeID() => Clone error!!(Serious ERROR)"));
}

}  // namespace
}  // namespace test
