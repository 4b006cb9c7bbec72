#pragma once

#include <vector>

#include "vyr/math/matrix_types.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// A planar polygon: its corners in order, the first repeated at the end, so n corners take n + 1
// points.
using Polygon = std::vector<D3DXVECTOR3>;

// (p1 - p0) x (p2 - p0), not normalised.
D3DXVECTOR3 VYR_CaculateNormal(D3DXVECTOR3 p0, D3DXVECTOR3 p1, D3DXVECTOR3 p2);

// The rotation that turns world directions into the frame of three points: x along p0 -> p1,
// y in their plane toward p2, z their normal. No translation: points are not taken relative to
// p0. Points on one line have no frame; the matrix is singular then.
D3DXMATRIX VYR_GetCoordSysFrom3Vertice(D3DXVECTOR3 p0, D3DXVECTOR3 p1, D3DXVECTOR3 p2);

// Twice the signed area of the triangle p, a, b: positive when they run counter-clockwise.
double left_right(D3DXVECTOR2 a, D3DXVECTOR2 b, D3DXVECTOR2 p);

// True when the points span a plane: not all of them lie on one line.
bool VYR_ValidatePolygon(const Polygon& pts);

// The unit normal around which the polygon runs counter-clockwise; false for a degenerate one.
bool VYR_ComputePolygonNormal(D3DXVECTOR3& normal, const Polygon& pts);

// Appends the coordinates of every point in the polygon's plane, in the frame of its first corner,
// the next distinct one and the first one off their line. False for a degenerate polygon.
bool VYR_Convert3Dto2D(const Polygon& pts, std::vector<D3DXVECTOR2>& out);

// The sum of the distances between consecutive points: the perimeter of a closed polygon.
float VYR_CalcCircumference(const Polygon& pts);

// The area in the polygon's own plane; 0 for a degenerate polygon.
float VYR_CalcArea(const Polygon& pts);

}  // namespace vyr
