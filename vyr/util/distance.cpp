#include "vyr/util/distance.h"

#include <algorithm>
#include <cmath>

#include "vyr/math/float_math.h"

namespace vyr {
namespace {

float Length(const D3DXVECTOR3& v) {
    return D3DXVec3Length(&v);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVec3Dot(&a, &b);
}

// The length of w's part across v (which is not zero). Taken from the difference vector, not as
// sqrt(|w|^2 - d^2 / |v|^2): that difference cancels, can fall below 0 and loses all precision
// near the line.
float AcrossLength(const D3DXVECTOR3& w, const D3DXVECTOR3& v, float d, float lengthSq) {
    return Length(w - v * (d / lengthSq));
}

float DistanceToFace(const D3DXVECTOR3& p, const BOUNDBOX& box, const int (&face)[4]) {
    const D3DXVECTOR3 q[4] = {box.m_Corner[face[0]], box.m_Corner[face[1]], box.m_Corner[face[2]],
                              box.m_Corner[face[3]]};
    return VYR_MinDistFromVtxToPlane(p, q);
}

}  // namespace

float VYR_MinDistFromVtxToEdge(D3DXVECTOR3 p, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    const D3DXVECTOR3 v = b - a;
    const D3DXVECTOR3 w = p - a;
    const float d = Dot(v, w);
    if (d <= 0) return Length(w);  // before a; also a segment of length 0
    const float lengthSq = Dot(v, v);
    if (d >= lengthSq) return Length(p - b);  // beyond b
    return AcrossLength(w, v, d, lengthSq);
}

float VYR_PointToLine(D3DXVECTOR3 p, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    const D3DXVECTOR3 v = b - a;
    const D3DXVECTOR3 w = p - a;
    const float lengthSq = Dot(v, v);
    if (lengthSq == 0) return Length(w);
    return AcrossLength(w, v, Dot(v, w), lengthSq);
}

float VYR_MinDistFromVtxToPlane(D3DXVECTOR3 p, const D3DXVECTOR3* q) {
    D3DXVECTOR3 u = q[0] - q[1];
    const float halfU = Length(u) / 2;
    D3DXVec3Normalize(&u, &u);
    D3DXVECTOR3 v = q[0] - q[3];
    const float halfV = Length(v) / 2;
    D3DXVec3Normalize(&v, &v);
    // Normalised, so that a face sheared out of square still gives the distance to its plane.
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &u, &v);
    D3DXVec3Normalize(&n, &n);
    const D3DXVECTOR3 centre = (q[0] + q[2]) / 2.0f;

    // The point in the rectangle's frame: u, v in its plane, n across it, origin at its centre.
    const D3DXVECTOR3 local(Dot(p - centre, u), Dot(p - centre, v), Dot(p - centre, n));
    if (-halfU < local.x && local.x < halfU && -halfV < local.y && local.y < halfV) {
        return std::fabs(local.z);
    }
    float nearest = VYR_MinDistFromVtxToEdge(p, q[0], q[1]);
    for (int i = 1; i < 4; ++i) {
        nearest = std::min(nearest, VYR_MinDistFromVtxToEdge(p, q[i], q[(i + 1) % 4]));
    }
    return nearest;
}

float VYR_MinDistFromVtxToBound(D3DXVECTOR3 p, const BOUNDBOX& box) {
    constexpr float kFlat = 0.01f;
    const D3DXVECTOR3* c = box.m_Corner;
    if (Length(c[3] - c[0]) < kFlat) return DistanceToFace(p, box, kBoxFaces[0]);
    if (Length(c[1] - c[0]) < kFlat) return DistanceToFace(p, box, kBoxFaces[3]);
    if (Length(c[4] - c[0]) < kFlat) return DistanceToFace(p, box, kBoxFaces[1]);
    float nearest = DistanceToFace(p, box, kBoxFaces[0]);
    for (int i = 1; i < 6; ++i) nearest = std::min(nearest, DistanceToFace(p, box, kBoxFaces[i]));
    return nearest;
}

}  // namespace vyr
