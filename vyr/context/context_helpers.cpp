/*
 * Computes a clip-plane projection, a coordinate frame from a point list and the extent of a
 * geometry unit, each independent of the others and without state kept between calls. The
 * projection is taken from gpVYR, while the frame needs the context only for its error output, so
 * both also work without one. Unusable input leads to a fallback value instead of a failure code.
 */
#include "vyr/context/context_helpers.h"

#include <algorithm>
#include <cstddef>

#include "vyr/context/context.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/polygon.h"
#include "vyr/util/projection.h"

namespace vyr {

D3DXMATRIX VYR_GetProjMatForClipPlane() {
    if (gpVYR == nullptr) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        return identity;
    }
    return VYR_GetProjMatForClipPlane(gpVYR->m_WorldClipPlane, gpVYR->GetViewMat(),
                                      gpVYR->GetRotateMatForDevice(), gpVYR->m_DevProjMat);
}

D3DXMATRIX VYR_GetCoordSysFrom3Vertice(const D3DXVECTOR3* points, int32_t count) {
    if (points == nullptr || count < 3) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        return identity;
    }
    constexpr float kMinDistance = 0.1f;
    const D3DXVECTOR3& a = points[0];
    const auto farFromA = [&](int32_t i) {
        const D3DXVECTOR3 d = points[i] - a;
        return D3DXVec3Length(&d) > kMinDistance;
    };
    int32_t b = -1;
    int32_t c = -1;
    // One pass fills b, then c, and stops once c is set. For points at x = 0, 0.05, 1 and 2, index
    // 1 is too close, so b = 2 and c = 3.
    for (int32_t i = 1; i < count && c < 0; ++i) {
        if (!farFromA(i)) continue;
        (b < 0 ? b : c) = i;
    }
    if (c < 0) {
        VYR_OutputErrMsg(
            "VYR_GetCoordSysFrom3Vertice: Can't find suitable vertices to generate coordinate "
            "system.");
        return VYR_GetCoordSysFrom3Vertice(points[0], points[1], points[2]);
    }
    return VYR_GetCoordSysFrom3Vertice(a, points[b], points[c]);
}

void VYR_GetMaxMinVtx(const GEOMETRY_UNIT& unit, D3DXVECTOR3& max, D3DXVECTOR3& min) {
    const ShadowData shadow(unit);
    max = min = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < shadow.PositionCount(); ++i) {
        const D3DXVECTOR3 p = shadow.Position(static_cast<int32_t>(i));
        // The first position replaces the zeros; otherwise the origin would always count as a
        // point. For x values -3 and -5 the maximum is -3, not 0.
        if (i == 0) {
            max = min = p;
            continue;
        }
        D3DXVec3Maximize(&max, &max, &p);
        D3DXVec3Minimize(&min, &min, &p);
    }
}

}  // namespace vyr
