#include "vyr/context/context.h"
#include "vyr/context/geometry_unit.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/util/clamped_sum.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

// Boxes are only marked dirty when something changes; the calculation runs once a frame from the
// root, and at once after structural edits. A node's box is made from its children's boxes after
// each child's own matrix; the node's own matrix enters only when its parent computes its box.

namespace {

class ScopedPush {
public:
    explicit ScopedPush(CVYRMatrixStack& stack) : m_Stack(stack) { m_Stack.Push(); }
    ~ScopedPush() { m_Stack.Pop(); }
    ScopedPush(const ScopedPush&) = delete;
    ScopedPush& operator=(const ScopedPush&) = delete;

private:
    CVYRMatrixStack& m_Stack;
};

// Recalculations do not nest; without a context there is no flag to raise.
template <class F>
bool WhileCalculating(CVYRMatrixStack& stack, F&& calculate) {
    bool unused = false;
    const ScopedValue flag(gpVYR != nullptr ? gpVYR->m_bCalculatingBound : unused, true);
    const ScopedPush push(stack);
    stack.LoadIdentity();
    calculate();
    return true;
}

D3DXVECTOR3 Midpoint(const BOUNDBOX& box) {
    return (box.m_Corner[0] + box.m_Corner[6]) / 2.0f;
}

// The turn of a billboard in its box: toward the light while a shadow texture is drawn, else
// toward the camera, brought up to date unless the context holds billboards still.
D3DXMATRIX BillboardForBound(CVYRShape& shape) {
    if (gpVYR == nullptr) {
        return shape.m_BillboardMatrix;
    }
    if (gpVYR->m_Pass == RenderPass::ShadowTexture) {
        return shape.GenerateFaceToLightMat();
    }
    if (!gpVYR->m_bStopRefreshBillboardMat) {
        shape.CalculateBillboard();
    }
    return shape.m_BillboardMatrix;
}

}  // namespace

// The context's matrix stack, where the billboards read the walk's transform; without a context
// the walk keeps it on a stack of its own.
CVYRMatrixStack& CVYRNode::BoundStack() {
    static CVYRMatrixStack noContext;
    return gpVYR != nullptr ? gpVYR->m_MatrixStack : noContext;
}

bool CVYRNode::IsBoundAvailable() const {
    if (IsLoading()) {
        return true;
    }
    return m_bBoundValid && m_bVisible && (m_bLeaf || GetNumberOfChildren(false) > 0);
}

bool CVYRNode::ReportBoundChanged() {
    for (CVYRNode* node = this; node != nullptr; node = node->m_pParent) {
        node->m_bBoundDirty = true;
    }
    ReportChildrenBoundChanged();
    return true;
}

bool CVYRNode::ReportChildrenBoundChanged() {
    for (const auto& child : m_Children) {
        child->m_bBoundDirty = true;
        child->ReportChildrenBoundChanged();
    }
    return true;
}

bool CVYRNode::RecalculateBound() {
    return WhileCalculating(BoundStack(), [this] {
        JudgeBound();
        CalculateBound(false, false);
    });
}

bool CVYRNode::ReportBoundChangedAndRecalculate() {
    CVYRNode* top = this;
    for (CVYRNode* node = this; node != nullptr; node = node->m_pParent) {
        node->m_bBoundDirty = true;
        top = node;
    }
    ReportChildrenBoundChanged();
    return WhileCalculating(BoundStack(), [top] {
        top->JudgeBound();
        top->CalculateBound(false, false);
    });
}

int CVYRNode::JudgeBound() {
    int count = 0;
    for (const auto& child : m_Children) {
        if (!child->m_bVisible) {
            continue;
        }
        if (dynamic_cast<CVYRShape*>(child.get()) != nullptr || child->JudgeBound() > 0) {
            ++count;
        }
    }
    m_bBoundValid = (dynamic_cast<CVYRShape*>(this) != nullptr || count > 0) &&
                    dynamic_cast<CVYRLight*>(this) == nullptr;
    return count;
}

