/*
 * Answers bound, silhouette and selection queries for a group by passing them to its one active
 * child. GetActiveChild turns the index into a child or null, and the queries start from it. The
 * box queries go through RefreshStoredBox, which copies the child's box into m_BoundBox before it
 * is handed out, while CalculateBound and FenceSelect also put the switch's matrix on a stack for
 * the child.
 */
#include "vyr/types/switch.h"

#include "vyr/context/context.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/types/shape.h"
#include "vyr/util/bound_box.h"

namespace vyr {

CVYRSwitch::CVYRSwitch() {
    m_NodeType = NodeType::Switch;
}

CVYRNode* CVYRSwitch::GetActiveChild() const {
    // The range is tested on each call because the index is loaded without a check: with three
    // children, 0 to 2 name a child, while -1 and 3 give null. The sign test comes before the cast
    // to an unsigned type.
    if (m_FrameIdx < 0 || static_cast<size_t>(m_FrameIdx) >= GetChildListSize()) {
        return nullptr;
    }
    return GetChild(static_cast<size_t>(m_FrameIdx));
}

bool CVYRSwitch::ReportChildrenBoundChanged() {
    if (CVYRNode* active = GetActiveChild()) {
        active->m_bBoundDirty = true;
        active->ReportChildrenBoundChanged();
    }
    return true;
}

int CVYRSwitch::JudgeBound() {
    CVYRNode* active = GetActiveChild();
    if (active == nullptr) {
        return 0;
    }
    // A mesh counts at once, without being asked for its own judgement; any other node is asked,
    // and its answer is reduced to 0 or 1.
    if (dynamic_cast<CVYRShape*>(active) != nullptr) {
        return 1;
    }
    return active->JudgeBound() >= 1 ? 1 : 0;
}

bool CVYRSwitch::CalculateBound(bool force, bool skipOwnMatrix) {
    if (m_bDisabled || (!force && !m_bBoundDirty)) {
        return true;
    }
    if (!m_bBoundValid || !m_bVisible) {
        m_bBoundDirty = false;
        return false;
    }
    CVYRMatrixStack& stack = BoundStack();
    const ScopedStackLevel level(stack);
    if (!skipOwnMatrix) {
        D3DXMATRIX matrix;
        stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    }
    bool result = true;
    // The child is computed first, under the matrix put on the stack above, and its box is fetched
    // afterwards. The result comes from that fetch, not from the child's CalculateBound. With no
    // active child the stored box stays as it was and the result is true.
    if (CVYRNode* active = GetActiveChild()) {
        active->CalculateBound(force, skipOwnMatrix);
        result = active->GetBoundBox(m_BoundBox, false);
    }
    m_bBoundDirty = false;
    return result;
}

bool CVYRSwitch::ShowsBound() const {
    return GetActiveChild() != nullptr && m_bBoundValid && m_bVisible;
}

bool CVYRSwitch::RefreshStoredBox() {
    CVYRNode* active = GetActiveChild();
    if (m_bDisabled || active == nullptr) {
        return false;
    }
    if (!m_bBoundValid || !m_bVisible) {
        m_bBoundDirty = false;
        return false;
    }
    // A child that bounds nothing leaves the stored box as it was.
    active->GetBoundBox(m_BoundBox, false);
    return true;
}

bool CVYRSwitch::GetBoundBox(BOUNDBOX& box, bool local) {
    if (!RefreshStoredBox()) {
        return false;
    }
    StoredBoundBox(box, local);
    return true;
}

bool CVYRSwitch::GetBoundBoxInWorldSpace(BOUNDBOX& box) {
    if (!RefreshStoredBox()) {
        return false;
    }
    StoredBoundBoxInWorldSpace(box);
    return true;
}

bool CVYRSwitch::GetBoundMaxMinVtx(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum, bool local) {
    BOUNDBOX box;
    // ShowsBound goes first so that a hidden switch is turned away before RefreshStoredBox can
    // clear its dirty flag. On false, maximum and minimum are not written.
    if (!ShowsBound() || !GetBoundBox(box, local)) {
        return false;
    }
    VYR_GetMaxMinVtx(box.m_Corner, BOUNDBOX::kCornerCount, maximum, minimum);
    return true;
}

bool CVYRSwitch::GetBoundMaxMinVtxInWorldSpace(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum) {
    BOUNDBOX box;
    if (!ShowsBound() || !GetBoundBoxInWorldSpace(box)) {
        return false;
    }
    VYR_GetMaxMinVtx(box.m_Corner, BOUNDBOX::kCornerCount, maximum, minimum);
    return true;
}

bool CVYRSwitch::GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light,
                               bool inWorld, bool visibleOnly) {
    CVYRNode* active = GetActiveChild();
    return active != nullptr && active->GetSilhouette(out, light, inWorld, visibleOnly);
}

bool CVYRSwitch::FenceSelect(std::vector<CVYRNode*>& list, bool inside, bool partial) {
    if (m_bDisabled) {
        return false;
    }
    // A hidden switch never asks its child: the answer is false when partial is set and true when
    // it is not.
    if (!m_bVisible) {
        return !partial;
    }
    CVYRNode* active = GetActiveChild();
    if (active == nullptr || gpVYR == nullptr) {
        return false;
    }
    const ScopedStackLevel level(gpVYR->m_MatrixStack);
    D3DXMATRIX matrix;
    gpVYR->m_MatrixStack.MultMatrixLocal(*GetMatrix(&matrix, true));
    return active->FenceSelect(list, inside, partial, true);
}

}  // namespace vyr
