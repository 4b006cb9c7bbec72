// Operations that a group node hands to its children; the mesh kinds answer for themselves.

#include <vector>

#include "vyr/node/node.h"

namespace vyr {

bool CVYRNode::GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light, bool inWorld,
                             bool visibleOnly) {
    if (visibleOnly && !m_bVisible) {
        return true;
    }
    for (const auto& child : m_Children) {
        child->GetSilhouette(out, light, inWorld, visibleOnly);
    }
    return true;
}

bool CVYRNode::StopGenerateLightMap(bool stop) {
    for (const auto& child : m_Children) {
        child->StopGenerateLightMap(stop);
    }
    return true;
}

}  // namespace vyr
