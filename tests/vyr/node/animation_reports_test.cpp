#include <gtest/gtest.h>

#include "tests/vyr/node/key_builders.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/node/enums.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::D3DXMATRIX;

class AnimationReportsTest : public SceneTest {
protected:
    AnimationReportsTest() {
        EXPECT_TRUE(Root().AddChild(m_Group));
        EXPECT_TRUE(m_Group->AddChild(m_Node));
        EXPECT_TRUE(m_Node->SetKeyFrame(Moving(0, {0.0f, 0.0f, 0.0f})));
        EXPECT_TRUE(m_Node->SetKeyFrame(Moving(1000, {10.0f, 0.0f, 0.0f})));
    }

    // One frame's first read of the animated matrix, as the render walk makes it; the group's
    // box mark tells whether the change was reported.
    float MovedAt(float seconds) {
        Context().SetTimer(seconds, 0.1f);
        Context().ResetSceneGraphInitState();
        m_Group->m_bBoundDirty = false;
        D3DXMATRIX matrix;
        return m_Node->GetMatrix(&matrix, true)->_41;
    }

    CVYRNode* m_Group = NewNode();
    CVYRNode* m_Node = NewNode();
};

TEST_F(AnimationReportsTest, AMutedNodeMovesSilentlyAndReportsItsLastChangeWhenUnmuted) {
    m_Node->m_bAniMuteReports = true;
    ASSERT_TRUE(m_Node->PlayAnimation(false, vyr::_VYR_ANIMATION_START_POS::Current));
    MovedAt(0.0f);
    EXPECT_FLOAT_EQ(MovedAt(0.5f), 5.0f);
    EXPECT_FALSE(m_Group->m_bBoundDirty);

    // Unmuted in the same frame: the pose is not evaluated again, but the change it made is
    // reported once.
    m_Node->m_bAniMuteReports = false;
    D3DXMATRIX matrix;
    m_Node->GetMatrix(&matrix, true);
    EXPECT_TRUE(m_Group->m_bBoundDirty);
    m_Group->m_bBoundDirty = false;
    m_Node->GetMatrix(&matrix, true);
    EXPECT_FALSE(m_Group->m_bBoundDirty);

    EXPECT_FLOAT_EQ(MovedAt(0.75f), 7.5f);
    EXPECT_TRUE(m_Group->m_bBoundDirty);
}

}  // namespace
}  // namespace test
