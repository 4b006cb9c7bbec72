/*
 * Checks how old node IDs are swapped for new ones, first on hand-made tables and then through
 * Clone on small trees under the fixture's root. Clone gives each copied node a fresh ID, records
 * the old and new pair in the context's m_NodeIDMapping, and references within the copied subtree
 * end up naming the copies. References to nodes outside it keep their IDs. The remaining tests
 * cover height map membership, the cases where Clone returns null, and VerifyID on a leaf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/types/light.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::ID_MAPPING;
using vyr::NODE_INFO;

TEST(IDTableTest, TheFirstPairOfAnOldIDWinsAndOtherIDsStay) {
    const std::vector<ID_MAPPING> table{{7, 20}, {7, 30}, {8, 40}};
    EXPECT_EQ(CVYR::RefreshID(table, 7), 20);
    EXPECT_EQ(CVYR::RefreshID(table, 9), 9);

    // A miss returns false and leaves both fields alone. A hit replaces the ID and also resets the
    // second field to -1, so {8, 3} becomes {40, -1}.
    NODE_INFO unmapped{9, 3};
    EXPECT_FALSE(CVYR::RefreshID(table, unmapped));
    EXPECT_EQ(unmapped, (NODE_INFO{9, 3}));
    NODE_INFO mapped{8, 3};
    EXPECT_TRUE(CVYR::RefreshID(table, mapped));
    EXPECT_EQ(mapped, (NODE_INFO{40, -1}));

    // The list form returns true even though 9 has no pair, and likewise for an empty list or an
    // empty table, so its result does not tell whether anything was replaced.
    std::vector<NODE_INFO> list{{7, 1}, {9, 2}};
    EXPECT_TRUE(CVYR::RefreshIDForList(table, list));
    EXPECT_EQ(list, (std::vector<NODE_INFO>{{20, -1}, {9, 2}}));
    std::vector<NODE_INFO> empty;
    EXPECT_TRUE(CVYR::RefreshIDForList(table, empty));
    EXPECT_TRUE(CVYR::RefreshIDForList({}, list));
    EXPECT_EQ(list, (std::vector<NODE_INFO>{{20, -1}, {9, 2}}));
}

class CloneTest : public SceneTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The child comes
    // back as a plain CVYRNode pointer, so callers that need the light type keep their own.
    CVYRNode* AddTo(CVYRNode& parent, CVYRNode* child) {
        EXPECT_TRUE(parent.AddChild(child));
        return child;
    }
};

TEST_F(CloneTest, AGroupIsCopiedWithNewRegisteredIDsAndNoParent) {
    CVYRNode* group = AddTo(Root(), NewNode());
    group->m_Name = "group";
    group->m_bShowBound = true;
    group->m_bShowBound2 = true;
    group->m_UserData = {1, 2, 3};
    CVYRNode* first = AddTo(*group, NewNode());
    CVYRNode* second = AddTo(*group, NewNode());

    // The copy has no parent to own it, so the test holds it in a unique_ptr.
    const std::unique_ptr<CVYRNode> copy(group->Clone(true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    ASSERT_EQ(copy->GetChildListSize(), 2U);
    // Parent first, then children in order: the loop relies on m_NodeIDMapping having this same
    // order.
    const std::vector<CVYRNode*> sources{group, first, second};
    const std::vector<CVYRNode*> copies{copy.get(), copy->GetChild(0), copy->GetChild(1)};
    ASSERT_EQ(Context().m_NodeIDMapping.size(), 3U);
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_NE(copies[i]->GetID(), sources[i]->GetID());
        EXPECT_EQ(Context().GetNodePtrByID(copies[i]->GetID()), copies[i]);
        EXPECT_EQ(Context().m_NodeIDMapping[i].OldID, static_cast<int32_t>(sources[i]->GetID()));
        EXPECT_EQ(Context().m_NodeIDMapping[i].NewID, static_cast<int32_t>(copies[i]->GetID()));
    }
    EXPECT_EQ(copy->m_Name, "group");
    // The two flags differ on purpose: both are set on the source, but only m_bShowBound2 carries
    // over.
    EXPECT_FALSE(copy->m_bShowBound);
    EXPECT_TRUE(copy->m_bShowBound2);
    EXPECT_EQ(copy->m_UserData, group->m_UserData);
    // Equal contents in a separate buffer.
    EXPECT_NE(copy->m_UserData.data(), group->m_UserData.data());
}

TEST_F(CloneTest, ReferencesInsideTheCopyNameTheCopiesAndOutsideStay) {
    auto* outside = new CVYRLight();  // NOLINT: handed to the root
    AddTo(Root(), outside);
    CVYRNode* group = AddTo(Root(), NewNode());
    auto* inside = new CVYRLight();  // NOLINT: handed to the group
    AddTo(*group, inside);
    CVYRNode* lit = AddTo(*group, NewNode());
    CVYRNode* mirrored = AddTo(*group, NewNode());
    ASSERT_TRUE(lit->AddLight(inside));
    ASSERT_TRUE(lit->AddLight(outside));
    // The mirrored node is a later sibling of lit, so this entry refers forward to a node that is
    // copied after the one holding it.
    lit->m_ReflectList = {{mirrored->GetID(), -1}, {outside->GetID(), -1}};

    const std::unique_ptr<CVYRNode> copy(group->Clone(true));
    ASSERT_NE(copy, nullptr);
    const CVYRNode* insideCopy = copy->GetChild(0);
    CVYRNode* litCopy = copy->GetChild(1);
    const CVYRNode* mirroredCopy = copy->GetChild(2);
    std::vector<uint32_t> lightIDs;
    for (const NODE_INFO& entry : litCopy->m_LightList) lightIDs.push_back(entry.ID);
    EXPECT_EQ(lightIDs, (std::vector<uint32_t>{insideCopy->GetID(), outside->GetID()}));
    // The link runs both ways: the outside light must also list the copy as a user.
    const std::vector<uint32_t> outsideUsers = outside->GetUserList();
    EXPECT_NE(std::find(outsideUsers.begin(), outsideUsers.end(), litCopy->GetID()),
              outsideUsers.end());
    ASSERT_EQ(litCopy->m_ReflectList.size(), 2U);
    EXPECT_EQ(litCopy->m_ReflectList[0].ID, mirroredCopy->GetID());
    EXPECT_EQ(litCopy->m_ReflectList[1].ID, outside->GetID());
    EXPECT_EQ(Context().m_IDUpdateRoot, nullptr);
}

TEST_F(CloneTest, ACopyJoinsItsSourcesHeightMap) {
    CVYRNode* member = AddTo(Root(), NewNode());
    ASSERT_TRUE(Context().HMap_AddNode(3, member));
    const std::unique_ptr<CVYRNode> copy(member->Clone(true));
    ASSERT_NE(copy, nullptr);
    // Membership is kept in two places, the node's field and the context's list, and both must
    // agree.
    EXPECT_EQ(copy->m_InsideHMapID, 3);
    EXPECT_TRUE(Context().HMap_IsNodeInHMap(3, copy.get()));
}

TEST_F(CloneTest, TheRootAndALoadingSceneAreRefused) {
    EXPECT_EQ(Root().Clone(true), nullptr);
    EXPECT_TRUE(m_Log.Contains("The CVYR node can't be cloned!"));
    CVYRNode* node = AddTo(Root(), NewNode());
    Context().m_bLoading = true;
    EXPECT_EQ(node->Clone(true), nullptr);
    // Cleared before the test ends, so teardown does not run in loading mode.
    Context().m_bLoading = false;
    EXPECT_TRUE(m_Log.Contains("Could not call this function when loading a scene graph file!"));
}

TEST_F(CloneTest, VerifyIDOfALeafIsTrue) {
    std::vector<CVYRNode*> bad;
    EXPECT_TRUE(AddTo(Root(), NewNode())->VerifyID(bad));
    EXPECT_TRUE(bad.empty());
}

}  // namespace
}  // namespace test
