#pragma once

#include <cstdint>

#include "vyr/math/types.h"
#include "vyr/node/node.h"
#include "vyr/util/bound_box.h"

namespace vyr {

// The mesh node: a leaf that draws one pooled mesh (a geometry unit of the context's pool) with a
// material, a colour, up to three texture slots and optional billboarding. Vertex and index data
// live in the pool, never in the shape.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRShape : public virtual CVYRNode {
public:
    // ---- Life cycle and geometry: shape.cpp
    // --------------------------------------------------------
    CVYRShape();
    // Keeps the matrix as the original geometry matrix and carries the geometry box by it.
    void SaveOriginalGeomMatrix(const D3DXMATRIX* matrix);

    // ---- Data ----------------------------------------------------------------------------------
    // Geometry.
    int32_t m_TriCount = 0;      // index count / 3
    int32_t m_GeomID = -1;       // ID of the unit in the context's geometry pool
    int32_t m_GeomPoolIdx = -1;  // cached pool index, looked up again by ID when stale
    // The transform folded into the mesh from its former ancestors, applied before the node's
    // own matrix.
    D3DXMATRIX m_OriGeomMatrix = Identity();
    // Box of the vertex positions under m_OriGeomMatrix: the mesh's own geometry box.
    BOUNDBOX m_OrigBoundBox = ZeroBox();
    bool m_bGeomCenterDummy = false;

    // Billboarding.
    bool m_bBillboard = false;
    D3DXMATRIX m_BillboardMatrix = Identity();  // rotation about the box's centre
    float m_fBillboardAngle = 0.0f;             // radians, type 0
    int32_t m_BillboardType = 0;                // 0 about the Y axis, 1 facing the camera
    bool m_bBillboardSymmetry = false;

    // Appearance.
    bool m_bBlend = false;  // transparent: drawn in the deferred pass
    bool m_bColor = false;
    uint32_t m_Color = 0xFFFFFFFF;  // ARGB; alpha is (1 - transparency factor) x 255
};

}  // namespace vyr
