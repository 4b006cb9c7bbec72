/*
 * Checks the factory that turns a numeric code into a node, along with the two queries that lead
 * from a node back to its name and to the codes it answers for. A table drives the main test; the
 * others cover the flags that change a mesh's name, codes that give null, and code 0, which
 * replaces the current context. Nodes made here enter the registry of the fixture's context, so
 * that context has to be current while they are created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/node_factory.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::VYR_CreateNewNode;
using vyr::VYR_GetNodeName;
using vyr::VYR_VerifyClass;

using NodeFactoryTest = SceneTest;

TEST_F(NodeFactoryTest, MakesARegisteredNodeOfTheClassOfEachCode) {
    struct Case {
        int32_t code;
        const char* name;
        std::vector<int32_t> classes;  // the codes VYR_VerifyClass holds for
    };
    const std::vector<Case> cases = {
        // clang-format off
        {1, "Light", {1, 2}},
        {2, "Node", {2}},
        {3, "Object", {2, 3}},
        {4, "Shape", {2, 4}},
        {5, "Smoke", {2, 3, 4, 5}},  // an object and a mesh
        {6, "Switch", {2, 6}},
        {7, "Water", {2, 3, 4, 7}},  // an object and a mesh, named before either
        {8, "Lamp", {2, 3, 8}},  // an object
        {11, "Shape", {2, 4}},  // a point cloud is a mesh; its own code names no class
        // clang-format on
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because the check below is for growth by exactly one slot.
        const int32_t slots = Context().GetNodeRegistrySize();
        const std::unique_ptr<CVYRNode> node(VYR_CreateNewNode(c.code));
        ASSERT_NE(node, nullptr) << c.code;
        EXPECT_EQ(static_cast<int32_t>(node->GetNodeType()), c.code);
        EXPECT_EQ(Context().GetNodeRegistrySize(), slots + 1);
        EXPECT_EQ(Context().GetNodePtrByID(node->GetID()), node.get());
        EXPECT_EQ(VYR_GetNodeName(node.get()), c.name);
        // The range reaches past both ends of the table: -1, 0, 9, 10 and 12 must be denied by
        // every row, and the node made from 11 must deny 11 itself.
        for (int32_t code = -1; code <= 12; ++code) {
            const bool expected =
                std::find(c.classes.begin(), c.classes.end(), code) != c.classes.end();
            EXPECT_EQ(VYR_VerifyClass(node.get(), code), expected) << c.code << " as " << code;
        }
    }
    const std::unique_ptr<CVYRNode> light(VYR_CreateNewNode(1));
    EXPECT_EQ(dynamic_cast<vyr::CVYRLight&>(*light).GetType(), vyr::_VYRLIGHTTYPE::Directional);
}

// Any one slot in use makes a mesh, or a point cloud, a textured one.
TEST_F(NodeFactoryTest, AMeshWithATextureSlotInUseIsATexShape) {
    for (bool vyr::CVYRShape::*slot :
         {&vyr::CVYRShape::m_bHasTexture, &vyr::CVYRShape::m_bHasBumpMap,
          &vyr::CVYRShape::m_bHasEnvMap}) {
        for (const int32_t code : {4, 11}) {
            const std::unique_ptr<CVYRNode> node(VYR_CreateNewNode(code));
            auto& shape = dynamic_cast<vyr::CVYRShape&>(*node);
            // The node is fresh in each round, so one flag alone has to bring about the new name.
            shape.*slot = true;
            EXPECT_EQ(VYR_GetNodeName(node.get()), "TexShape") << code;
        }
    }
}

TEST_F(NodeFactoryTest, CodesWithoutAClassMakeNothing) {
    for (const int32_t code : {-1, 9, 10, 12, 1000}) {
        EXPECT_EQ(VYR_CreateNewNode(code), nullptr) << code;
    }
    // Null answers like a plain node: yes to 2, no to 0 and 3, and the name "Node".
    EXPECT_TRUE(VYR_VerifyClass(nullptr, 2));
    EXPECT_FALSE(VYR_VerifyClass(nullptr, 0));
    EXPECT_FALSE(VYR_VerifyClass(nullptr, 3));
    EXPECT_EQ(VYR_GetNodeName(nullptr), "Node");
    EXPECT_EQ(VYR_GetNodeName(&Context()), "VYR");
    EXPECT_TRUE(VYR_VerifyClass(&Context(), 0));
}

TEST_F(NodeFactoryTest, CodeZeroMakesANewCurrentContext) {
    {
        // The inner scope destroys this context before the fixture's own is made current again, so
        // that the global pointer ends on a living object.
        const std::unique_ptr<CVYRNode> context(VYR_CreateNewNode(0));
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(vyr::gpVYR, context.get());
        EXPECT_TRUE(VYR_VerifyClass(context.get(), 0));
    }
    Context().MakeCurrent();
}

}  // namespace
}  // namespace test
