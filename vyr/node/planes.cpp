#include <cmath>

#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/node/node.h"

namespace vyr {

namespace {

constexpr float kPlaneTolerance = 0.01f;

bool HasNormal(const D3DXPLANE& plane) {
    return plane.a != 0.0f || plane.b != 0.0f || plane.c != 0.0f;
}

bool SamePlane(const D3DXPLANE& p, const D3DXPLANE& q) {
    return std::fabs(p.a - q.a) < kPlaneTolerance && std::fabs(p.b - q.b) < kPlaneTolerance &&
           std::fabs(p.c - q.c) < kPlaneTolerance && std::fabs(p.d - q.d) < kPlaneTolerance;
}

}  // namespace

bool CVYRNode::IsPlane() {
    if (m_Children.empty()) {
        return false;
    }
    bool haveFirst = false;
    D3DXPLANE first(0.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& child : m_Children) {
        if (!child->IsPlane()) {
            return false;
        }
        D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
        if (!child->GetPlane(&plane, 1) || !HasNormal(plane)) {
            continue;
        }
        if (!haveFirst) {
            first = plane;
            haveFirst = true;
        } else if (!SamePlane(first, plane)) {
            return false;
        }
    }
    return true;
}

bool CVYRNode::GetPlane(D3DXPLANE* plane, int /*mode*/) {
    if (plane == nullptr || !IsPlane()) {
        return false;
    }
    D3DXPLANE own(0.0f, 0.0f, 0.0f, 0.0f);
    if (!m_Children.front()->GetPlane(&own, 1)) {
        return false;
    }
    // Into the parent's frame by the inverse transpose of the local matrix, without animation.
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m_LocalMatrix) == nullptr) {
        return false;
    }
    D3DXMATRIX inverseTranspose;
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPlaneTransform(&own, &own, &inverseTranspose);
    D3DXPlaneNormalize(plane, &own);
    return true;
}

}  // namespace vyr
