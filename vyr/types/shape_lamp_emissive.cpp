// A mesh that glows in the colour of its lamp.

#include <cstdint>

#include "vyr/math/color_types.h"
#include "vyr/types/lamp.h"
#include "vyr/types/shape.h"

namespace vyr {

void CVYRShape::EnablePerviousToLight(bool on) {
    // Switching off only clears the flag; the emissive colour taken earlier stays in the material.
    m_bPerviousToLight = on;
    if (on) {
        TakeLampEmission();
    }
}

void CVYRShape::SetLampEmissiveFactor(float factor) {
    if (factor == m_fLampEmissiveFactor) {
        return;
    }
    m_fLampEmissiveFactor = factor;
    TakeLampEmission();
}

// The climb ends at the nearest lamp ancestor. Without one, or when it gives no colour, the
// material keeps its old emissive colour.
void CVYRShape::TakeLampEmission() {
    const CVYRLamp* lamp = nullptr;
    for (const CVYRNode* node = GetParent(); node != nullptr && lamp == nullptr;
         node = node->GetParent()) {
        lamp = dynamic_cast<const CVYRLamp*>(node);
    }
    if (lamp == nullptr) {
        return;
    }
    float illumination = 0.0f;
    if (!lamp->GetIllumination(&illumination)) {
        illumination = 0.0f;
    }
    uint32_t argb = 0;
    if (lamp->GetLightColor(&argb)) {
        // Illumination 0.5 with factor 2 passes the lamp's colour on unchanged; a failed
        // illumination query gives 0, hence black.
        m_Material.Emissive = D3DXCOLOR(argb) * illumination * m_fLampEmissiveFactor;
    }
}

}  // namespace vyr
