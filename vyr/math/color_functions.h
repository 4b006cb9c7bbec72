#pragma once

#include "vyr/math/color_types.h"

// Colour adjustments; alpha is copied and nothing is clamped (color_functions.cpp).

namespace vyr {

// Each of r, g and b moved away from 0.5 by the factor s.
D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float s);
// Each of r, g and b moved away from the colour's luminance by the factor s; s = 0 gives grey.
D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s);

}  // namespace vyr
