/*
 * Checks how CVYRNode trees are built, edited and torn down against a live context supplied by the
 * fixture. A tree owns what is added to it, so a raw pointer passes to the parent only when a call
 * succeeds, and a unique_ptr holds a node that stays outside the tree. Each test starts from
 * Root(), changes the tree, then reads back links, the stored m_ChildCount, registry slots, dirty
 * flags or the captured log. ProbeNode counts the light and shadow reports that reach it and can
 * write its destruction into a journal. The last tests cover what crosses contexts and how shadow
 * reports spread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;

using HierarchyTest = SceneTest;

TEST_F(HierarchyTest, NodesTakeConsecutiveIdsAndRegisterInTheCurrentContext) {
    // The counter is read before any node is made, so the expected IDs are relative to what the
    // fixture already used. If it stands at 5, the nodes get 5 and 6, and the highest ID in the
    // context becomes 6.
    const uint32_t next = CVYRNode::m_IDCount;
    std::unique_ptr<CVYRNode> a(NewNode());
    std::unique_ptr<CVYRNode> b(NewNode());
    EXPECT_EQ(a->GetID(), next);
    EXPECT_EQ(b->GetID(), next + 1);
    EXPECT_EQ(Context().GetMaxNodeID(), static_cast<int32_t>(next + 1));
    // Slot 0 belongs to the root, so a node made later has to land above it.
    EXPECT_GT(a->GetRegistryIdx(), 0);
    EXPECT_EQ(Context().GetNodePtrByIdx(a->GetRegistryIdx()), a.get());
    EXPECT_EQ(Context().GetNodePtrByIdx(0), &Root());
    EXPECT_EQ(Root().GetRegistryIdx(), 0);
    EXPECT_EQ(Root().GetNodeType(), vyr::NodeType::Root);
}

TEST_F(HierarchyTest, ANodeMadeWithoutAContextHasNoSlot) {
    // Dropping the context clears gpVYR, so the constructor below has nowhere to register. The
    // index -1 stands for "no slot" and cannot be confused with the root's 0.
    m_Context.reset();
    ASSERT_EQ(vyr::gpVYR, nullptr);
    const CVYRNode loose;
    EXPECT_EQ(loose.GetRegistryIdx(), -1);
}

TEST_F(HierarchyTest, AddChildMakesTheParentOwnerAndRunsTheAddSequence) {
    auto* child = new ProbeNode();  // NOLINT: handed to the root
    Root().m_bBoundDirty = false;
    ASSERT_TRUE(Root().AddChild(child));
    EXPECT_EQ(child->GetParent(), &Root());
    EXPECT_EQ(Root().GetChild(0), child);
    EXPECT_EQ(Root().m_ChildCount, 1);
    // The new child is asked for its lights and shadows once each. A second report here would mean
    // that the add sequence ran twice.
    EXPECT_EQ(child->m_LightReports, 1);
    EXPECT_EQ(child->m_ShadowReports, 1);  // from the parent, downwards
    EXPECT_TRUE(child->m_bShadowChanged);
    EXPECT_TRUE(Root().m_bShadowReportedDown);
}

TEST_F(HierarchyTest, AddChildRefusalsChangeNothingAndSayWhy) {
    CVYRNode* parent = NewNode();
    CVYRNode* grandchild = NewNode();
    ASSERT_TRUE(Root().AddChild(parent));
    ASSERT_TRUE(parent->AddChild(grandchild));
    // The nodes offered in vain stay in unique_ptrs: a refused AddChild leaves ownership with the
    // caller, and these would leak if held by raw pointers.
    std::unique_ptr<CVYRNode> leaf(NewNode());
    leaf->m_bLeaf = true;
    std::unique_ptr<CVYRNode> twin(NewNode());
    // The twin is another object with the grandchild's ID, so the refusal below rests on the ID
    // and not on the pointer.
    twin->SetID(grandchild->GetID());

    struct Case {
        const char* name;
        CVYRNode* target;
        CVYRNode* child;
        const char* message;
    };
    std::unique_ptr<CVYRNode> orphan(NewNode());
    // Each row is meant to run into one particular refusal, told apart by its message. In the last
    // row the root has no parent, so the "one more parent" rule cannot catch it and the ancestor
    // rule has to.
    const Case cases[] = {
        {"leaf", leaf.get(), orphan.get(),
         "CVYRNode->AddChild() => This node is a leaf node, so can't add any child node."},
        {"has a parent", &Root(), grandchild,
         "CVYRNode->AddChild() => a node can't be added into one more parent!"},
        {"same ID", parent, twin.get(),
         "CVYRNode->AddChild() => The node has existed in the child-list of this parent node!"},
        {"itself", orphan.get(), orphan.get(),
         "CVYRNode->AddChild() => a node can't be added under itself or its own descendant!"},
        {"an ancestor", grandchild, &Root(),
         "CVYRNode->AddChild() => a node can't be added under itself or its own descendant!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Size and parent are taken before the call because the rows start from different states:
        // the grandchild already has a parent, the orphan has none.
        const size_t before = c.target->GetChildListSize();
        const CVYRNode* parentBefore = c.child->GetParent();
        EXPECT_FALSE(c.target->AddChild(c.child));
        EXPECT_EQ(c.target->GetChildListSize(), before);
        EXPECT_EQ(c.child->GetParent(), parentBefore);
        EXPECT_TRUE(m_Log.Contains(c.message)) << m_Log.Text();
    }
    // Descent is strict: a node is not its own descendant. Adding a node under itself therefore
    // has to be caught as well as the descendant case.
    EXPECT_FALSE(Root().IsDescendantOf(&Root()));
}

TEST_F(HierarchyTest, EditingIsRefusedWhileAFileLoads) {
    CVYRNode* child = NewNode();
    ASSERT_TRUE(Root().AddChild(child));
    std::unique_ptr<CVYRNode> orphan(NewNode());
    // The flag is set by hand to stand for a load in progress. All four public editing calls must
    // then return false and leave the single child in place.
    Context().m_bLoading = true;
    EXPECT_FALSE(Root().AddChild(orphan.get()));
    EXPECT_FALSE(Root().InsertChild(orphan.get(), child, 0));
    EXPECT_FALSE(Root().RemoveChild(child));
    EXPECT_FALSE(Root().RemoveAllChildren());
    EXPECT_EQ(Root().GetChildListSize(), 1U);
    EXPECT_TRUE(
        m_Log.Contains("CVYRNode->AddChild() => Could not call this function when "
                       "loading a scene graph file!"));
    EXPECT_TRUE(m_Log.Contains("CVYRNode->RemoveAllChildren() => Could not call"));
    // The loader's own way in works, leaves the count to the file and sends no reports.
    auto* loaded = new ProbeNode();  // NOLINT: handed to the root
    // The count is deliberately wrong, as the list holds one child. It must still read 7 after the
    // loader's add, which shows that this path does not touch it.
    Root().m_ChildCount = 7;
    EXPECT_TRUE(Root().AddChildForLoading(loaded));
    EXPECT_EQ(Root().m_ChildCount, 7);
    EXPECT_EQ(loaded->m_LightReports, 0);
    // Even the loading path refuses a node that is already in the tree, so one node cannot be
    // listed, and later destroyed, twice.
    EXPECT_FALSE(Root().AddChildForLoading(loaded));
    Context().m_bLoading = false;
}

TEST_F(HierarchyTest, ASwitchTakesChildrenWithoutNotifications) {
    auto* toggle = new ProbeNode();  // NOLINT: handed to the root
    toggle->MakeSwitch();
    ASSERT_TRUE(Root().AddChild(toggle));
    // Adding the switch to the root ran the add sequence on the switch itself. The flags are
    // cleared so that what is read below can come only from adding its child.
    toggle->m_bBoundDirty = false;
    toggle->m_bShadowChanged = false;
    auto* child = new ProbeNode();  // NOLINT: handed to the switch
    ASSERT_TRUE(toggle->AddChild(child));
    EXPECT_FALSE(toggle->m_bBoundDirty);
    EXPECT_FALSE(toggle->m_bShadowChanged);
    EXPECT_EQ(child->m_LightReports, 0);
    // Inserting runs the whole sequence, switch or not.
    auto* inserted = new ProbeNode();  // NOLINT: handed to the switch
    // The same switch that stayed quiet for AddChild now reports, so code that relies on silent
    // switches must not use InsertChild.
    ASSERT_TRUE(toggle->InsertChild(inserted, child, 0));
    EXPECT_TRUE(toggle->m_bShadowChanged);
    EXPECT_EQ(inserted->m_LightReports, 1);
}

TEST_F(HierarchyTest, InsertChildPlacesBeforeOrAfterTheReference) {
    CVYRNode* middle = NewNode();
    ASSERT_TRUE(Root().AddChild(middle));
    CVYRNode* before = NewNode();
    CVYRNode* after = NewNode();
    // The last argument picks the side: 0 puts the node before the reference, 1 after it. The list
    // goes from [middle] to [before, middle] to [before, middle, after].
    ASSERT_TRUE(Root().InsertChild(before, middle, 0));
    ASSERT_TRUE(Root().InsertChild(after, middle, 1));
    ASSERT_EQ(Root().GetChildListSize(), 3U);
    EXPECT_EQ(Root().GetChild(0), before);
    EXPECT_EQ(Root().GetChild(1), middle);
    EXPECT_EQ(Root().GetChild(2), after);
    EXPECT_EQ(Root().m_ChildCount, 3);

    std::unique_ptr<CVYRNode> stranger(NewNode());
    std::unique_ptr<CVYRNode> orphan(NewNode());
    // The reference has to be a child of the node called. The stranger is not in the root's list,
    // so nothing is inserted and the orphan still belongs to its unique_ptr.
    EXPECT_FALSE(Root().InsertChild(orphan.get(), stranger.get(), 0));
    EXPECT_TRUE(m_Log.Contains("Can't find the reference node in the the child-list"));
    // The root is an ancestor of middle, so accepting it here would close a ring. Its parent must
    // stay null.
    EXPECT_FALSE(middle->InsertChild(&Root(), middle, 0));
    EXPECT_EQ(Root().GetParent(), nullptr);
}

TEST_F(HierarchyTest, RemoveChildHandsTheChildBack) {
    CVYRNode* child = NewNode();
    ASSERT_TRUE(Root().AddChild(child));
    Root().m_bBoundDirty = false;
    ASSERT_TRUE(Root().RemoveChild(child));
    // Ownership is taken only after the removal has succeeded. Wrapping the child earlier would
    // leave two owners, the root and the unique_ptr, if the assertion above ended the test.
    const std::unique_ptr<CVYRNode> owned(child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(Root().m_ChildCount, 0);
    EXPECT_TRUE(Root().m_bBoundDirty);

    // A removal that finds nothing still sets the count from the real list, so the 5 becomes 0 for
    // the empty list.
    Root().m_ChildCount = 5;  // as a file may have left it
    EXPECT_FALSE(Root().RemoveChild(child));
    EXPECT_EQ(Root().m_ChildCount, 0);
    EXPECT_TRUE(
        m_Log.Contains("VYR WarnMsg: CVYRNode->RemoveChild() => Can't find the input node"));
}

TEST_F(HierarchyTest, DetachAndAttachMoveASubtree) {
    CVYRNode* from = NewNode();
    CVYRNode* to = NewNode();
    CVYRNode* moving = NewNode();
    CVYRNode* below = NewNode();
    ASSERT_TRUE(Root().AddChild(from));
    ASSERT_TRUE(Root().AddChild(to));
    ASSERT_TRUE(from->AddChild(moving));
    ASSERT_TRUE(moving->AddChild(below));

    // Attach does not move a node by itself: it refuses while a parent is set, so Detach has to
    // come first.
    EXPECT_FALSE(moving->Attach(to));  // still has a parent
    ASSERT_TRUE(moving->Detach());
    ASSERT_TRUE(moving->Attach(to));
    EXPECT_EQ(moving->GetParent(), to);
    EXPECT_EQ(from->GetChildListSize(), 0U);
    // The node below was never touched, yet it now descends from the new parent, because only the
    // link at the top of the subtree changed.
    EXPECT_TRUE(below->IsDescendantOf(to));
    EXPECT_TRUE(to->IsAncestorOf(below));
    EXPECT_FALSE(below->IsAncestorOf(to));

    std::unique_ptr<CVYRNode> loose(NewNode());
    EXPECT_FALSE(loose->Detach());
    EXPECT_TRUE(m_Log.Contains("CVYRNode->Detach() => The parent node is NULL!"));
    std::unique_ptr<CVYRNode> leaf(NewNode());
    leaf->m_bLeaf = true;
    EXPECT_FALSE(loose->Attach(leaf.get()));
    EXPECT_TRUE(m_Log.Contains("CVYRNode->Attach() => The input node is a leaf node"));
}

// Destruction is post-order: a's children a1 and a2 go before a itself, and the sibling b follows
// once the whole of a is gone.
TEST_F(HierarchyTest, ReleasingDestroysChildrenFirstInListOrderAndEmptiesTheirSlots) {
    std::vector<std::string> journal;
    auto* a = new ProbeNode(&journal, "a");    // NOLINT: handed to the root
    auto* a1 = new ProbeNode(&journal, "a1");  // NOLINT
    auto* a2 = new ProbeNode(&journal, "a2");  // NOLINT
    auto* b = new ProbeNode(&journal, "b");    // NOLINT
    ASSERT_TRUE(Root().AddChild(a));
    ASSERT_TRUE(a->AddChild(a1));
    ASSERT_TRUE(a->AddChild(a2));
    ASSERT_TRUE(Root().AddChild(b));
    // The slots are read while the nodes live, since a and b dangle after the release.
    const int32_t slotA = a->GetRegistryIdx();
    const int32_t slotB = b->GetRegistryIdx();
    const int32_t size = Context().GetNodeRegistrySize();

    ASSERT_TRUE(Root().RemoveAllChildren());
    EXPECT_EQ(journal, (std::vector<std::string>{"~a1", "~a2", "~a", "~b"}));
    EXPECT_EQ(Root().m_ChildCount, 0);
    EXPECT_EQ(Context().GetNodePtrByIdx(slotA), nullptr);
    EXPECT_EQ(Context().GetNodePtrByIdx(slotB), nullptr);
    EXPECT_EQ(Context().GetNodeRegistrySize(), size);  // slots are never reused
    EXPECT_EQ(Context().GetNodePtrByIdx(0), &Root());
}

TEST_F(HierarchyTest, ReleaseNodeTakesANodeOutOfItsParentFirst) {
    std::vector<std::string> journal;
    auto* a = new ProbeNode(&journal, "a");    // NOLINT: handed to the root
    auto* a1 = new ProbeNode(&journal, "a1");  // NOLINT
    ASSERT_TRUE(Root().AddChild(a));
    ASSERT_TRUE(a->AddChild(a1));
    // The node must leave the root's list as it dies, or the root would keep a dangling pointer
    // and destroy it again later. Its own child still goes first.
    vyr::VYR_ReleaseNode(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"~a1", "~a"}));
    EXPECT_EQ(Root().GetChildListSize(), 0U);
    EXPECT_EQ(Root().m_ChildCount, 0);
}

TEST_F(HierarchyTest, DeletingAChildDirectlyTakesItOutOfItsParent) {
    CVYRNode* child = NewNode();
    ASSERT_TRUE(Root().AddChild(child));
    ASSERT_TRUE(child->AddChild(NewNode()));
    // The destructor has to unlink the node from its parent and correct the count, because no
    // RemoveChild call comes before it.
    delete child;  // NOLINT: what a careless caller might do
    EXPECT_EQ(Root().GetChildListSize(), 0U);
    EXPECT_EQ(Root().m_ChildCount, 0);
}

TEST_F(HierarchyTest, AVeryDeepTreeIsReleasedWithoutRecursion) {
    CVYRNode* tip = &Root();
    // A release that called itself for each level would need 200000 nested stack frames and could
    // exhaust the stack. The chain is built through the loading path, which sends no reports.
    for (int depth = 0; depth < 200000; ++depth) {
        CVYRNode* next = NewNode();
        ASSERT_TRUE(tip->AddChildForLoading(next));
        tip = next;
    }
    ASSERT_TRUE(Root().RemoveAllChildren());
    EXPECT_EQ(Root().GetChildListSize(), 0U);
}

TEST_F(HierarchyTest, TreeQueries) {
    CVYRNode* a = NewNode();
    CVYRNode* a1 = NewNode();
    CVYRNode* b = NewNode();
    ASSERT_TRUE(Root().AddChild(a));
    ASSERT_TRUE(a->AddChild(a1));
    ASSERT_TRUE(Root().AddChild(b));
    b->m_bVisible = false;
    // Two nodes with one ID: the first in pre-order wins.
    b->SetID(a1->GetID());

    EXPECT_EQ(Root().FindNode(a1->GetID()), a1);
    EXPECT_EQ(Root().FindNode(Root().GetID()), &Root());
    EXPECT_EQ(Root().FindNode(0xFFFFFFF0U), nullptr);
    // GetNumOfNodes counts the whole subtree with the node itself: root, a, a1 and b make 4, and a
    // lone a1 makes 1. GetNumberOfChildren looks at direct children, where false leaves out the
    // invisible b and gives 1.
    EXPECT_EQ(Root().GetNumOfNodes(), 4);
    EXPECT_EQ(a1->GetNumOfNodes(), 1);
    EXPECT_EQ(Root().GetNumberOfChildren(true), 2);
    EXPECT_EQ(Root().GetNumberOfChildren(false), 1);
}

// Nodes die in other contexts' presence: each one lets go only of a slot that holds it, and a
// context destroyed while another is current leaves that one current and whole.
TEST_F(HierarchyTest, ADyingNodeLeavesOtherContextsAlone) {
    CVYRNode* first = NewNode();
    ASSERT_TRUE(Root().AddChild(first));
    const int32_t slot = first->GetRegistryIdx();
    std::unique_ptr<CVYRNode> detached(NewNode());
    const int32_t detachedSlot = detached->GetRegistryIdx();

    auto second = std::make_unique<vyr::CVYR>();
    ASSERT_EQ(vyr::gpVYR, second.get());
    std::vector<std::unique_ptr<CVYRNode>> others;
    // The second context is filled until both slot numbers exist in it too. If the larger one is
    // 2, the loop stops at a registry size of 3, and each index then names a different node in
    // each context.
    while (second->GetNodeRegistrySize() <= std::max(slot, detachedSlot)) {
        others.emplace_back(NewNode());
    }
    CVYRNode* inSecondAtSlot = second->GetNodePtrByIdx(slot);
    CVYRNode* inSecondAtDetachedSlot = second->GetNodePtrByIdx(detachedSlot);
    ASSERT_NE(inSecondAtSlot, nullptr);
    ASSERT_NE(inSecondAtDetachedSlot, nullptr);

    // This node registered in the first context but dies while the second is current. Clearing the
    // slot by index alone would wipe out the unrelated node that holds the same index there.
    detached.reset();
    EXPECT_EQ(second->GetNodePtrByIdx(detachedSlot), inSecondAtDetachedSlot);

    // The first context goes while the second is current, so gpVYR must keep pointing at the
    // second, whose lookups by index and by ID must still work.
    m_Context.reset();
    EXPECT_EQ(vyr::gpVYR, second.get());
    EXPECT_EQ(second->GetNodePtrByIdx(slot), inSecondAtSlot);
    EXPECT_EQ(second->GetNodePtrByID(inSecondAtSlot->GetID()), inSecondAtSlot);
    // The second context's nodes go before it does, and only its own destruction brings gpVYR back
    // to null.
    others.clear();
    second.reset();
    EXPECT_EQ(vyr::gpVYR, nullptr);
}

// Shadow changes travel up once and down once per frame, whatever the number of reports.
TEST_F(HierarchyTest, ShadowReportsTravelEachWayOncePerFrame) {
    auto* parent = new ProbeNode();      // NOLINT: handed to the root
    auto* child = new ProbeNode();       // NOLINT: handed to the parent
    auto* grandchild = new ProbeNode();  // NOLINT: handed to the child
    ASSERT_TRUE(Root().AddChild(parent));
    ASSERT_TRUE(parent->AddChild(child));
    ASSERT_TRUE(child->AddChild(grandchild));
    // Building the tree already sent reports and set these flags. Clearing all three on each node
    // stands for the start of a fresh frame; otherwise the first report below would count as a
    // repeat.
    for (CVYRNode* node : {&Root(), static_cast<CVYRNode*>(parent), static_cast<CVYRNode*>(child),
                           static_cast<CVYRNode*>(grandchild)}) {
        node->m_bShadowChanged = false;
        node->m_bShadowReportedUp = false;
        node->m_bShadowReportedDown = false;
    }
    parent->m_ShadowReports = 0;
    grandchild->m_ShadowReports = 0;

    // Argument 0 sends the report upwards. Two calls reach the parent once and go on to the root,
    // while the grandchild below hears nothing.
    child->ReportShadowChanged(0);
    child->ReportShadowChanged(0);
    EXPECT_EQ(parent->m_ShadowReports, 1);
    EXPECT_TRUE(Root().m_bShadowChanged);
    EXPECT_FALSE(grandchild->m_bShadowChanged);

    // Arguments 1 and 2 both go downwards and share one mark, so together they reach the
    // grandchild once. The parent's count stays at 1 from the upward pass.
    child->ReportShadowChanged(1);
    child->ReportShadowChanged(2);
    EXPECT_EQ(grandchild->m_ShadowReports, 1);
    EXPECT_TRUE(grandchild->m_bShadowChanged);
    EXPECT_EQ(parent->m_ShadowReports, 1);
}

}  // namespace
}  // namespace test
