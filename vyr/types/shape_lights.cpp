/*
 * Picks the lights that reach a mesh and keeps them in m_ActiveLights, which is rebuilt only while
 * m_bActiveLightsDirty is set. ActivateLight starts the rebuild, which tests the context's current
 * lights by type against the mesh's box and centre and lets the insert helpers rank those that
 * pass. The box and centre go through the top of the context's matrix stack, so the stack must
 * hold the right transform before ActivateLight is called. ReportLightChanged raises the flag
 * again.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/distance.h"

namespace vyr {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kRadiansToDegrees = 57.29578f;
// A flat mesh is lit by a directional light only from its front, with this much slack.
constexpr float kPlaneFacing = -0.05f;

bool SameLight(const ACTIVE_LIGHT& a, const ACTIVE_LIGHT& b) {
    return a.pLight->GetID() == b.pLight->GetID();
}

// Both directional kinds count here because BuildActiveLightList gives neither an intensity, so
// InsertByIntensity has nothing to compare them by.
bool IsDirectional(const ACTIVE_LIGHT& entry) {
    const _VYRLIGHTTYPE type = entry.pLight->GetType();
    return type == _VYRLIGHTTYPE::Directional || type == _VYRLIGHTTYPE::Directional2;
}

// Point and spot lights stand strongest first among themselves; directional entries are passed
// over. A light already listed is not listed again.
void InsertByIntensity(std::vector<ACTIVE_LIGHT>& list, const ACTIVE_LIGHT& entry) {
    auto at = list.begin();
    for (; at != list.end(); ++at) {
        if (SameLight(*at, entry)) {
            return;
        }
        // With intensities 0.9 and 0.4 listed, a light of 0.6 goes in before the 0.4; an equal one
        // goes behind.
        if (!IsDirectional(*at) && at->fIntensity < entry.fIntensity) {
            break;
        }
    }
    list.insert(at, entry);
}

// The second directional kind: nearest first before any farther light that is not directional.
void InsertByDistance(std::vector<ACTIVE_LIGHT>& list, const ACTIVE_LIGHT& entry) {
    auto at = list.begin();
    for (; at != list.end(); ++at) {
        if (SameLight(*at, entry)) {
            return;
        }
        // Entries of the first directional kind get no distance in BuildActiveLightList, so they
        // are skipped. With distances 3 and 8 listed, a light at 5 goes before the 8.
        if (at->pLight->GetType() != _VYRLIGHTTYPE::Directional &&
            at->fDistance > entry.fDistance) {
            break;
        }
    }
    list.insert(at, entry);
}

// The angle between two unit vectors; the cosine is clamped so that rounding gives no NaN.
float AngleOf(float cosine) {
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

}  // namespace

bool CVYRShape::BuildActiveLightList() {
    CVYR& context = *gpVYR;
    m_ActiveLights.clear();
    const D3DXMATRIX top = context.m_MatrixStack.GetTop();
    D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    GetCenter(centre, true);
    D3DXVec3TransformCoord(&centre, &centre, &top);
    BOUNDBOX box = m_BoundBox;
    GetBoundBox(box, true);
    VYR_BoundTransform(box, box, top);
    const std::vector<CVYRLight*>& lights = context.m_CurLightList;
    if (lights.empty()) {
        return false;
    }

    for (CVYRLight* light : lights) {
        ACTIVE_LIGHT entry;
        entry.pLight = light;
        light->GetD3DLightInWorldSpace(&entry.WorldLight, true, nullptr);
        const _D3DLIGHT9& block = entry.WorldLight;
        const D3DXVECTOR3 position(block.Position);
        const D3DXVECTOR3 direction(block.Direction);
        switch (light->GetType()) {
            case _VYRLIGHTTYPE::Point:
            case _VYRLIGHTTYPE::Spot: {
                entry.fDistance = VYR_MinDistFromVtxToBound(position, box);
                // The distance is taken to the box, so a large mesh can be lit while its centre is
                // out of range. The break leaves the switch: this light is dropped and the loop
                // goes on to the next.
                if (entry.fDistance > block.Range) {
                    break;
                }
                entry.fIntensity = light->ComputeIntensity(entry.fDistance);
                if (light->GetType() == _VYRLIGHTTYPE::Spot) {
                    // A light-mapped mesh is lit along the normal its map is baked for.
                    const bool mapped = UsesLightMap();
                    D3DXVECTOR3 toMesh = mapped ? -m_LightMapNormal : centre - position;
                    D3DXVec3Normalize(&toMesh, &toMesh);
                    D3DXVECTOR3 axis;
                    D3DXVec3Normalize(&axis, &direction);
                    const float k = D3DXVec3Dot(&toMesh, &axis);
                    const float angle = AngleOf(k);
                    // Here the angle is 90 degrees or more. A mapped mesh gets Theta as slack:
                    // with Theta 0.5 an angle of 2.0 stays (1.5 is below 1.57) and 2.1 is dropped.
                    // Otherwise half of Phi is the limit.
                    if (k <= 0.0f) {
                        if (mapped ? angle - block.Theta >= kHalfPi : angle > block.Phi / 2.0f) {
                            break;
                        }
                    } else if (m_bHasBumpMap && block.Phi * kRadiansToDegrees / 2.0f * 1.5f <
                                                    angle * kRadiansToDegrees) {
                        break;
                    }
                }
                InsertByIntensity(m_ActiveLights, entry);
                break;
            }
            case _VYRLIGHTTYPE::Directional: {
                D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
                // The plane is asked for in world space to match the light's direction. If
                // GetPlane fails, the light is kept.
                if (IsPlane() && GetPlane(&plane, 2)) {
                    const D3DXVECTOR3 normal(plane.a, plane.b, plane.c);
                    if (D3DXVec3Dot(&normal, &direction) > kPlaneFacing) {
                        break;
                    }
                }
                const bool listed =
                    std::any_of(m_ActiveLights.begin(), m_ActiveLights.end(),
                                [&entry](const ACTIVE_LIGHT& e) { return SameLight(e, entry); });
                if (!listed) {
                    m_ActiveLights.push_back(entry);
                }
                break;
            }
            case _VYRLIGHTTYPE::Directional2: {
                const D3DXVECTOR3 toCentre = centre - position;
                // This kind has a position too, and lights only meshes whose centre lies ahead of
                // it.
                if (D3DXVec3Dot(&toCentre, &direction) <= 0.0f) {
                    break;
                }
                entry.fDistance = VYR_MinDistFromVtxToBound(position, box);
                InsertByDistance(m_ActiveLights, entry);
                break;
            }
        }
    }
    return true;
}

int CVYRShape::ActivateLight() {
    if (m_bActiveLightsDirty) {
        BuildActiveLightList();
        // While a file loads the lights may not all be there yet: build again afterwards.
        if (!IsLoading()) {
            m_bActiveLightsDirty = false;
        }
    }
    // Despite its name this call changes nothing; it only returns the usable count.
    return InactivateLight();
}

int CVYRShape::InactivateLight() const {
    // A negative limit counts as 0. Six listed lights under a limit of 4 give 4, yet the list
    // keeps all six and GetActiveLightsList reports them.
    const auto limit = std::max(gpVYR->GetMaxShapeActiveLights(), 0);
    return std::min(static_cast<int>(m_ActiveLights.size()), limit);
}

std::vector<unsigned int> CVYRShape::GetActiveLightsList() const {
    std::vector<unsigned int> ids;
    ids.reserve(m_ActiveLights.size());
    for (const ACTIVE_LIGHT& entry : m_ActiveLights) {
        ids.push_back(entry.pLight->GetID());
    }
    return ids;
}

void CVYRShape::ReportLightChanged() {
    m_LightMapTex.Reset();
    m_bLightMapDirty = true;
    // Nothing is rebuilt here, so InactivateLight and GetActiveLightsList answer from the old list
    // until the next ActivateLight.
    m_bActiveLightsDirty = true;
    MarkVisited();
}

}  // namespace vyr
