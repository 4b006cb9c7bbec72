#include "vyr/node/node.h"

namespace vyr {

// Change notification sequences. After a change the node runs one of them; the visit marks are
// cleared just before a light report so that it reaches each node once, however light lists
// overlap.

void CVYRNode::ReportLightChanged() {
    if (IsVisited()) {
        return;
    }
    MarkVisited();
    for (const auto& child : m_Children) {
        child->ReportLightChanged();
    }
}

void CVYRNode::ReportShadowChanged(int direction) {
    m_bShadowChanged = true;
    if (direction == 0 || direction == 2) {
        if (!m_bShadowReportedUp) {
            if (m_pParent != nullptr) {
                m_pParent->ReportShadowChanged(0);
            }
            m_bShadowReportedUp = true;
        }
    }
    if (direction == 1 || direction == 2) {
        if (!m_bShadowReportedDown) {
            for (const auto& child : m_Children) {
                child->ReportShadowChanged(1);
            }
            m_bShadowReportedDown = true;
        }
    }
}

void CVYRNode::NotifyTransformed() {
    ReportBoundChanged();
    ReportShadowChanged(2);
    ClearAllVisitMarks();
    ReportLightChanged();
}

void CVYRNode::NotifyLightsChanged() {
    ReportShadowChanged(1);
    ClearAllVisitMarks();
    ReportLightChanged();
}

}  // namespace vyr
