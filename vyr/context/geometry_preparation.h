#pragma once

#include "vyr/context/enums.h"
#include "vyr/context/geometry_unit.h"

// Preparing a mesh for the pool: checking it, welding its positions into the shadow data, face
// normals and the planarity test. No GL work; any thread, one unit at a time.
namespace vyr {

// Whether the unit's counts agree with its arrays and every index lies below VtxCount: the
// arrays hold VtxCount x Stride and IdxCount x IdxSize bytes, Stride is at least a position, the
// index format is 16- or 32-bit, and shadow data (bShadowReady), in either form, fits its arrays
// with every triangle's corners below ShadowVtxCount (IsShadowDataSound).
bool IsGeometryUnitSound(const GEOMETRY_UNIT& unit);

// Builds the shadow data of a unit that has indices: one triangle per three indices (two
// trailing indices are ignored), welded, then the plane. The unit keeps the weld's map
// (geometry_unit.h): the triangles, positions and normals are derived from it when asked. Ok,
// OutOfMemory or Failed (an index beyond the vertices) with bShadowReady 0.
HVYRRET PrepareShadowData(GEOMETRY_UNIT& unit);

// The weld: from ShadowVertices holding VtxCount positions (w = 1) and Triangles holding the
// unwelded indices of IdxCount / 3 triangles, makes the N distinct positions (equal when x, y, z
// and w compare equal; -0 equals 0, and NaNs weld only with the same bits), ordered by the
// vertex index at which each was first met going through the triangles' corners in order;
// vertices no triangle uses drop out. ShadowVertices becomes the N positions with w = 1 and the
// same N with w = 0, and the triangles index them and get their normals: the unit holds the
// arrays themselves. One pass over the corners and one over the vertices, without sorting.
// OutOfMemory (bShadowReady 0, triangles unwelded) or Failed for an index beyond the positions.
HVYRRET ProcessGeomForShadowVolume(GEOMETRY_UNIT& unit);

// Each stored triangle's normal: FaceNormal of its welded positions. Nothing to do for a unit
// that holds the weld's map.
void BuildNormals(GEOMETRY_UNIT& unit);

// bPlanar and Plane from the shadow triangles: the plane of the first triangle with a normal is
// Plane, and the unit is planar when every later triangle with a normal has the same normalised
// plane within 0.01 in each coefficient (facing the other way differs). A unit without such a
// triangle stays planar with its old Plane.
void CalculatePlane(GEOMETRY_UNIT& unit);

// The edge table (nothing draws with it yet): for each triangle t with welded corners
// (i0, i1, i2) the edges (i0, i1), (i1, i2), (i2, i0) in order; an edge met the other way round
// gives the first edge it matches its second face, any other becomes a new edge of face t.
// EdgeCount and Edges take the result. Linear in the triangles. False when memory ran out.
bool SearchEdges(GEOMETRY_UNIT& unit);

}  // namespace vyr
