#pragma once

#include <cmath>

#include "vyr/math/matrix_types.h"
#include "vyr/math/quaternion_type.h"
#include "vyr/math/vector_types.h"

// Free functions on D3DXQUATERNION. Those that produce a quaternion write it through their first
// argument and return that pointer; the output may be an input.

namespace vyr {

// Lengths and products, single precision.
inline float D3DXQuaternionLengthSq(const D3DXQUATERNION* q) {
    return q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w;
}
inline float D3DXQuaternionLength(const D3DXQUATERNION* q) {
    return std::sqrt(D3DXQuaternionLengthSq(q));
}
inline float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// Algebra and conversions (quaternion_functions.cpp).
// All zeros for a length of exactly 0.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// (-x, -y, -z, w).
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The conjugate over the squared length; all zeros when that is exactly 0.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The Hamilton product q2 q1: the rotation q1, then q2.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                       const D3DXQUATERNION* q2);
// The axis need not be of unit length.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis,
                                           float angle);
// The rotation of the upper 3 x 3 of mat.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* mat);
// The rotation of D3DXMatrixRotationYawPitchRoll.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll);
// The axis is (x, y, z) over the length of q, of length sin(angle / 2) for a unit q, so callers
// that need a unit axis normalise it. A zero q gives the axis (1, 0, 0) and the angle 0.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle);

// Interpolation, exponential and logarithm (quaternion_interpolation.cpp).
// No flip toward the shorter arc: stored animations rely on the longer one for a negative dot.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t);
// q1 (1 - t) + q2 t, not normalised.
D3DXQUATERNION* D3DXQuaternionNLerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t);
// Slerp(Slerp(q1, c, t), Slerp(a, b, t), 2t(1 - t)).
D3DXQUATERNION* D3DXQuaternionSquad(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    const D3DXQUATERNION* c, float t);
// Slerp(Slerp(q1, q2, f + g), Slerp(q1, q3, f + g), g / (f + g)); f + g = 0 gives NaN.
D3DXQUATERNION* D3DXQuaternionBaryCentric(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                          const D3DXQUATERNION* q2, const D3DXQUATERNION* q3,
                                          float f, float g);
// The exponential of the pure quaternion (x, y, z, 0); w is ignored.
D3DXQUATERNION* D3DXQuaternionExp(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The logarithm of a unit quaternion. A squared length at most 0.99999 leaves out untouched and
// prints a line to standard output.
D3DXQUATERNION* D3DXQuaternionLn(D3DXQUATERNION* out, const D3DXQUATERNION* q);

}  // namespace vyr
