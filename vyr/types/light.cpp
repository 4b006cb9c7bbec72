/*
 * Builds a light node, changes its settings, tells its users of changes and gives out the light in
 * its own space or in world space. The block m_D3DLight keeps local values and unscaled colours;
 * the illumination is applied when the block is read out scaled or an intensity is computed.
 * Setters that notify store the new state first, so code that reads the light during the report
 * finds the new values. Cloning carries over the settings and a compacted user list.
 */
#include "vyr/types/light.h"

#include <memory>
#include <numbers>

#include "vyr/context/context.h"
#include "vyr/math/vector_functions.h"

namespace vyr {

namespace {

constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

_D3DCOLORVALUE Scaled(const _D3DCOLORVALUE& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}

void ScaleColours(_D3DLIGHT9& light, float f) {
    light.Diffuse = Scaled(light.Diffuse, f);
    light.Specular = Scaled(light.Specular, f);
    light.Ambient = Scaled(light.Ambient, f);
}

D3DXVECTOR3 Normalised(const _D3DVECTOR& v) {
    const D3DXVECTOR3 in(v);
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &in);
    return out;
}

// Tests for exact zero: a very short direction such as (0, 0.001, 0) still points somewhere and is
// kept.
void SetDownIfZero(_D3DVECTOR& direction) {
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
        direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
    }
}

}  // namespace

CVYRLight::CVYRLight(_VYRLIGHTTYPE type, D3DXVECTOR3 position, D3DXVECTOR3 direction)
    : m_LightType(type) {
    m_NodeType = NodeType::Light;
    m_bLeaf = true;
    m_bBoundValid = false;

    _D3DLIGHT9& light = m_D3DLight;
    // Clearing the block first leaves zero in whatever the lines below do not set: Attenuation0
    // for any type, and all three attenuation terms for a directional light.
    light = _D3DLIGHT9();
    switch (type) {
        case _VYRLIGHTTYPE::Point: light.Type = D3DLightType::Point; break;
        case _VYRLIGHTTYPE::Spot: light.Type = D3DLightType::Spot; break;
        case _VYRLIGHTTYPE::Directional:
        case _VYRLIGHTTYPE::Directional2: light.Type = D3DLightType::Directional; break;
        // A type without its own case goes into the block by number. SetType differs here: it
        // leaves the block's type as it was.
        default: light.Type = static_cast<D3DLightType>(type); break;
    }
    light.Diffuse = {0.9f, 0.9f, 0.9f, 0.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Ambient = {0.9f, 0.9f, 0.9f, 0.0f};
    light.Position = position;
    light.Direction = Normalised(direction);
    light.Range = type == _VYRLIGHTTYPE::Point ? 650.0f : 1000.0f;
    light.Falloff = 1.0f;
    if (type == _VYRLIGHTTYPE::Point) {
        light.Attenuation1 = 0.001f;
        light.Attenuation2 = 0.00008f;
    } else if (type == _VYRLIGHTTYPE::Spot) {
        light.Attenuation1 = 0.001f;
    }
    light.Theta = kQuarterPi;
    light.Phi = kHalfPi;
}

// m_D3DLight is a public member and writing to it reports nothing, so a setter that changes what
// the users receive has to end with this call.
void CVYRLight::NotifyLightChanged() {
    ClearAllVisitMarks();
    ReportLightChanged();
}

// Returns early when the light is already on, which spares the walk over the users. A real switch
// concerns both shadows and lighting, hence the two reports.
void CVYRLight::TurnON() {
    if (m_bOn) {
        return;
    }
    m_bOn = true;
    TellUsersShadowChanged();
    NotifyLightChanged();
}

void CVYRLight::TurnOFF() {
    if (!m_bOn) {
        return;
    }
    m_bOn = false;
    TellUsersShadowChanged();
    NotifyLightChanged();
}

void CVYRLight::GenerateShadow(bool on) {
    if (on == m_bGenerateShadow) {
        return;
    }
    m_bGenerateShadow = on;
    TellUsersShadowChanged();
}

void CVYRLight::SetType(_VYRLIGHTTYPE type) {
    m_LightType = type;
    _D3DLIGHT9& light = m_D3DLight;
    switch (type) {
        case _VYRLIGHTTYPE::Point: light.Type = D3DLightType::Point; break;
        case _VYRLIGHTTYPE::Spot:
            light.Type = D3DLightType::Spot;
            SetDownIfZero(light.Direction);
            // The negated tests catch NaN as well as zero and negative angles. The last step keeps
            // the outer cone at least as wide as the inner one: Theta 1.2 with Phi 1.0 gives Phi
            // 1.2, while two zero angles become pi/4 and pi/2.
            if (!(light.Theta > 0.0f)) light.Theta = kQuarterPi;
            if (!(light.Phi > 0.0f)) light.Phi = kHalfPi;
            if (light.Phi < light.Theta) light.Phi = light.Theta;
            break;
        case _VYRLIGHTTYPE::Directional:
        case _VYRLIGHTTYPE::Directional2:
            light.Type = D3DLightType::Directional;
            SetDownIfZero(light.Direction);
            break;
        default: break;
    }
    NotifyLightChanged();
}

bool CVYRLight::GetIllumination(float* out) const {
    *out = m_fIllumination;
    return true;
}

bool CVYRLight::SetIllumination(float illumination) {
    m_fIllumination = illumination;
    NotifyLightChanged();
    return true;
}

bool CVYRLight::GetAttenuation(float* a0, float* a1, float* a2) const {
    *a0 = m_D3DLight.Attenuation0;
    *a1 = m_D3DLight.Attenuation1;
    *a2 = m_D3DLight.Attenuation2;
    return true;
}

bool CVYRLight::SetAttenuation(float a0, float a1, float a2) {
    m_D3DLight.Attenuation0 = a0;
    m_D3DLight.Attenuation1 = a1;
    m_D3DLight.Attenuation2 = a2;
    NotifyLightChanged();
    return true;
}

void CVYRLight::ShowIndicator(bool show, float size, uint32_t color) {
    m_bShowIndicator = show;
    m_fIndicatorSize = size;
    m_IndicatorColor = color;
}

// ComputeIntensity and GetCenterInWorldSpace go by the block's type, so they follow the new block
// at once, even where GetType() still returns a different type.
void CVYRLight::SetD3DLight(const _D3DLIGHT9& light) {
    m_D3DLight = light;
    m_D3DLight.Direction = Normalised(light.Direction);
    TellUsersShadowChanged();
    NotifyLightChanged();
}

_D3DLIGHT9* CVYRLight::GetD3DLight(_D3DLIGHT9* out, bool scaled) const {
    *out = m_D3DLight;
    if (scaled) {
        // Scales the caller's copy, so repeated calls do not compound the illumination.
        ScaleColours(*out, m_fIllumination);
    }
    return out;
}

_D3DLIGHT9* CVYRLight::GetD3DLightInWorldSpace(_D3DLIGHT9* out, bool scaled,
                                               const D3DXMATRIX* extra) {
    // Fills the whole output first; position and direction are then overwritten. Range and
    // attenuation stay as stored, so a scaled node does not stretch its light's reach.
    GetD3DLight(out, scaled);
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, true);
    if (extra != nullptr) {
        // Vectors are rows here, so the node's matrix acts first and the extra one after it.
        world *= *extra;
    }
    const D3DXVECTOR3 position(m_D3DLight.Position);
    D3DXVECTOR3 worldPosition;
    D3DXVec3TransformCoord(&worldPosition, &position, &world);
    out->Position = worldPosition;
    // With w = 0 the translation drops out: a node moved by (5, 0, 0) shifts the position but not
    // the direction. A node scaled by 2 doubles the direction's length.
    const D3DXVECTOR4 direction(m_D3DLight.Direction.x, m_D3DLight.Direction.y,
                                m_D3DLight.Direction.z, 0.0f);
    D3DXVECTOR4 worldDirection;
    D3DXVec4Transform(&worldDirection, &direction, &world);
    out->Direction = D3DXVECTOR3(worldDirection.x, worldDirection.y, worldDirection.z);
    return out;
}