bool CVYRNode::CalculateBound(bool force, bool skipOwnMatrix) {
    if (m_bDisabled || (!force && !m_bBoundDirty)) {
        return true;
    }
    if (!IsBoundAvailable()) {
        m_bBoundDirty = false;
        return false;
    }
    CVYRMatrixStack& stack = BoundStack();
    const ScopedPush push(stack);
    if (!skipOwnMatrix) {
        D3DXMATRIX matrix;
        stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    }

    if (m_bLeaf) {
        if (auto* shape = dynamic_cast<CVYRShape*>(this)) {
            if (!shape->m_bBillboard) {
                m_BoundBox = shape->m_OrigBoundBox;
            } else {
                // The billboarded box expressed in this node's frame: M x billboard x inverse(M).
                const D3DXMATRIX toStart = stack.GetTop();
                D3DXMATRIX fromStart;
                D3DXMatrixInverse(&fromStart, nullptr, &toStart);
                stack.MultMatrix(BillboardForBound(*shape));
                stack.MultMatrix(fromStart);
                VYR_BoundTransform(m_BoundBox, shape->m_OrigBoundBox, stack.GetTop());
            }
        }
        m_bBoundDirty = false;
        return true;
    }

    int count = 0;
    CVYRNode* last = nullptr;
    for (const auto& child : m_Children) {
        if (child->m_bBoundValid && child->m_bVisible) {
            ++count;
            last = child.get();
        }
    }
    if (count == 0) {
        m_bBoundDirty = false;
        return false;
    }
    if (count == 1) {
        // The child's box after its own matrix: all 14 points carried, not axis-aligned.
        last->CalculateBound(force, false);
        const bool found = last->GetBoundBox(m_BoundBox, false);
        m_bBoundDirty = false;
        return found;
    }

    bool found = false;
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    for (const auto& child : m_Children) {
        D3DXVECTOR3 childMax;
        D3DXVECTOR3 childMin;
        // The extremes start at the first child whose box could be made now; a later child
        // whose box could not be made widens them by the box it kept.
        const bool made = child->CalculateBound(force, false);
        if ((!found && !made) || !child->GetBoundMaxMinVtx(childMax, childMin, false)) {
            continue;
        }
        if (!found) {
            maximum = childMax;
            minimum = childMin;
            found = true;
        } else {
            D3DXVec3Maximize(&maximum, &maximum, &childMax);
            D3DXVec3Minimize(&minimum, &minimum, &childMin);
        }
    }
    if (!found) {
        m_bBoundDirty = false;
        return false;
    }
    // An axis-aligned box around the children; its reserved block stays the node's own.
    const BOUNDBOX made = VYR_MakeBoundBox(maximum, minimum);
    std::copy(std::begin(made.m_Corner), std::end(made.m_Corner), std::begin(m_BoundBox.m_Corner));
    std::copy(std::begin(made.m_AxisPoint), std::end(made.m_AxisPoint),
              std::begin(m_BoundBox.m_AxisPoint));
    m_bBoundDirty = false;
    return true;
}

void CVYRNode::StoredBoundBox(BOUNDBOX& box, bool local) {
    if (local) {
        box = m_BoundBox;
    } else {
        D3DXMATRIX matrix;
        VYR_BoundTransform(box, m_BoundBox, *GetMatrix(&matrix, true));
    }
}

void CVYRNode::StoredBoundBoxInWorldSpace(BOUNDBOX& box) {
    D3DXMATRIX world;
    VYR_BoundTransform(box, m_BoundBox, *GetMatrixInWorldSpace(&world, true));
}

bool CVYRNode::GetBoundBox(BOUNDBOX& box, bool local) {
    if (m_bDisabled) {
        return false;
    }
    if (!IsBoundAvailable()) {
        m_bBoundDirty = false;
        return false;
    }
    StoredBoundBox(box, local);
    return true;
}

bool CVYRNode::GetBoundBoxInWorldSpace(BOUNDBOX& box) {
    if (m_bDisabled) {
        return false;
    }
    if (!IsBoundAvailable()) {
        m_bBoundDirty = false;
        return false;
    }
    StoredBoundBoxInWorldSpace(box);
    return true;
}

bool CVYRNode::GetBoundMaxMinVtx(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum, bool local) {
    BOUNDBOX box;
    if (!GetBoundBox(box, local)) {
        return false;
    }
    VYR_GetMaxMinVtx(box.m_Corner, BOUNDBOX::kCornerCount, maximum, minimum);
    return true;
}

bool CVYRNode::GetBoundMaxMinVtxInWorldSpace(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum) {
    BOUNDBOX box;
    if (!GetBoundBoxInWorldSpace(box)) {
        return false;
    }
    VYR_GetMaxMinVtx(box.m_Corner, BOUNDBOX::kCornerCount, maximum, minimum);
    return true;
}

bool CVYRNode::GetCenter(D3DXVECTOR3& center, bool local) {
    BOUNDBOX box;
    if (!GetBoundBox(box, local)) {
        return false;
    }
    center = Midpoint(box);
    return true;
}

bool CVYRNode::GetCenterInWorldSpace(D3DXVECTOR3& center, bool animated) {
    BOUNDBOX box;
    if (!GetBoundBox(box, true)) {
        return false;
    }
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, animated);
    VYR_BoundTransform(box, box, world);
    center = Midpoint(box);
    return true;
}

bool CVYRNode::GetRadius(float& radius) {
    BOUNDBOX box;
    if (!GetBoundBox(box, true)) {
        return false;
    }
    const D3DXVECTOR3 diagonal = box.m_Corner[0] - box.m_Corner[6];
    radius = D3DXVec3Length(&diagonal) / 2.0f;
    return true;
}

// A mesh counts its own triangles, not its children's.
int32_t CVYRNode::GetTotalTriangles(bool includeHidden) {
    if (m_bDisabled || (!includeHidden && !m_bVisible)) {
        return 0;
    }
    if (auto* shape = dynamic_cast<CVYRShape*>(this); shape != nullptr) {
        GEOMETRY_UNIT unit;
        return shape->GetGeomUnit(unit) ? unit.PrimCount : 0;
    }
    int32_t total = 0;
    for (const auto& child : m_Children) {
        total = VYR_ClampedSum(total, child->GetTotalTriangles(includeHidden));
    }
    return total;
}

void CVYRNode::SetShowBound(bool show, bool show2, int32_t type, float value) {
    m_bShowBound = show;
    m_bShowBound2 = show2;
    m_BoundType = type;
    m_BoundWidth = value;
}

void CVYRNode::GetBoundInfo(bool& show, bool& show2, uint32_t& color, int32_t& type,
                            float& value) const {
    show = m_bShowBound;
    show2 = m_bShowBound2;
    color = m_BoundColor;
    type = m_BoundType;
    value = m_BoundWidth;
}

}  // namespace vyr
