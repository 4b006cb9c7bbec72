// Rectangle selection by boxes: a node wholly inside the volume is taken whole; one crossing it
// is decided by its children.

#include "vyr/context/context.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/node/node.h"
#include "vyr/util/outcode.h"

namespace vyr {

namespace {

// Puts the projection that was current at construction back on every way out, with the flag it
// was given with.
class ScopedFenceProjection {
public:
    ScopedFenceProjection(CVYR& context, const D3DXMATRIX& fence)
        : m_Context(context), m_Saved(context.GetProjMat()), m_SavedFlag(context.m_bLastProjFlag) {
        m_Context.SetProjMat(fence, true);
    }
    ~ScopedFenceProjection() { m_Context.SetProjMat(m_Saved, m_SavedFlag != 0); }
    ScopedFenceProjection(const ScopedFenceProjection&) = delete;
    ScopedFenceProjection& operator=(const ScopedFenceProjection&) = delete;

private:
    CVYR& m_Context;
    D3DXMATRIX m_Saved;
    uint8_t m_SavedFlag;
};

}  // namespace

bool CVYRNode::FenceSelect(std::vector<CVYRNode*>& list, bool collectAll, bool any, bool local) {
    if (m_bDisabled || gpVYR == nullptr) {
        return false;
    }
    // A hidden or empty node neither counts for "any" nor spoils "all".
    if (!m_bVisible || !m_bBoundValid) {
        return !any;
    }
    CVYRMatrixStack& stack = gpVYR->m_MatrixStack;
    const ScopedStackLevel level(stack);
    D3DXMATRIX matrix;
    if (local) {
        stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    } else {
        stack.LoadMatrix(*GetMatrixInWorldSpace(&matrix, true));
    }
    switch (static_cast<ClipResult>(Clip())) {
        case ClipResult::Inside: list.push_back(this); return true;
        case ClipResult::Crossing: break;
        default: return false;
    }
    // Crossing: "any" looks for one child that answers true, "all" for one that answers false.
    // A crossing leaf satisfies "any" and fails "all".
    const bool decisive = any;
    bool result = m_Children.empty() == any;
    for (const auto& child : m_Children) {
        if (child->FenceSelect(list, collectAll, any, true) == decisive) {
            result = decisive;
            if (!collectAll) {
                break;
            }
        }
    }
    return result;
}

void CVYRNode::FenceSelect(const D3DXMATRIX& fence, std::vector<CVYRNode*>& list) {
    if (gpVYR == nullptr) {
        return;
    }
    const ScopedFenceProjection projection(*gpVYR, fence);
    FenceSelect(list, true, false, true);
}

bool CVYRNode::HasIntersection(const D3DXMATRIX& fence, bool any, bool local) {
    if (gpVYR == nullptr) {
        return false;
    }
    const ScopedFenceProjection projection(*gpVYR, fence);
    std::vector<CVYRNode*> scratch;
    return FenceSelect(scratch, false, any, local);
}

}  // namespace vyr
