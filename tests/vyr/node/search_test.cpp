#include <gtest/gtest.h>

#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;

TEST_F(SceneTest, SearchNodesCollectsOneClassInPreOrder) {
    auto* object = new vyr::CVYRObj("object");  // NOLINT: handed to the root
    auto* light = new vyr::CVYRLight();         // NOLINT: handed on
    auto* mesh = new vyr::CVYRShape();          // NOLINT: handed on
    auto* plain = NewNode();
    ASSERT_TRUE(Root().AddChild(object));
    ASSERT_TRUE(object->AddChild(mesh));
    ASSERT_TRUE(object->AddChild(light));
    ASSERT_TRUE(Root().AddChild(plain));

    std::vector<CVYRNode*> meshes;
    EXPECT_TRUE(Root().SearchNodes(meshes, 4));
    EXPECT_EQ(meshes, std::vector<CVYRNode*>{mesh});
    std::vector<CVYRNode*> lights;
    object->SearchNodes(lights, 1);
    EXPECT_EQ(lights, std::vector<CVYRNode*>{light});
    // Code 2 takes every node; the list is appended to.
    std::vector<CVYRNode*> all{plain};
    Root().SearchNodes(all, 2);
    EXPECT_EQ(all, (std::vector<CVYRNode*>{plain, &Root(), object, mesh, light, plain}));
}

}  // namespace
}  // namespace test
