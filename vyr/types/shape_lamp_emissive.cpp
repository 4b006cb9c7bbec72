#include <cstdint>

#include "vyr/math/color_types.h"
#include "vyr/types/lamp.h"
#include "vyr/types/shape.h"

namespace vyr {

void CVYRShape::SetLampEmissiveFactor(float factor) {
    if (factor == m_fLampEmissiveFactor) {
        return;
    }
    m_fLampEmissiveFactor = factor;
    for (CVYRNode* node = GetParent(); node != nullptr; node = node->GetParent()) {
        const auto* lamp = dynamic_cast<const CVYRLamp*>(node);
        if (lamp == nullptr) {
            continue;
        }
        float illumination = 0.0f;
        if (!lamp->GetIllumination(&illumination)) {
            illumination = 0.0f;
        }
        uint32_t argb = 0;
        if (lamp->GetLightColor(&argb)) {
            const D3DXCOLOR colour(argb);
            const float scale = illumination * factor;
            m_Material.Emissive = {colour.r * scale, colour.g * scale, colour.b * scale,
                                   colour.a * scale};
        }
        return;
    }
}

}  // namespace vyr
