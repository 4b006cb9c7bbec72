/*
 * Passes the context's node calls on to m_NodeRegistry, which keeps nodes by slot and finds slots
 * by ID. A NODE_INFO carries both keys: its slot serves as a quick hint, its ID decides.
 */
#include "vyr/context/context.h"

namespace vyr {

int32_t CVYR::RegisterNode(CVYRNode* node) {
    return m_NodeRegistry.Register(node);
}

bool CVYR::UnRegisterNode(int32_t slot) {
    return m_NodeRegistry.Unregister(slot);
}

bool CVYR::UnRegisterNode(int32_t slot, const CVYRNode* node) {
    // The null test matters where At gives null for the slot: a null node would then compare
    // equal.
    if (m_NodeRegistry.At(slot) != node || node == nullptr) {
        return false;
    }
    return m_NodeRegistry.Unregister(slot);
}

void CVYR::ReindexNode(int32_t slot, uint32_t oldID) {
    m_NodeRegistry.Reindex(slot, oldID);
}

void CVYR::ResetNodeVisited() {
    ClearAllVisitMarks();
}

CVYRNode* CVYR::GetNodePtrByID(uint32_t id) const {
    return m_NodeRegistry.At(m_NodeRegistry.FindSlot(id));
}

CVYRNode* CVYR::GetNodePtrByID(NODE_INFO& info) const {
    info.Idx = m_NodeRegistry.FindSlot(info.ID);
    return m_NodeRegistry.At(info.Idx);
}

CVYRNode* CVYR::GetNodePtrByIdx(int32_t slot) const {
    return m_NodeRegistry.At(slot);
}

int32_t CVYR::GetNodeIdxByID(uint32_t id) const {
    return m_NodeRegistry.FindSlot(id);
}

int32_t CVYR::GetMaxNodeID() const {
    return static_cast<int32_t>(m_IDCount - 1);
}

CVYRNode* VYR_GetSafeNodePtr(NODE_INFO& info) {
    if (gpVYR == nullptr) {
        return nullptr;
    }
    // The slot may hold another node by now, so the ID is compared; otherwise the search by ID
    // also refreshes info.Idx.
    CVYRNode* node = gpVYR->GetNodePtrByIdx(info.Idx);
    if (node != nullptr && node->GetID() == info.ID) {
        return node;
    }
    return gpVYR->GetNodePtrByID(info);
}

}  // namespace vyr
