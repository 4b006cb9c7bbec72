#pragma once

// The light block a light node keeps and stores raw, and the entries of active-light lists.

#include <cstddef>
#include <cstdint>

#include "vyr/math/types.h"
#include "vyr/node/enums.h"

namespace vyr {

class CVYRLight;

// The light block (104 bytes, stored raw). Angles in radians; Position and Direction in the
// light node's own space.
struct _D3DLIGHT9 {
    D3DLightType Type = D3DLightType::Directional;
    _D3DCOLORVALUE Diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    _D3DCOLORVALUE Specular{0.0f, 0.0f, 0.0f, 0.0f};
    _D3DCOLORVALUE Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    _D3DVECTOR Position{0.0f, 0.0f, 0.0f};
    _D3DVECTOR Direction{0.0f, 0.0f, 0.0f};
    float Range = 0.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 0.0f;
    float Attenuation1 = 0.0f;
    float Attenuation2 = 0.0f;
    float Theta = 0.0f;
    float Phi = 0.0f;
};
static_assert(sizeof(_D3DLIGHT9) == 104 && kIsRawRecord<_D3DLIGHT9>);
static_assert(offsetof(_D3DLIGHT9, Position) == 52 && offsetof(_D3DLIGHT9, Direction) == 64);
static_assert(offsetof(_D3DLIGHT9, Range) == 76 && offsetof(_D3DLIGHT9, Phi) == 100);

// One light acting on a node or mesh. Lists are copied by value; an entry does not own its light.
struct ACTIVE_LIGHT {
    CVYRLight* pLight = nullptr;
    float fDistance = 0.0f;  // from the light to the lit node's bound
    _D3DLIGHT9 WorldLight;   // in world space, colours scaled by the illumination
    float fIntensity = 0.0f;
};

}  // namespace vyr
