#include "vyr/node/node.h"

#include <algorithm>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/math/matrix_functions.h"

namespace vyr {

CVYRNode::CVYRNode() : m_ID(VYR_TakeNodeID(m_IDCount)) {
    Register();
}

CVYRNode::CVYRNode(bool /*unregistered*/) : m_ID(VYR_TakeNodeID(m_IDCount)) {}

CVYRNode::~CVYRNode() {
    // A node deleted while still in a list leaves it, so that its parent does not free it again.
    if (m_pParent != nullptr) {
        ChildList& siblings = m_pParent->m_Children;
        const auto at = std::find_if(siblings.begin(), siblings.end(),
                                     [this](const auto& c) { return c.get() == this; });
        if (at != siblings.end()) {
            static_cast<void>(at->release());
            siblings.erase(at);
            m_pParent->m_ChildCount = static_cast<int32_t>(siblings.size());
        }
        m_pParent = nullptr;
    }
    CVYRNode::DeleteDeviceObjects();
    // Slot 0 is the root's; a slot that holds another node (of another context, or after a new
    // scene emptied the table) is left alone.
    if (m_RegistryIdx > 0 && gpVYR != nullptr) {
        gpVYR->UnRegisterNode(m_RegistryIdx, this);
    }
}

void CVYRNode::Register() {
    if (gpVYR != nullptr) {
        m_RegistryIdx = gpVYR->RegisterNode(this);
    }
}

void CVYRNode::SetID(uint32_t id) {
    const uint32_t old = std::exchange(m_ID, id);
    if (gpVYR != nullptr && m_RegistryIdx >= 0 && gpVYR->GetNodePtrByIdx(m_RegistryIdx) == this) {
        gpVYR->ReindexNode(m_RegistryIdx, old);
    }
}

bool CVYRNode::IsLoading() const {
    return gpVYR != nullptr && gpVYR->m_bLoading;
}

D3DXMATRIX CVYRNode::Identity() {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

// All 192 bytes zero: no padding, and value-initialised vectors are zero.
BOUNDBOX CVYRNode::ZeroBox() {
    return BOUNDBOX{};
}

}  // namespace vyr
