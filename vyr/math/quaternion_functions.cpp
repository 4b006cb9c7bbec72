#include "vyr/math/quaternion_functions.h"

#include <cmath>

#include "vyr/math/vector_functions.h"

namespace vyr {

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float length = D3DXQuaternionLength(q);
    if (length == 0.0f) {
        *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        *out = D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length);
    }
    return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float n = D3DXQuaternionLengthSq(q);
    if (n == 0.0f) {
        *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        *out = D3DXQUATERNION(-q->x / n, -q->y / n, -q->z / n, q->w / n);
    }
    return out;
}

// Formed in a temporary, so that an output aliasing an input still gets the product.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                       const D3DXQUATERNION* q2) {
    const D3DXQUATERNION product(q2->w * q1->x + q2->x * q1->w + q2->y * q1->z - q2->z * q1->y,
                                 q2->w * q1->y - q2->x * q1->z + q2->y * q1->w + q2->z * q1->x,
                                 q2->w * q1->z + q2->x * q1->y - q2->y * q1->x + q2->z * q1->w,
                                 q2->w * q1->w - q2->x * q1->x - q2->y * q1->y - q2->z * q1->z);
    *out = product;
    return out;
}

// The half angle in float, its sine and cosine and the products with the axis in double.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis,
                                           float angle) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    const double half = angle / 2.0f;
    const double s = std::sin(half);
    *out = D3DXQUATERNION(static_cast<float>(s * n.x), static_cast<float>(s * n.y),
                          static_cast<float>(s * n.z), static_cast<float>(std::cos(half)));
    return out;
}

// Near a half turn m00 + m11 + m22 approaches -1, and the trace form would divide rounding noise
// by a vanishing w; the largest-diagonal form is taken for every sum that is not above 0. Its
// square root then sees at least 1 and its divisor is at least 2.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    const float diagonal = m[0][0] + m[1][1] + m[2][2];
    if (diagonal > 0.0f) {
        const double r = std::sqrt(static_cast<double>(diagonal + 1.0f));
        *out = D3DXQUATERNION(static_cast<float>((m[1][2] - m[2][1]) / (2.0 * r)),
                              static_cast<float>((m[2][0] - m[0][2]) / (2.0 * r)),
                              static_cast<float>((m[0][1] - m[1][0]) / (2.0 * r)),
                              static_cast<float>(r / 2.0));
        return out;
    }
    int largest = 0;
    if (m[1][1] > m[largest][largest]) largest = 1;
    if (m[2][2] > m[largest][largest]) largest = 2;
    const auto twiceRoot = [](float v) {
        return static_cast<float>(2.0 * std::sqrt(static_cast<double>(v)));
    };
    if (largest == 0) {
        const float s = twiceRoot(1.0f + m[0][0] - m[1][1] - m[2][2]);
        *out = D3DXQUATERNION(s / 4.0f, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s,
                              (m[1][2] - m[2][1]) / s);
    } else if (largest == 1) {
        const float s = twiceRoot(1.0f + m[1][1] - m[0][0] - m[2][2]);
        *out = D3DXQUATERNION((m[0][1] + m[1][0]) / s, s / 4.0f, (m[1][2] + m[2][1]) / s,
                              (m[2][0] - m[0][2]) / s);
    } else {
        const float s = twiceRoot(1.0f + m[2][2] - m[0][0] - m[1][1]);
        *out = D3DXQUATERNION((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4.0f,
                              (m[0][1] - m[1][0]) / s);
    }
    return out;
}

// The half angles in float, everything after them in double.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
    const double hy = yaw / 2.0f;
    const double hp = pitch / 2.0f;
    const double hr = roll / 2.0f;
    const double sy = std::sin(hy);
    const double cy = std::cos(hy);
    const double sp = std::sin(hp);
    const double cp = std::cos(hp);
    const double sr = std::sin(hr);
    const double cr = std::cos(hr);
    *out = D3DXQUATERNION(static_cast<float>(sy * cp * sr + cy * sp * cr),
                          static_cast<float>(sy * cp * cr - cy * sp * sr),
                          static_cast<float>(cy * cp * sr - sy * sp * cr),
                          static_cast<float>(cy * cp * cr + sy * sp * sr));
    return out;
}

// A w beyond 1 in magnitude, which rounding can give, leaves the angle 0 rather than NaN.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle) {
    *angle = 0.0f;
    const float length = D3DXQuaternionLength(q);
    if (length == 0.0f) {
        *axis = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        return;
    }
    *axis = D3DXVECTOR3(q->x / length, q->y / length, q->z / length);
    if (std::fabs(q->w) <= 1.0f) {
        *angle = static_cast<float>(2.0 * std::acos(static_cast<double>(q->w)));
    }
}

}  // namespace vyr
