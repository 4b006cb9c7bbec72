#include "vyr/math/color_functions.h"

namespace vyr {
namespace {

// The level that contrast scales each channel's distance from.
constexpr float kMidGrey = 0.5f;

// The share of red, green and blue in a colour's luminance, which saturation leaves in place.
constexpr float kLuminanceRed = 0.2125f;
constexpr float kLuminanceGreen = 0.7154f;
constexpr float kLuminanceBlue = 0.0721f;

}  // namespace

D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
    const D3DXCOLOR adjusted((c->r - kMidGrey) * s + kMidGrey, (c->g - kMidGrey) * s + kMidGrey,
                             (c->b - kMidGrey) * s + kMidGrey, c->a);
    *out = adjusted;
    return out;
}

D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
    const float grey = c->r * kLuminanceRed + c->g * kLuminanceGreen + c->b * kLuminanceBlue;
    const D3DXCOLOR adjusted((c->r - grey) * s + grey, (c->g - grey) * s + grey,
                             (c->b - grey) * s + grey, c->a);
    *out = adjusted;
    return out;
}

}  // namespace vyr
