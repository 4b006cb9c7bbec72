// What the node classes share: their copies, the users of a copied light and their class names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/node_factory.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"
#include "vyr/types/smoke.h"
#include "vyr/types/switch.h"

namespace test {
namespace {

using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRObj;
using vyr::CVYRShape;

class NodeTypesTest : public SceneTest {
protected:
    template <class T>
    T* Under(CVYRNode& parent, T* child) {
        EXPECT_TRUE(parent.AddChild(child));
        return child;
    }
    static bool HasUser(CVYRLight& light, const CVYRNode& user) {
        const std::vector<uint32_t> users = light.GetUserList();
        return std::find(users.begin(), users.end(), user.GetID()) != users.end();
    }
};

TEST_F(NodeTypesTest, AnObjectIsCopiedWithEveryChildByItsOwnClass) {
    auto* object = Under(Root(), new CVYRObj("chair"));  // NOLINT: handed to the root
    Under(*object, new CVYRLight());                     // NOLINT: handed to the object
    Under(*object, new vyr::CVYRSwitch());               // NOLINT: handed to the object
    Under(*object, new vyr::CVYRLamp());                 // NOLINT: handed to the object
    Under(*object, new vyr::CVYRSmoke());                // NOLINT: handed to the object
    Under(*object, new vyr::CVYRPoints());               // NOLINT: handed to the object

    const std::unique_ptr<CVYRNode> copy(object->Clone(true));
    ASSERT_NE(dynamic_cast<CVYRObj*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetName(), "chair");
    ASSERT_EQ(copy->GetChildListSize(), 5U);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(copy->GetChild(i)->GetNodeType(), object->GetChild(i)->GetNodeType()) << i;
        EXPECT_EQ(vyr::VYR_GetNodeName(copy->GetChild(i)),
                  vyr::VYR_GetNodeName(object->GetChild(i)));
    }
    EXPECT_EQ(Context().m_NodeIDMapping.size(), 6U);
}

TEST_F(NodeTypesTest, ACopiedLightLightsTheCopiedUsersAndTheOnesOutside) {
    // group -> {light, lit mesh}; the group itself and a node outside also use the light.
    CVYRNode* group = Under(Root(), NewNode());
    auto* light = Under(*group, new CVYRLight());  // NOLINT: handed to the group
    auto* lit = Under(*group, new CVYRShape());    // NOLINT: handed to the group
    CVYRNode* outside = Under(Root(), NewNode());
    ASSERT_TRUE(lit->AddLight(light));
    ASSERT_TRUE(group->AddLight(light));
    ASSERT_TRUE(outside->AddLight(light));

    const std::unique_ptr<CVYRNode> copy(group->Clone(true));
    ASSERT_NE(copy, nullptr);
    auto* lightCopy = dynamic_cast<CVYRLight*>(copy->GetChild(0));
    ASSERT_NE(lightCopy, nullptr);
    CVYRNode* litCopy = copy->GetChild(1);
    EXPECT_TRUE(HasUser(*lightCopy, *litCopy));
    // The copy's top lists its own light: it stays one of the light's users.
    EXPECT_TRUE(HasUser(*lightCopy, *copy));
    EXPECT_FALSE(HasUser(*lightCopy, *lit));
    EXPECT_FALSE(HasUser(*lightCopy, *group));
    // A user outside the copy is lit by the copied light too, and lists it.
    EXPECT_TRUE(HasUser(*lightCopy, *outside));
    EXPECT_EQ(outside->GetLightList().size(), 2U);
    // The source light keeps its own users.
    EXPECT_TRUE(HasUser(*light, *lit));
    EXPECT_FALSE(HasUser(*light, *litCopy));

    // A change of the copied light reaches the copied mesh, not the source's.
    lit->m_bActiveLightsDirty = false;
    auto* meshCopy = dynamic_cast<CVYRShape*>(litCopy);
    ASSERT_NE(meshCopy, nullptr);
    meshCopy->m_bActiveLightsDirty = false;
    lightCopy->TurnOFF();
    EXPECT_TRUE(meshCopy->m_bActiveLightsDirty);
    EXPECT_FALSE(lit->m_bActiveLightsDirty);
}

TEST_F(NodeTypesTest, NamesTellTheMoreDerivedClassesFirst) {
    CVYRShape bumped;
    bumped.m_bHasBumpMap = true;
    EXPECT_EQ(vyr::VYR_GetNodeName(&bumped), "TexShape");
    bumped.m_bHasBumpMap = false;
    const vyr::CVYRPoints cloud;
    EXPECT_EQ(vyr::VYR_GetNodeName(&cloud), "Shape");
    EXPECT_FALSE(vyr::VYR_VerifyClass(&cloud, 11));
    EXPECT_TRUE(vyr::VYR_VerifyClass(&cloud, 4));
    // Code 1 is a directional light pointing along -y.
    const std::unique_ptr<CVYRNode> node(vyr::VYR_CreateNewNode(1));
    const auto& light = dynamic_cast<const CVYRLight&>(*node);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Direction.y, -1.0f);
    // Only the flag changes for a pervious mesh without a lamp above it.
    auto* mesh = Under(Root(), new CVYRShape());  // NOLINT: handed to the root
    mesh->m_fLampEmissiveFactor = 1.0f;
    mesh->EnablePerviousToLight(true);
    EXPECT_TRUE(mesh->IsPerviousToLight());
    EXPECT_FLOAT_EQ(mesh->m_Material.Emissive.r, 0.0f);
}

// A hidden mesh takes no part in a selection or a silhouette and says so with true; a point cloud
// never offers either, also when it is reached through a mesh pointer.
TEST_F(NodeTypesTest, APointCloudAnswersForItselfThroughAMeshPointer) {
    vyr::CVYRPoints cloud;
    cloud.ShowNode(false, false);
    CVYRShape& asMesh = cloud;
    std::vector<CVYRNode*> selected;
    EXPECT_FALSE(asMesh.FenceSelect(selected, false, false));
    std::vector<vyr::D3DXVECTOR3> edges;
    EXPECT_FALSE(asMesh.GetSilhouette(edges, {0, -1, 0, 0}, true, true));
    EXPECT_TRUE(asMesh.StopGenerateLightMap(true));
    EXPECT_FALSE(cloud.m_bStopLightMap);  // it has no light map to stop
}

}  // namespace
}  // namespace test
