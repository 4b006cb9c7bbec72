#include <gtest/gtest.h>

#include <memory>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRLamp;
using vyr::CVYRLight;
using vyr::CVYRShape;
using vyr::NODE_INFO;

using LampEmissiveTest = SceneTest;

TEST_F(LampEmissiveTest, TheNearestLampAncestorGivesItsColourTimesIlluminationTimesTheFactor) {
    auto* lamp = new CVYRLamp();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(lamp));
    auto* light = new CVYRLight();  // NOLINT: handed to the lamp
    ASSERT_TRUE(lamp->AddChild(light));
    lamp->m_pLightInfo = std::make_unique<NODE_INFO>(NODE_INFO{light->GetID(), -1});
    ASSERT_TRUE(lamp->SetLightColor(0xFF808080U));
    ASSERT_TRUE(lamp->SetIllumination(1.0f));
    // Through a plain group: the lamp need not be the parent.
    auto* group = new vyr::CVYRObj();  // NOLINT: handed to the lamp
    ASSERT_TRUE(lamp->AddChild(group));
    auto* mesh = new CVYRShape();  // NOLINT: handed to the group
    ASSERT_TRUE(group->AddChild(mesh));

    mesh->SetLampEmissiveFactor(0.5f);
    const float half = 128.0f / 255.0f * 0.5f;
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.r, half);
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.g, half);
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.b, half);
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetLampEmissiveFactor(), 0.5f);

    // The same factor again changes nothing, even after the lamp's colour changed.
    ASSERT_TRUE(lamp->SetLightColor(0xFFFFFFFFU));
    mesh->m_Material.Emissive = {0.1f, 0.2f, 0.3f, 0.4f};
    mesh->SetLampEmissiveFactor(0.5f);
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.g, 0.2f);

    // Without a lamp above, only the factor is kept.
    auto* alone = new CVYRShape();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(alone));
    alone->m_Material.Emissive = {0.1f, 0.2f, 0.3f, 0.4f};
    alone->SetLampEmissiveFactor(0.75f);
    EXPECT_FLOAT_EQ(alone->GetLampEmissiveFactor(), 0.75f);
    EXPECT_FLOAT_EQ(alone->m_Material.Emissive.r, 0.1f);
}

}  // namespace
}  // namespace test
