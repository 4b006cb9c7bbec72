/*
 * Answers whether a node or its subtree holds an occluder, and passes switching and updating of
 * occluders on to the global context, which the node's own flag is checked against first.
 */
#include "vyr/context/context.h"
#include "vyr/node/node.h"

namespace vyr {

bool CVYRNode::IsOccluder(bool recursive) const {
    if (m_bOccluder) return true;
    if (!recursive) return false;
    for (const auto& child : m_Children) {
        if (child->IsOccluder(true)) return true;
    }
    return false;
}

bool CVYRNode::EnableOccluder(bool on) {
    // A request for the current state succeeds at once, even while loading or without a context.
    if (on == m_bOccluder) return true;
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR WarnMsg: CVYRNode->EnableOccluder() => Could not call this function during "
            "loading a scene graph file!\n");
        return false;
    }
    if (gpVYR == nullptr) return false;
    if (!on) return gpVYR->RemoveOccluder(this);
    // A mesh answers for its geometry, a group for its children.
    if (!IsPlane()) {
        VYR_OutputErrMsg("VYR WarnMsg: CVYRNode->EnableOccluder() => This node is not a plane!\n");
        return false;
    }
    return gpVYR->AddOccluder(this);
}

// Walks the whole subtree, since an unflagged group can still hold flagged children.
void CVYRNode::RefreshOccluder() {
    if (m_bOccluder && gpVYR != nullptr) {
        gpVYR->UpdateOccluder(static_cast<int32_t>(m_ID));
    }
    for (const auto& child : m_Children) {
        child->RefreshOccluder();
    }
}

}  // namespace vyr
