#pragma once

#include <cstdint>

#include "vyr/context/geometry_unit.h"
#include "vyr/math/matrix_types.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// Helpers that read the current scene context.

// The current context's device projection with its near plane replaced by the context's clip
// plane (world space, m_WorldClipPlane): the projection of reflection passes. The identity
// without a context.
D3DXMATRIX VYR_GetProjMatForClipPlane();

// The frame of three suitable points of the list: the first, the first other one more than 0.1
// away from it and the first further one also that far (their line is not tested). When there
// are none, the context's error output is told and the frame of the first three points comes
// back; with fewer than three points, the identity.
D3DXMATRIX VYR_GetCoordSysFrom3Vertice(const D3DXVECTOR3* points, int32_t count);

// The component-wise maximum and minimum of the unit's welded positions (the x, y and z of its
// first ShadowVtxCount shadow vertices); both zero for a unit without them.
void VYR_GetMaxMinVtx(const GEOMETRY_UNIT& unit, D3DXVECTOR3& max, D3DXVECTOR3& min);

}  // namespace vyr
