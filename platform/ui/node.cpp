#include "platform/ui/node.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Removed nodes that were running wait here until the event or frame that removed them is
// over. GL thread only.
std::vector<std::unique_ptr<Node>>& removedNodes() {
    static std::vector<std::unique_ptr<Node>> nodes;
    return nodes;
}

// A node removed from the running scene may have a handler on the stack: it waits. Any other
// goes at once.
void release(std::unique_ptr<Node> node, bool wasRunning) {
    if (node && wasRunning) removedNodes().push_back(std::move(node));
}

}  // namespace

void destroyRemovedNodes() {
    // Destructors may remove further nodes; those wait for the next call.
    auto doomed = std::move(removedNodes());
    removedNodes().clear();
    doomed.clear();
}

Node::~Node() = default;

void Node::attach(std::unique_ptr<Node> child, int zOrder, int tag) {
    if (!child) return;
    child->m_Parent = this;
    child->m_ZOrder = zOrder;
    if (tag != kNoTag) child->m_Tag = tag;
    child->setRunning(m_bRunning);
    if (!m_Children.empty() && m_Children.back()->m_ZOrder > zOrder) m_bChildrenSorted = false;
    m_Children.push_back(std::move(child));
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    const auto found = std::find_if(m_Children.begin(), m_Children.end(),
                                    [child](const auto& owned) { return owned.get() == child; });
    if (found == m_Children.end()) return nullptr;
    std::unique_ptr<Node> detached = std::move(*found);
    m_Children.erase(found);
    detached->m_Parent = nullptr;
    // Out of the running scene: it hears nothing more, and the director forgets its fingers.
    detached->setRunning(false);
    return detached;
}

void Node::removeChild(Node* child) {
    release(detachChild(child), m_bRunning);
}

void Node::removeFromParent() {
    if (m_Parent) m_Parent->removeChild(this);
}

void Node::removeAllChildren() {
    auto children = std::move(m_Children);
    m_Children.clear();
    for (auto& child : children) {
        child->m_Parent = nullptr;
        child->setRunning(false);
        release(std::move(child), m_bRunning);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : m_Children) {
        if (child->m_Tag == tag) return child.get();
    }
    return nullptr;
}

void Node::setRunning(bool running) {
    m_bRunning = running;
    for (const auto& child : m_Children) child->setRunning(running);
}

void Node::sortChildren() {
    if (m_bChildrenSorted) return;
    // Stable: equal z keeps the order of arrival.
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const auto& a, const auto& b) { return a->m_ZOrder < b->m_ZOrder; });
    m_bChildrenSorted = true;
}

// By index: a draw may add or remove nodes, which then take effect from the next frame.
void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!m_bVisible) return;
    visitChildren(renderer, parentToWorld * nodeToParent());
}

void Node::visitChildren(Renderer& renderer, const Affine& toWorld) {
    sortChildren();
    size_t i = 0;
    for (; i < m_Children.size() && m_Children[i]->m_ZOrder < 0; ++i) {
        m_Children[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < m_Children.size(); ++i) m_Children[i]->visit(renderer, toWorld);
}

void Node::collectInDrawOrder(std::vector<Node*>& nodes, bool withHidden) {
    if (!m_bVisible && !withHidden) return;
    sortChildren();
    size_t i = 0;
    for (; i < m_Children.size() && m_Children[i]->m_ZOrder < 0; ++i) {
        m_Children[i]->collectInDrawOrder(nodes, withHidden);
    }
    nodes.push_back(this);
    for (; i < m_Children.size(); ++i) m_Children[i]->collectInDrawOrder(nodes, withHidden);
}

}  // namespace platform
