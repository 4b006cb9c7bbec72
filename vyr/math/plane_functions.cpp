/*
 * Builds planes from a point and normal or from three points, rescales and transforms them, and
 * intersects them with lines. D3DXPlaneFromPoints derives a unit normal and hands it to
 * D3DXPlaneFromPointNormal, which chooses d so that the point satisfies the plane equation.
 */
#include "vyr/math/plane_functions.h"

#include <cmath>

#include "vyr/math/vector_functions.h"

namespace vyr {

// The length of the normal is taken in double and rounded; the divisions are in float.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* plane) {
    const float sq = plane->a * plane->a + plane->b * plane->b + plane->c * plane->c;
    const auto length = static_cast<float>(std::sqrt(static_cast<double>(sq)));
    // Dividing d along with the normal keeps the same plane: (0, 3, 4, 10) has length 5 and
    // becomes (0, 0.6, 0.8, 2).
    if (length == 0.0f) {
        *out = D3DXPLANE(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        *out =
            D3DXPLANE(plane->a / length, plane->b / length, plane->c / length, plane->d / length);
    }
    return out;
}

D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* plane, const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    const float a = plane->a;
    const float b = plane->b;
    const float c = plane->c;
    const float d = plane->d;
    *out = D3DXPLANE(m[0][0] * a + m[1][0] * b + m[2][0] * c + m[3][0] * d,
                     m[0][1] * a + m[1][1] * b + m[2][1] * c + m[3][1] * d,
                     m[0][2] * a + m[1][2] * b + m[2][2] * c + m[3][2] * d,
                     m[0][3] * a + m[1][3] * b + m[2][3] * c + m[3][3] * d);
    return out;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point,
                                    const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
    // The order of the points sets the facing: swapping p2 and p3 negates the normal.
    const D3DXVECTOR3 edge1 = *p2 - *p1;
    const D3DXVECTOR3 edge2 = *p3 - *p1;
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &edge1, &edge2);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, p1, &normal);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2) {
    const D3DXVECTOR3 normal(plane->a, plane->b, plane->c);
    const D3DXVECTOR3 dir = *p2 - *p1;
    const float along = D3DXVec3Dot(&normal, &dir);
    // The test is exact, so a nearly parallel line passes it and can give a very large u.
    if (along == 0.0f) return nullptr;
    // u is the negated line parameter, hence the subtraction below. For the plane (0, 0, 1, -2)
    // and a line from the origin to (0, 0, 4), along is 4, u is -0.5 and the result is (0, 0, 2).
    const float u = (plane->d + D3DXVec3Dot(&normal, p1)) / along;
    *out = *p1 - dir * u;
    return out;
}

}  // namespace vyr
