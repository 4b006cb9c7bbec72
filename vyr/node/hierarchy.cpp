/*
 * Edits and searches the node tree while keeping its two links in step: a parent owns its children
 * through the unique_ptr list, and m_pParent is a plain pointer back. AddChild and InsertChild run
 * their checks first, then link the child, then send notifications, so a refused call leaves the
 * tree as it was. RemoveChild hands ownership back to the caller, whereas ReleaseChild and
 * ReleaseChildren destroy what they take out. The public edits are refused while a scene file
 * loads; the loader's path is AddChildForLoading.
 */
#include <algorithm>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/node/node.h"

namespace vyr {

namespace {

// Whether adding the child under parent would make a cycle. Only a node with children can be an
// ancestor, which keeps the common case, a fresh node, O(1).
bool WouldCycle(const CVYRNode& parent, const CVYRNode& child) {
    return &child == &parent || (child.GetChildListSize() > 0 && child.IsAncestorOf(&parent));
}

// Looks at direct children only, so the same ID deeper in the tree is not noticed here.
bool HasChildWithID(const CVYRNode& parent, uint32_t id) {
    return std::any_of(parent.Children().begin(), parent.Children().end(),
                       [id](const auto& c) { return c->GetID() == id; });
}

}  // namespace

// Takes ownership only when it returns true; after false the caller still owns the child and has
// to free it or place it elsewhere.
bool CVYRNode::AddChild(CVYRNode* child) {
    if (child == nullptr) {
        return false;
    }
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => Could not call this function when loading a "
            "scene graph file!\n");
        return false;
    }
    if (m_bLeaf) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => This node is a leaf node, so can't add any child "
            "node.\n");
        return false;
    }
    if (child->m_pParent != nullptr) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => a node can't be added into one more parent!\n");
        return false;
    }
    // A node under itself would own itself: a cycle that nothing could ever free.
    if (WouldCycle(*this, *child)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => a node can't be added under itself or its own "
            "descendant!\n");
        return false;
    }
    if (child->m_ID == kNoNodeID) {
        VYR_ReportNoNodeID("CVYRNode->AddChild()");
        return false;
    }
    if (HasChildWithID(*this, child->m_ID)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => The node has existed in the child-list of this "
            "parent node!\n");
        return false;
    }
    child->m_pParent = this;
    m_Children.emplace_back(child);
    m_ChildCount = static_cast<int32_t>(m_Children.size());
    // A switch shows one child at a time; what it adds shows nothing until it is chosen.
    if (m_NodeType != NodeType::Switch) {
        NotifyChildAdded(child);
    }
    return true;
}

// Works while a file loads, so it skips the ID checks and sends no notifications, and it leaves
// m_ChildCount untouched. The parent and cycle checks remain, since breaking either would corrupt
// ownership.
bool CVYRNode::AddChildForLoading(CVYRNode* child) {
    if (child == nullptr || m_bLeaf) {
        return false;
    }
    if (child->m_pParent != nullptr || WouldCycle(*this, *child)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddChild() => a node can't be added into one more nodes!\n");
        return false;
    }
    child->m_pParent = this;
    m_Children.emplace_back(child);
    return true;
}

// The reference must be a direct child of this node. With children A, B, C and reference B, where
// = 0 gives A, X, B, C and where = 1 gives A, B, X, C. As in AddChild, ownership passes only on
// true.
bool CVYRNode::InsertChild(CVYRNode* child, CVYRNode* reference, int where) {
    if (child == nullptr) {
        return false;
    }
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => Could not call this function when loading a "
            "scene graph file!\n");
        return false;
    }
    if (m_bLeaf) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => This node is a leaf node, so can't add any "
            "child node.\n");
        return false;
    }
    if (child->m_pParent != nullptr) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => a node can't be added into one more "
            "parent!\n");
        return false;
    }
    if (WouldCycle(*this, *child)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => a node can't be added under itself or its "
            "own descendant!\n");
        return false;
    }
    if (child->m_ID == kNoNodeID) {
        VYR_ReportNoNodeID("CVYRNode->InsertChild()");
        return false;
    }
    if (HasChildWithID(*this, child->m_ID)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => The node has existed in the child-list of "
            "this parent node!\n");
        return false;
    }
    const auto at = std::find_if(m_Children.begin(), m_Children.end(),
                                 [reference](const auto& c) { return c.get() == reference; });
    if (reference == nullptr || at == m_Children.end()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->InsertChild() => Can't find the reference node in the the "
            "child-list of this parent node!\n");
        return false;
    }
    // The search above has ruled out end(), so stepping past the reference is valid; after the
    // last child it yields end() and the insertion appends.
    child->m_pParent = this;
    // 0 inserts before the reference; any other value after it.
    m_Children.emplace(where == 0 ? at : std::next(at), child);
    m_ChildCount = static_cast<int32_t>(m_Children.size());
    NotifyChildAdded(child);
    return true;
}

bool CVYRNode::RemoveChild(CVYRNode* child) {
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->RemoveChild() => Can't call this function when loading a scene "
            "graph file!\n");
        return false;
    }
    if (m_bLeaf) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->RemoveChild() => This node is a leaf node, so should not "
            "include any child node.\n");
        return false;
    }
    const auto at = std::find_if(m_Children.begin(), m_Children.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (child == nullptr || at == m_Children.end()) {
        // The count is brought back in line with the list even when nothing is removed.
        m_ChildCount = static_cast<int32_t>(m_Children.size());
        VYR_OutputErrMsg(
            "VYR WarnMsg: CVYRNode->RemoveChild() => Can't find the input node in the children "
            "node list.\n");
        return false;
    }
    // The caller owns the child from here on.
    static_cast<void>(at->release());
    // The slot was emptied by release() first; erasing it while it still held the pointer would
    // delete the child the caller is about to receive.
    m_Children.erase(at);
    child->m_pParent = nullptr;
    m_ChildCount = static_cast<int32_t>(m_Children.size());
    // This only marks boxes dirty, from here up to the topmost ancestor and down through the
    // remaining children; they are computed at the next calculation.
    ReportBoundChanged();
    ReportShadowChanged(0);
    return true;
}

