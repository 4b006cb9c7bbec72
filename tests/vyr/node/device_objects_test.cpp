#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/node/key_frame.h"

namespace test {
namespace {

using vyr::CVYRNode;

class DeviceObjectsTest : public SceneTest {
protected:
    GlContext m_Gl;
};

TEST_F(DeviceObjectsTest, InvalidatingDropsShadowTexturesAndReportsDownwards) {
    ASSERT_TRUE(m_Gl.IsValid());
    auto* node = new ProbeNode();   // NOLINT: handed to the root
    auto* child = new ProbeNode();  // NOLINT: handed to the node
    ASSERT_TRUE(Root().AddChild(node));
    ASSERT_TRUE(node->AddChild(child));
    node->m_ShadowTex[3] = vyr::gl::Texture::Create();
    node->m_ShadowVB[3] = vyr::gl::Buffer::Create();
    const GLuint texture = node->m_ShadowTex[3].Get();
    ASSERT_TRUE(glIsTexture(texture) == GL_FALSE);  // a name, not yet an object
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(glIsTexture(texture) == GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    node->m_bShadowReportedDown = false;
    child->m_ShadowReports = 0;

    EXPECT_TRUE(Root().InvalidateDeviceObjects());
    EXPECT_FALSE(node->m_ShadowTex[3]);
    EXPECT_TRUE(glIsTexture(texture) == GL_FALSE);
    EXPECT_TRUE(node->m_ShadowVB[3]);  // meshes survive an invalidation
    EXPECT_EQ(child->m_ShadowReports, 1);

    // Nothing to drop: no report.
    child->m_ShadowReports = 0;
    node->m_bShadowReportedDown = false;
    EXPECT_TRUE(Root().InvalidateDeviceObjects());
    EXPECT_EQ(child->m_ShadowReports, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DeviceObjectsTest, DeletingLeavesAnEmptyTree) {
    CVYRNode* node = NewNode();
    ASSERT_TRUE(Root().AddChild(node));
    ASSERT_TRUE(node->AddChild(NewNode()));
    node->m_ShadowVB[0] = vyr::gl::Buffer::Create();
    node->m_LightList.push_back({42, -1});
    EXPECT_TRUE(node->DeleteDeviceObjects());
    EXPECT_FALSE(node->m_ShadowVB[0]);
    EXPECT_EQ(node->GetChildListSize(), 0U);
    EXPECT_TRUE(node->m_LightList.empty());
    EXPECT_TRUE(Root().DeleteDeviceObjects());
    EXPECT_EQ(Root().GetChildListSize(), 0U);
    EXPECT_EQ(Root().m_ChildCount, 0);
}

// A node that goes takes its place in the height map, its occluder and its keys with it, so that
// no list names an ID that a later renumbering could give to another node.
TEST_F(DeviceObjectsTest, DeletingLeavesNoListNamingTheNode) {
    CVYRNode* ground = NewNode();
    CVYRNode* wall = NewNode();
    ASSERT_TRUE(Root().AddChild(ground));
    ASSERT_TRUE(Root().AddChild(wall));
    ASSERT_TRUE(Context().HMap_AddNode(5, ground));
    vyr::CKeyFrame key;
    key.m_Time = 100;
    ASSERT_TRUE(ground->SetKeyFrame(key));
    vyr::OCCLUDER_UNIT unit;
    unit.NodeID = static_cast<int32_t>(wall->GetID());
    Context().m_OccluderList.Units().push_back(unit);
    wall->m_bOccluder = true;

    EXPECT_TRUE(ground->DeleteDeviceObjects());
    EXPECT_EQ(ground->m_InsideHMapID, -1);
    std::vector<uint32_t> members;
    EXPECT_TRUE(Context().HMap_GetNodeList(5, members));
    EXPECT_TRUE(members.empty());
    EXPECT_FALSE(ground->DoesAnimationExist(false));

    vyr::VYR_ReleaseNode(wall);
    EXPECT_TRUE(Context().m_OccluderList.Units().empty());

    // While a file loads the lists are the loader's: a dying node leaves them alone.
    CVYRNode* loaded = NewNode();
    ASSERT_TRUE(Root().AddChild(loaded));
    ASSERT_TRUE(Context().HMap_AddNode(5, loaded));
    unit.NodeID = static_cast<int32_t>(loaded->GetID());
    Context().m_OccluderList.Units().push_back(unit);
    loaded->m_bOccluder = true;
    Context().m_bLoading = true;
    vyr::VYR_ReleaseNode(loaded);
    Context().m_bLoading = false;
    EXPECT_TRUE(Context().HMap_GetNodeList(5, members));
    EXPECT_EQ(members.size(), 1U);
    EXPECT_EQ(Context().m_OccluderList.Units().size(), 1U);
}

// A node of a context that is not the current one leaves the current context's lists alone.
TEST_F(DeviceObjectsTest, ANodeOfAnotherContextLeavesTheCurrentOnesListsAlone) {
    CVYRNode* member = NewNode();
    ASSERT_TRUE(Root().AddChild(member));
    ASSERT_TRUE(Context().HMap_AddNode(2, member));
    const std::unique_ptr<CVYRNode> stranger(new vyr::CVYRNode(true));
    stranger->m_InsideHMapID = 2;
    stranger->SetID(member->GetID());
    stranger->m_bOccluder = true;
    vyr::OCCLUDER_UNIT unit;
    unit.NodeID = static_cast<int32_t>(member->GetID());
    Context().m_OccluderList.Units().push_back(unit);

    EXPECT_TRUE(stranger->DeleteDeviceObjects());
    EXPECT_TRUE(Context().HMap_IsNodeInHMap(2, member));
    EXPECT_EQ(Context().m_OccluderList.Units().size(), 1U);
}

}  // namespace
}  // namespace test
