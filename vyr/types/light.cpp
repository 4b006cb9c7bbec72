#include "vyr/types/light.h"

namespace vyr {

CVYRLight::CVYRLight(_VYRLIGHTTYPE type) : m_LightType(type) {
    m_NodeType = NodeType::Light;
    m_bLeaf = true;
    m_bBoundValid = false;
}

void CVYRLight::TurnON() {
    if (m_bOn) {
        return;
    }
    m_bOn = true;
    TellUsersShadowChanged();
    ClearAllVisitMarks();
    ReportLightChanged();
}

void CVYRLight::TurnOFF() {
    if (!m_bOn) {
        return;
    }
    m_bOn = false;
    TellUsersShadowChanged();
    ClearAllVisitMarks();
    ReportLightChanged();
}

}  // namespace vyr
