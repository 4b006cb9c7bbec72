/*
 * Handles the visibility and display settings of scene nodes and answers questions about the tree
 * around them. Searches for shapes run down through the children and share one template;
 * visibility and owner lookups follow m_pParent upward.
 */
#include "vyr/node/node.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace vyr {

namespace {

// The first mesh of the subtree, this node first, children depth first, that passes the test.
template <class Test>
CVYRShape* FindShape(CVYRNode* node, const Test& test) {
    if (auto* shape = dynamic_cast<CVYRShape*>(node); shape != nullptr && test(*shape)) {
        return shape;
    }
    // Hidden nodes are searched too, and without a match the whole subtree is visited.
    for (const auto& child : node->Children()) {
        if (CVYRShape* found = FindShape(child.get(), test)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void CVYRNode::ShowNode(bool show, bool recursive) {
    // Reports go out only on a real change, after the flag holds its new value.
    if (m_bVisible != show) {
        m_bVisible = show;
        ReportBoundChanged();
        ReportShadowChanged(2);
    }
    // Runs even when this node did not change, since its descendants may differ from it.
    if (recursive) {
        for (const auto& child : m_Children) {
            child->ShowNode(show, true);
        }
    }
}

// Here recursive looks upward: a node with its own flag set under a hidden parent gives false when
// recursive and true otherwise.
bool CVYRNode::IsShowNode(bool recursive) const {
    for (const CVYRNode* node = this; node != nullptr; node = node->m_pParent) {
        if (!node->m_bVisible) {
            return false;
        }
        if (!recursive) {
            break;
        }
    }
    return true;
}

// Affects this node alone; children keep their settings and no change is reported.
void CVYRNode::SetShowMode(int mode, uint32_t color, float width) {
    m_ShowMode = mode;
    m_ShowColor = color;
    m_ShowWidth = width;
}

bool CVYRNode::IncludeBillboard() {
    return FindShape(this, [](const CVYRShape& shape) { return shape.m_bBillboard; }) != nullptr;
}

bool CVYRNode::IncludeAsymmetryBillboard() {
    return FindShape(this, [](const CVYRShape& shape) {
               return shape.m_bBillboard && !shape.m_bBillboardSymmetry;
           }) != nullptr;
}

bool CVYRNode::IncludeTransparency() {
    return FindShape(this, [](const CVYRShape& shape) { return shape.m_bBlend; }) != nullptr;
}

CVYRShape* CVYRNode::FindGeomCenterDummy() {
    return FindShape(this, [](const CVYRShape& shape) { return shape.m_bGeomCenterDummy; });
}

// The search begins at this node, so an object finds itself; null when no object is on the way to
// the root.
CVYRObj* CVYRNode::FindFirstAncestorObject() {
    for (CVYRNode* node = this; node != nullptr; node = node->m_pParent) {
        if (auto* object = dynamic_cast<CVYRObj*>(node)) {
            return object;
        }
    }
    return nullptr;
}

}  // namespace vyr
