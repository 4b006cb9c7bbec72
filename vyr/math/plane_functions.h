#pragma once

#include "vyr/math/matrix_types.h"
#include "vyr/math/plane_type.h"
#include "vyr/math/vector_types.h"

// Free functions on D3DXPLANE, in single precision (plane_functions.cpp).

namespace vyr {

// a*x + b*y + c*z + d: the signed distance of the point when the plane is normalised.
inline float D3DXPlaneDotCoord(const D3DXPLANE* plane, const D3DXVECTOR3* point) {
    return plane->a * point->x + plane->b * point->y + plane->c * point->z + plane->d;
}
// All four components divided by the length of (a, b, c); all zeros when it is exactly 0.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* plane);
// (a, b, c, d) x M. To move a plane with a point transform T, pass the inverse transpose of T.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* plane, const D3DXMATRIX* mat);
// The normal is taken as it is, not normalised.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point,
                                    const D3DXVECTOR3* normal);
// Normal = normalise((p2 - p1) x (p3 - p1)); collinear points give (0, 0, 0, 0).
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3);
// Where the line through p1 and p2 (not just the segment) meets the plane; null, with out
// untouched, when the line is parallel to it.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2);

}  // namespace vyr
