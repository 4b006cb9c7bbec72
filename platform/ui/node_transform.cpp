/*
 * Folds node transforms up the parent chain, and asks the same chain whether a node or a point can
 * be seen.
 */
#include "platform/ui/node.h"

namespace platform {

Affine Node::nodeToParent() const {
    // The anchor is what sits at the position: scale 2, anchor 0.5, width 100 and position 300 put
    // the left edge at 200.
    return {m_ScaleX, m_ScaleY, m_Position.x - m_ScaleX * m_Anchor.x * m_ContentSize.width,
            m_Position.y - m_ScaleY * m_Anchor.y * m_ContentSize.height};
}

Affine Node::nodeToWorld() const {
    Affine toWorld = nodeToParent();
    for (const Node* node = m_Parent; node; node = node->m_Parent) {
        toWorld = node->nodeToParent() * toWorld;
    }
    return toWorld;
}

Rect Node::getBoundingBox() const {
    return nodeToParent().apply(Rect{{}, m_ContentSize});
}

bool Node::isShown() const {
    for (const Node* node = this; node; node = node->m_Parent) {
        if (!node->m_bVisible) return false;
    }
    return true;
}

bool Node::isWorldPointShown(Vec2 world) const {
    for (const Node* node = m_Parent; node; node = node->m_Parent) {
        if (node->clipsOut(world)) return false;
    }
    return true;
}

}  // namespace platform
