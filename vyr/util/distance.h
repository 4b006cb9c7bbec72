#pragma once

#include "vyr/util/bound_box.h"

namespace vyr {

// Distances from a point, never negative.

// To the segment from a to b; a segment of length 0 is the point a.
float VYR_MinDistFromVtxToEdge(D3DXVECTOR3 p, D3DXVECTOR3 a, D3DXVECTOR3 b);

// To the line through a and b; the point a when they coincide.
float VYR_PointToLine(D3DXVECTOR3 p, D3DXVECTOR3 a, D3DXVECTOR3 b);

// To the rectangle with the four corners q, in order around it.
float VYR_MinDistFromVtxToPlane(D3DXVECTOR3 p, const D3DXVECTOR3* q);

// To the box's surface, also from inside. A box thinner than 0.01 along one edge is a rectangle.
float VYR_MinDistFromVtxToBound(D3DXVECTOR3 p, const BOUNDBOX& box);

}  // namespace vyr
