#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/vyr/node/scene_fixture.h"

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

}  // namespace
}  // namespace test
