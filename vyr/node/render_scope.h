#pragma once

#include "vyr/math/matrix_stack.h"

namespace vyr {

class CVYRNode;

// What a node's visit of the render walk holds while it draws: its animated matrix on the
// context's matrix stack and, when it lies in the view, its lights in the current-light list.
// Shadow textures take whole casters, so in that pass every node counts as in view.
class [[nodiscard]] NodeRenderScope {
public:
    explicit NodeRenderScope(CVYRNode& node);
    ~NodeRenderScope();
    NodeRenderScope(const NodeRenderScope&) = delete;
    NodeRenderScope& operator=(const NodeRenderScope&) = delete;

    // False when the node's box lies outside the view: nothing of it is drawn.
    bool InView() const { return m_bInView; }

private:
    CVYRNode& m_Node;
    ScopedStackLevel m_World;
    bool m_bInView = false;
};

}  // namespace vyr