// A default point light at distance 100 has the denominator 0 + 0.1 + 0.8 = 0.9, so the factor is
// about 1.11; with mean colour 0.9 and illumination 1 the result is about 1.
float CVYRLight::ComputeIntensity(float distance) const {
    const _D3DLIGHT9& light = m_D3DLight;
    const float mean = (light.Diffuse.r + light.Diffuse.g + light.Diffuse.b) / 3.0f;
    float factor = 0.0f;
    // The range is tested before the type, so it cuts off directional lights too. A distance equal
    // to the range is still lit.
    if (!(distance > light.Range)) {
        if (light.Type == D3DLightType::Directional) {
            factor = 1.0f;
        } else {
            const float denominator = light.Attenuation0 + light.Attenuation1 * distance +
                                      (light.Attenuation2 * distance) * distance;
            // No attenuation at all: the light reaches the node unweakened, never infinitely.
            factor = denominator > 0.0f ? 1.0f / denominator : 1.0f;
        }
    }
    return mean * factor * m_fIllumination;
}

// On false the caller's center is left untouched.
bool CVYRLight::GetCenterInWorldSpace(D3DXVECTOR3& center, bool animated) {
    if (m_D3DLight.Type == D3DLightType::Directional) {
        return false;
    }
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, animated);
    const D3DXVECTOR3 position(m_D3DLight.Position);
    D3DXVec3TransformCoord(&center, &position, &world);
    return true;
}

bool CVYRLight::InvalidateDeviceObjects() {
    NotifyLightChanged();
    return true;
}

// The unique_ptr owns the copy until the last step, so an exception on the way frees it; after
// release() the caller holds the raw pointer.
CVYRNode* CVYRLight::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRLight>();
    BeginClone(copy.get());
    CloneData(copy.get());
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

void CVYRLight::CloneData(CVYRLight* target) const {
    target->m_LightType = m_LightType;
    target->m_bOn = m_bOn;
    target->m_D3DLight = m_D3DLight;
    target->m_fIllumination = m_fIllumination;
    target->m_bShowIndicator = m_bShowIndicator;
    target->m_fIndicatorSize = m_fIndicatorSize;
    target->m_IndicatorColor = m_IndicatorColor;
    target->m_bGenerateShadow = m_bGenerateShadow;
    target->m_Users.clear();
    target->m_UserPos.clear();
    target->m_Holes = 0;
    for (const NODE_INFO& user : m_Users) {
        // Holes are skipped and positions counted anew: entries A, hole, C become A, C, with C at
        // position 1. The position is taken before push_back, while the size still equals the
        // index of the new entry.
        if (user.Idx != kErased) {
            target->m_UserPos[user.ID] = target->m_Users.size();
            target->m_Users.push_back(user);
        }
    }
}

}  // namespace vyr
