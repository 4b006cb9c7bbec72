// The mesh node's queries of its pooled geometry: the unit, its format, its plane, its outline.

#include <cmath>
#include <cstring>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"

namespace vyr {

namespace {

constexpr uint32_t kTexCountMask = 0xF00;
constexpr uint32_t kBumpFvf = 0x40212;
constexpr uint32_t kBumpFvf3 = 0x40312;

// The 12 edges of a box as pairs of corner indices.
constexpr int kBoxEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6,
                               6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};

}  // namespace

int32_t& CVYRShape::GetGeometryPoolIdx() {
    const GeometryPool* pool = VYR_MeshPools().geometry;
    // An index past the pool names no unit, even for the ID -1 that GetID gives it.
    const bool cached = pool != nullptr && pool->At(m_GeomPoolIdx) != nullptr &&
                        pool->GetID(m_GeomPoolIdx) == m_GeomID;
    if (!cached) {
        m_GeomPoolIdx = pool != nullptr ? pool->FindIdx(m_GeomID) : -1;
        // A mesh without geometry (the ID -1) finds none without a word.
        if (m_GeomPoolIdx < 0 && m_GeomID != -1 && !IsLoading()) {
            VYR_OutputErrMsg(
                "VYR WanrMsg: CVYRShape->GetGeometryPoolIdx() => Can't find the geometry unit!\n");
        }
    }
    return m_GeomPoolIdx;
}

bool CVYRShape::GetGeomUnit(GEOMETRY_UNIT& unit) {
    if (GetGeometryPoolIdx() < 0) {
        if (!IsLoading()) {
            VYR_OutputErrMsg(
                "VYR WarnMsg: CVYRShape->GetGeomUnit() => Can't find the geometry unit!\n");
        }
        return false;
    }
    return VYR_MeshPools().geometry->GetUnit(m_GeomPoolIdx, unit);
}

bool CVYRShape::SetGeomUnit(const GEOMETRY_UNIT& unit) {
    if (GetGeometryPoolIdx() < 0) {
        VYR_OutputErrMsg(
            "VYR WarnMsg: CVYRShape->SetGeomUnit() => Can't find the geometry unit!\n");
        return false;
    }
    return VYR_MeshPools().geometry->SetUnit(m_GeomPoolIdx, unit);
}

bool CVYRShape::HasTextureCoord() {
    const GeometryPool* pool = VYR_MeshPools().geometry;
    const GEOMETRY_UNIT* unit = pool != nullptr ? pool->At(GetGeometryPoolIdx()) : nullptr;
    return unit != nullptr && (unit->FVF & kTexCountMask) != 0;
}

bool CVYRShape::IsBumpGeometry() {
    const GeometryPool* pool = VYR_MeshPools().geometry;
    const GEOMETRY_UNIT* unit = pool != nullptr ? pool->At(GetGeometryPoolIdx()) : nullptr;
    return unit != nullptr && (unit->FVF == kBumpFvf || unit->FVF == kBumpFvf3);
}

void CVYRShape::SetSubdivideFactor(int32_t factor) {
    m_SubdivideFactor = factor < 1 ? 1 : factor;
}

bool CVYRShape::IsPlane() {
    const GeometryPool* pool = VYR_MeshPools().geometry;
    const GEOMETRY_UNIT* unit = pool != nullptr ? pool->At(GetGeometryPoolIdx()) : nullptr;
    return unit != nullptr && unit->bPlanar != 0;
}

bool CVYRShape::GetPlane(D3DXPLANE* plane, int space) {
    const GeometryPool* pool = VYR_MeshPools().geometry;
    const GEOMETRY_UNIT* unit = pool != nullptr ? pool->At(GetGeometryPoolIdx()) : nullptr;
    if (unit == nullptr || unit->bPlanar == 0) {
        return false;
    }
    D3DXMATRIX m = m_OriGeomMatrix;
    D3DXMATRIX node;
    if (space == 1) {
        m *= *GetMatrix(&node, false);
    } else if (space == 2) {
        m *= *GetMatrixInWorldSpace(&node, false);
    }
    if (m_bBillboard) {
        m *= m_BillboardMatrix;
    }
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m) == nullptr) {
        return false;  // a flattened transform has no plane to give
    }
    D3DXMATRIX inverseTranspose;
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPLANE transformed;
    D3DXPlaneTransform(&transformed, &unit->Plane, &inverseTranspose);
    D3DXPlaneNormalize(plane, &transformed);
    return true;
}

bool CVYRShape::GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light, bool inWorld,
                              bool visibleOnly) {
    if (visibleOnly && !m_bVisible) {
        return true;
    }
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, true);
    if (m_bBillboard && IsPlane()) {
        for (const int corner : kBoxEdges) {
            D3DXVECTOR3 point = m_BoundBox.m_Corner[corner];
            if (inWorld) {
                D3DXVec3TransformCoord(&point, &point, &world);
            }
            out.push_back(point);
        }
        return true;
    }
    D3DXMATRIX w = m_OriGeomMatrix;
    w *= world;
    if (m_bBillboard) {
        w *= m_BillboardMatrix;
    }
    if (!m_SilhouetteVtx.empty() && w == m_SilhouetteMatrix && light == m_SilhouetteLight &&
        inWorld == m_bSilhouetteInWorld) {
        out.insert(out.end(), m_SilhouetteVtx.begin(), m_SilhouetteVtx.end());
        return true;
    }
    m_SilhouetteMatrix = w;
    m_SilhouetteLight = light;
    m_bSilhouetteInWorld = inWorld;
    // Outline edges are not computed for meshes (shadow volumes aren't drawn), so a mesh that
    // is not a flat billboard has an empty outline, cached under the keys above like any other.
    GEOMETRY_UNIT unit;
    if (!GetGeomUnit(unit)) {
        return false;
    }
    m_SilhouetteVtx.clear();
    out.insert(out.end(), m_SilhouetteVtx.begin(), m_SilhouetteVtx.end());
    return true;
}

}  // namespace vyr
