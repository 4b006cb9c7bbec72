#pragma once

#include <cstdint>
#include <vector>

#include "vyr/context/geometry_unit.h"
#include "vyr/context/shared_array.h"
#include "vyr/types/shape.h"

namespace vyr {

// The point-cloud node: a mesh node whose geometry unit holds vertices only (no indices), drawn
// as GL points with the Points program (format 2, position only: drawn yellow) or the
// ColorPoints program (format 66, position and a colour of red, green, blue and alpha bytes in
// memory order). Shadows, light maps, silhouettes, planes and fence selection are off. Like any
// mesh it holds one reference on its unit while m_bGeomRegistered; the mesh part's destructor
// gives it back.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRPoints : public CVYRShape {
public:
    // ---- Life cycle and geometry: points.cpp --------------------------------------------------
    CVYRPoints();
    // An empty cloud, then SetGeometry; a refused array leaves it empty.
    CVYRPoints(const void* vertices, unsigned vertexCount, uint32_t fvf);
    ~CVYRPoints() override;

    // Type code 11, a leaf, and no pooled geometry, texture, billboard, blending, alpha test or
    // material.
    void SetInitValue();
    // Copies the vertices into a new vertex-only unit of the pool and holds it in place of the
    // old one. Refused (false, the old geometry kept) without vertices, for a format without a
    // size, and without a geometry pool or context.
    bool SetGeometry(const void* vertices, unsigned vertexCount, uint32_t fvf);
    // The first half of SetGeometry, for a caller that must know the geometry stands before it
    // changes the scene: the unit with one copy of the vertices and its GL buffer (a
    // vertex-array object with device support), no ID and not in the pool. False, `unit`
    // untouched, for what SetGeometry refuses or memory that cannot be had.
    static bool MakeUnit(const void* vertices, unsigned vertexCount, uint32_t fvf,
                         GEOMETRY_UNIT& unit);
    // The same around an array of exactly vertexCount vertices that the unit then keeps as it
    // is, without a copy.
    static bool MakeUnit(SharedArray<uint8_t> vertices, unsigned vertexCount, uint32_t fvf,
                         GEOMETRY_UNIT& unit);
    // The second half: gives the unit the context's next geometry ID, registers it and holds
    // it in place of the old one. False, the unit's GL objects deleted, when the pool refuses.
    bool AdoptUnit(GEOMETRY_UNIT unit);
    // The same with the box of the unit's positions, taken by the caller: it stands for
    // ComputeOrigBoundBox's pass over the points while m_OriGeomMatrix is the identity.
    bool AdoptUnit(GEOMETRY_UNIT unit, const D3DXVECTOR3& boxMax, const D3DXVECTOR3& boxMin);

    // The device objects belong to the geometry unit: a release over the tree leaves them.
    bool DeleteDeviceObjects() override { return true; }
    // Only the node part's objects.
    bool InvalidateDeviceObjects() override;
    // A cloud has no light map to drop; its active lights are gathered again.
    void ReportLightChanged() override { m_bActiveLightsDirty = true; }

    // A new point cloud with this one's data; with geometry it shares the unit.
    CVYRNode* InternalClone(bool withGeometry) override;
    // What the mesh part has and a point cloud never offers.
    using CVYRShape::FenceSelect;
    bool FenceSelect(std::vector<CVYRNode*>& /*selected*/, bool /*unused*/,
                     bool /*partial*/) override {
        return false;
    }
    bool IsPlane() override { return false; }
    bool GetPlane(D3DXPLANE* /*plane*/, int /*space*/) override { return false; }
    bool GetSilhouette(std::vector<D3DXVECTOR3>& /*out*/, const D3DXVECTOR4& /*light*/,
                       bool /*inWorld*/, bool /*visibleOnly*/) override {
        return false;
    }
    bool StopGenerateLightMap(bool /*stop*/) override { return true; }

    // ---- Scene-file records: points_records.cpp -----------------------------------------------
    // The cloud's own list is the end record alone; its entire data is the node's list, the
    // mesh's list and then its own.
    bool SaveLocalData(io::Writer& writer) override;
    // Skips every record up to the end record; the mesh records name the unit.
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // ---- Rendering: points_render.cpp ---------------------------------------------------------
    // The mesh's walk step, but nothing in the height-map shadow pass: points cast no such
    // shadow. Opaque clouds draw in pass 0; blended ones, and those whose unit is missing, are
    // queued for pass 1.
    bool InternalRender() override;
    // The mesh's draw set-up (lights, billboard, m_OriGeomMatrix, the mirror matrix and the
    // stencil marks) around RenderNormal; nothing in the shadow-texture pass: a cloud leaves no
    // mark in a shadow.
    bool RenderShape() override;
    bool RenderNormalShape() override { return RenderNormal(); }
    // The draw step: program by source (bump map, light map, else the vertex format), uniforms,
    // then the vertex count as GL points. False when the unit is not in the pool.
    bool RenderNormal();
    // Blended, or with the node's key alpha on.
    bool IsTransparentCloud() const { return m_bBlend || m_bKeyAlpha; }

private:
    // AdoptUnit but the box: ID, pool, the old unit released.
    bool RegisterUnit(GEOMETRY_UNIT unit);
};

}  // namespace vyr
