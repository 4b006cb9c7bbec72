// The exact rectangle selection of one mesh: by its triangles where its box crosses the volume.

#include <algorithm>

#include "vyr/context/context.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"
#include "vyr/util/polygon_clipper.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

bool CVYRShape::FenceSelect(std::vector<CVYRNode*>& selected, bool /*unused*/, bool partial) {
    if (m_bDisabled || gpVYR == nullptr) {
        return false;
    }
    // A hidden mesh takes no part: it neither vetoes a whole selection nor joins a partial one.
    if (!m_bVisible) {
        return !partial;
    }
    CVYRMatrixStack& stack = gpVYR->m_MatrixStack;
    stack.Push();
    const ScopeExit pop([&stack] { stack.Pop(); });
    D3DXMATRIX matrix;
    stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    switch (Clip()) {
        case 1: selected.push_back(this); return true;
        case 0: return false;
        default: break;
    }
    stack.MultMatrixLocal(m_OriGeomMatrix);
    if (m_bBillboard) {
        stack.MultMatrix(m_BillboardMatrix);
    }
    GEOMETRY_UNIT unit;
    if (!GetGeomUnit(unit) || unit.bShadowReady == 0) {
        return !partial;
    }
    D3DXMATRIX toClip = stack.GetTop();
    toClip *= gpVYR->GetViewMat();
    D3DXMATRIX projection = gpVYR->GetRotateMatForDevice();
    projection *= gpVYR->m_DevProjMat;
    toClip *= projection;

    // The unit's own triangle count, bounded by its arrays; m_TriCount may claim more.
    const ShadowData shadow(unit);
    bool chosen = !partial;
    shadow.ForEachTriangle(shadow.TriangleCount(),
                           [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
                               D3DXVECTOR4 clip[3];
                               D3DXVec3Transform(&clip[0], &a, &toClip);
                               D3DXVec3Transform(&clip[1], &b, &toClip);
                               D3DXVec3Transform(&clip[2], &c, &toClip);
                               const bool inside = VYR_ClipTriExact(clip, partial);
                               // The first triangle that decides ends the walk.
                               if (partial == inside) {
                                   chosen = inside;
                                   return false;
                               }
                               return true;
                           });
    if (chosen) {
        selected.push_back(this);
    }
    return chosen;
}

}  // namespace vyr