// Tests for a leaf here so that the message names this call; the remaining checks and the transfer
// of ownership are those of AddChild.
bool CVYRNode::Attach(CVYRNode* target) {
    if (target == nullptr) {
        return false;
    }
    if (target->m_bLeaf) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->Attach() => The input node is a leaf node, so can't add any "
            "child node.\n");
        return false;
    }
    return target->AddChild(this);
}

// After success this node has no parent and belongs to the caller.
bool CVYRNode::Detach() {
    if (m_pParent == nullptr) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->Detach() => The parent node is NULL! Function terminated!\n");
        return false;
    }
    return m_pParent->RemoveChild(this);
}

// Destroys the children, unlike RemoveChild, so pointers to them or to their descendants are
// invalid afterwards.
bool CVYRNode::RemoveAllChildren() {
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->RemoveAllChildren() => Could not call this function when "
            "loading a scene graph file!\n");
        return false;
    }
    ReleaseChildren();
    m_ChildCount = 0;
    return true;
}

void CVYRNode::ReleaseChildren() {
    // Post-order without recursion, so that no depth of tree can exhaust the stack: every node
    // is destroyed after its whole subtree, and its siblings after it, in list order.
    struct Level {
        CVYRNode* node;
        ChildList children;
        size_t next = 0;
    };
    std::vector<Level> levels;
    // Moving the list out leaves m_Children empty, here and for each child below, so destroying a
    // node later finds no children to recurse into. For children A (holding A1, A2) and B, the
    // order of destruction is A1, A2, A, B.
    levels.push_back({this, std::exchange(m_Children, {})});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.children.size()) {
            CVYRNode* child = level.children[level.next].get();
            // Growing the vector can move its elements and leave the reference level dangling, so
            // the loop restarts at once and fetches it again.
            levels.push_back({child, std::exchange(child->m_Children, {})});
            continue;
        }
        levels.pop_back();
        if (!levels.empty()) {
            Level& parent = levels.back();
            // The finished node is the one the parent level's next still points at. It is moved
            // out, next is advanced and its parent link is cleared before it is destroyed, so its
            // destructor runs on a detached node.
            std::unique_ptr<CVYRNode> done = std::move(parent.children[parent.next++]);
            done->m_pParent = nullptr;
            done.reset();
        }
    }
}

// Destroys the child, silently ignoring one that is not in the list. The list, the count and the
// parent link are all settled before owned goes out of scope and runs the destructor.
void CVYRNode::ReleaseChild(CVYRNode* child) {
    const auto at = std::find_if(m_Children.begin(), m_Children.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (at == m_Children.end()) {
        return;
    }
    std::unique_ptr<CVYRNode> owned = std::move(*at);
    m_Children.erase(at);
    m_ChildCount = static_cast<int32_t>(m_Children.size());
    owned->m_pParent = nullptr;
}

// Depth-first in list order, starting with this node; the first match wins, and hidden nodes are
// searched too.
CVYRNode* CVYRNode::FindNode(uint32_t id) {
    if (m_ID == id) {
        return this;
    }
    for (const auto& child : m_Children) {
        if (CVYRNode* found = child->FindNode(id)) {
            return found;
        }
    }
    return nullptr;
}

// Counts this node as well: a leaf gives 1, a node with two leaves gives 3.
int CVYRNode::GetNumOfNodes() const {
    int count = 1;
    for (const auto& child : m_Children) {
        count += child->GetNumOfNodes();
    }
    return count;
}

// With all false only visible direct children count; IsBoundAvailable relies on this to deny a box
// to a group whose children are all hidden.
int CVYRNode::GetNumberOfChildren(bool all) const {
    if (all) {
        return static_cast<int>(m_Children.size());
    }
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(),
                                          [](const auto& c) { return c->m_bVisible; }));
}

// Strict: a node is not its own descendant. The walk goes up the parent links, so its cost follows
// the depth and not the size of the tree.
bool CVYRNode::IsDescendantOf(const CVYRNode* node) const {
    if (node == nullptr) {
        return false;
    }
    for (const CVYRNode* up = m_pParent; up != nullptr; up = up->m_pParent) {
        if (up == node) {
            return true;
        }
    }
    return false;
}

bool CVYRNode::IsAncestorOf(const CVYRNode* node) const {
    return node != nullptr && node->IsDescendantOf(this);
}

// The child must already be linked, because the recalculation starts at the topmost ancestor and
// reaches it through the child lists.
void CVYRNode::NotifyChildAdded(CVYRNode* child) {
    ReportBoundChangedAndRecalculate();
    ReportShadowChanged(2);
    ClearAllVisitMarks();
    child->ReportLightChanged();
}

// The subtree goes first, through the loop that does not recurse. A node with a parent is owned by
// that parent's list and must be destroyed through it, since a plain delete would leave the list
// to free it again. The pointer is invalid on return; null does nothing.
void VYR_ReleaseNode(CVYRNode* node) {
    if (node == nullptr) {
        return;
    }
    node->ReleaseChildren();
    if (CVYRNode* parent = node->GetParent()) {
        parent->ReleaseChild(node);
        return;
    }
    delete node;  // NOLINT(cppcoreguidelines-owning-memory): a detached node is the caller's
}

}  // namespace vyr
