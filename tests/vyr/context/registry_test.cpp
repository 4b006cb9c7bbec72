/*
 * Checks how nodes get a slot number and how they are then found by ID or by slot. The first group
 * of tests drives a registry directly with nodes that have no context, so a changed ID has to be
 * reported through Reindex. The second group goes through a live context, where a changed ID is
 * noticed without that call and a lookup can start from a cached slot that may be out of date. An
 * unregistered node leaves its slot behind as an empty place, and the lowest slot answers when
 * several nodes share an ID.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/node_registry.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::NODE_INFO;
using vyr::NodeRegistry;

// Nodes made while no context exists, so that only the registry under test holds them.
class NodeRegistryTest : public ::testing::Test {
protected:
    NodeRegistryTest() {
        for (int i = 0; i < 6; ++i) {
            m_Nodes.push_back(std::make_unique<CVYRNode>());
        }
    }
    CVYRNode* Node(int i) { return m_Nodes[i].get(); }

    // Declared before the registry and so destroyed after it: the registry is handed plain
    // pointers to these nodes.
    std::vector<std::unique_ptr<CVYRNode>> m_Nodes;
    NodeRegistry m_Registry;
};

TEST_F(NodeRegistryTest, SlotsCountInRegistrationOrderAndAreNeverReused) {
    EXPECT_EQ(m_Registry.Register(nullptr), -1);
    EXPECT_EQ(m_Registry.Size(), 0U);
    EXPECT_EQ(m_Registry.Register(Node(0)), 0);
    EXPECT_EQ(m_Registry.Register(Node(1)), 1);
    EXPECT_FALSE(m_Registry.Unregister(-1));
    // Slot 2 is one past the last slot given out, so it is refused like -1.
    EXPECT_FALSE(m_Registry.Unregister(2));
    EXPECT_TRUE(m_Registry.Unregister(0));
    EXPECT_EQ(m_Registry.At(0), nullptr);
    EXPECT_EQ(m_Registry.FindSlot(Node(0)->GetID()), -1);
    // Slot 0 is empty by now, yet the new node gets 2, and the size of 3 counts the empty slot
    // too. A slot number kept elsewhere can't come to mean a different node this way.
    EXPECT_EQ(m_Registry.Register(Node(2)), 2);
    EXPECT_EQ(m_Registry.Size(), 3U);
    EXPECT_EQ(m_Registry.At(3), nullptr);
    EXPECT_EQ(m_Registry.At(-5), nullptr);
}

TEST_F(NodeRegistryTest, TheLowestSlotWinsForASharedIdThroughEveryChange) {
    for (int i = 0; i < 4; ++i) {
        m_Registry.Register(Node(i));
    }
    const uint32_t shared = Node(1)->GetID();
    Node(3)->SetID(shared);  // no context: the registry is told by hand
    // Reindex needs the ID that slot 3 was filed under before the change. The fixture makes its
    // nodes in a row and IDs count up by one, so that was node 2's ID plus 1.
    m_Registry.Reindex(3, Node(2)->GetID() + 1);
    EXPECT_EQ(m_Registry.FindSlot(shared), 1);
    // The lower slot takes the ID too.
    const uint32_t old0 = Node(0)->GetID();
    Node(0)->SetID(shared);
    m_Registry.Reindex(0, old0);
    EXPECT_EQ(m_Registry.FindSlot(shared), 0);
    EXPECT_EQ(m_Registry.FindSlot(old0), -1);
    // The holders of the shared ID leave in the order 0, 1, 3, and the answer moves to 1, then 3,
    // then -1. Slot 2 has its own ID and is untouched throughout.
    m_Registry.Unregister(0);
    EXPECT_EQ(m_Registry.FindSlot(shared), 1);
    m_Registry.Unregister(1);
    EXPECT_EQ(m_Registry.FindSlot(shared), 3);
    m_Registry.Unregister(3);
    EXPECT_EQ(m_Registry.FindSlot(shared), -1);
    EXPECT_EQ(m_Registry.FindSlot(Node(2)->GetID()), 2);
}

TEST_F(NodeRegistryTest, TruncateKeepsTheFirstSlots) {
    for (int i = 0; i < 4; ++i) {
        m_Registry.Register(Node(i));
    }
    m_Registry.Truncate(1);
    EXPECT_EQ(m_Registry.Size(), 1U);
    EXPECT_EQ(m_Registry.FindSlot(Node(0)->GetID()), 0);
    EXPECT_EQ(m_Registry.FindSlot(Node(2)->GetID()), -1);
    // Unlike Unregister, Truncate gives numbers back: with one slot kept, the next node gets slot
    // 1 again.
    EXPECT_EQ(m_Registry.Register(Node(4)), 1);
}

using ContextRegistryTest = SceneTest;

TEST_F(ContextRegistryTest, LookupsByIdAndSlot) {
    std::unique_ptr<CVYRNode> a(NewNode());
    std::unique_ptr<CVYRNode> b(NewNode());
    EXPECT_EQ(Context().GetNodePtrByID(a->GetID()), a.get());
    EXPECT_EQ(Context().GetNodeIdxByID(b->GetID()), b->GetRegistryIdx());
    EXPECT_EQ(Context().GetNodeIdxByID(0xFFFFFFF0U), -1);

    // A node's new ID is found at once; two nodes with one ID: the lower slot answers.
    b->SetID(a->GetID());
    EXPECT_EQ(Context().GetNodePtrByID(a->GetID()), a.get());
    const int32_t slotA = a->GetRegistryIdx();
    a.reset();
    EXPECT_EQ(Context().GetNodePtrByIdx(slotA), nullptr);
    EXPECT_EQ(Context().GetNodePtrByID(b->GetID()), b.get());

    // The cached slot 3 is overwritten with -1 on a miss, so the caller keeps no slot that was not
    // confirmed.
    NODE_INFO missing{0xFFFFFFF0U, 3};
    EXPECT_EQ(Context().GetNodePtrByID(missing), nullptr);
    EXPECT_EQ(missing.Idx, -1);
}

TEST_F(ContextRegistryTest, SafeNodePointersUseTheCachedSlotAndRepairIt) {
    std::unique_ptr<CVYRNode> node(NewNode());
    NODE_INFO info{node->GetID(), -1};
    EXPECT_EQ(vyr::VYR_GetSafeNodePtr(info), node.get());
    EXPECT_EQ(info.Idx, node->GetRegistryIdx());
    info.Idx = 0;  // stale: the root sits there
    // The slot is only a hint: if the node there has another ID, the wanted one is looked up by ID
    // and its slot written back.
    EXPECT_EQ(vyr::VYR_GetSafeNodePtr(info), node.get());
    EXPECT_EQ(info.Idx, node->GetRegistryIdx());
    node.reset();
    EXPECT_EQ(vyr::VYR_GetSafeNodePtr(info), nullptr);
    EXPECT_EQ(info.Idx, -1);

    // A default reference names ID 0, which its slot -1 never matches.
    NODE_INFO zero;
    CVYRNode* found = vyr::VYR_GetSafeNodePtr(zero);
    EXPECT_EQ(found, Context().GetNodePtrByID(0));
}

TEST_F(ContextRegistryTest, UnregisteringChecksWhatTheSlotHolds) {
    std::unique_ptr<CVYRNode> node(NewNode());
    std::unique_ptr<CVYRNode> other(NewNode());
    const int32_t slot = node->GetRegistryIdx();
    // With a node given, the slot is emptied only if it holds that very node, so a wrong slot
    // number can't remove another node.
    EXPECT_FALSE(Context().UnRegisterNode(slot, other.get()));
    EXPECT_EQ(Context().GetNodePtrByIdx(slot), node.get());
    EXPECT_TRUE(Context().UnRegisterNode(slot, node.get()));
    EXPECT_EQ(Context().GetNodePtrByIdx(slot), nullptr);
    EXPECT_FALSE(Context().UnRegisterNode(-1));
    EXPECT_FALSE(Context().UnRegisterNode(Context().GetNodeRegistrySize()));
}

TEST_F(ContextRegistryTest, MaximumIds) {
    std::unique_ptr<CVYRNode> node(NewNode());
    EXPECT_EQ(Context().GetMaxNodeID(), static_cast<int32_t>(node->GetID()));
    EXPECT_EQ(Context().GetMaxGeometryID(), -1);
    EXPECT_EQ(Context().GetMaxTextureID(), -1);
}

TEST_F(ContextRegistryTest, ClearingVisitMarksReachesEveryNode) {
    std::unique_ptr<CVYRNode> node(NewNode());
    node->MarkVisited();
    Root().MarkVisited();
    EXPECT_TRUE(node->IsVisited());
    Context().ResetNodeVisited();
    EXPECT_FALSE(node->IsVisited());
    EXPECT_FALSE(Root().IsVisited());
}

TEST_F(ContextRegistryTest, EveryNodeOfALargeSceneIsFoundById) {
    std::vector<std::unique_ptr<CVYRNode>> nodes;
    nodes.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        nodes.emplace_back(NewNode());
    }
    size_t found = 0;
    for (const auto& node : nodes) {
        // Matches are counted here and compared once after the loop. A lookup that walked the
        // slots would take about 50,000 steps on average, some 5 billion for the whole loop.
        found += Context().GetNodePtrByID(node->GetID()) == node.get() ? 1 : 0;
    }
    EXPECT_EQ(found, nodes.size());
}

}  // namespace
}  // namespace test
