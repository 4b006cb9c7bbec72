#include "vyr/math/color_functions.h"

namespace vyr {

D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
    const D3DXCOLOR adjusted((c->r - 0.5f) * s + 0.5f, (c->g - 0.5f) * s + 0.5f,
                             (c->b - 0.5f) * s + 0.5f, c->a);
    *out = adjusted;
    return out;
}

// The grey level weighs the channels by their luminance.
D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
    const float grey = c->r * 0.2125f + c->g * 0.7154f + c->b * 0.0721f;
    const D3DXCOLOR adjusted((c->r - grey) * s + grey, (c->g - grey) * s + grey,
                             (c->b - grey) * s + grey, c->a);
    *out = adjusted;
    return out;
}

}  // namespace vyr
