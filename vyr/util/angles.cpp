#include "vyr/util/angles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vyr/math/float_math.h"

namespace vyr {
namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;

// Rounding can push a cosine or sine a little beyond 1.
float Clamped(float x) {
    return std::clamp(x, -1.0f, 1.0f);
}

}  // namespace

bool VYR_GetYawPitchRollFromMatrix(const D3DXMATRIX& m, float& yaw, float& pitch, float& roll) {
    D3DXVECTOR3 scale;
    D3DXVECTOR3 translation;
    D3DXQUATERNION rotation(0, 0, 0, 1);  // kept when m has a zero scale
    D3DXMatrixDecompose(&scale, &rotation, &translation, &m);
    D3DXMATRIX r;
    D3DXMatrixRotationQuaternion(&r, &rotation);

    // Elements (0, 1) and (1, 1) are cos(pitch) sin(roll) and cos(pitch) cos(roll). Near
    // +-pi/2 the rounding of the rotation part can leave sin(pitch) a little short of 1 while
    // yaw and roll are lost in noise; below this cosine the turn is taken as gimbal lock.
    constexpr float kLockedCosine = 1e-4f;
    constexpr auto kHalfPi = std::numbers::pi_v<float> / 2;
    const float cosPitchSq = r._12 * r._12 + r._22 * r._22;
    pitch = std::asin(Clamped(-r._32));
    if (cosPitchSq >= kLockedCosine * kLockedCosine && -kHalfPi < pitch && pitch < kHalfPi) {
        roll = std::atan2(r._12, r._22);
        yaw = std::atan2(r._31, r._33);
        return true;
    }
    // Yaw and roll turn about the same axis: roll is 0 and yaw takes the whole turn.
    pitch = -r._32 < 0 ? -kHalfPi : kHalfPi;
    roll = 0;
    yaw = pitch < 0 ? std::atan2(-r._21, r._11) : std::atan2(r._21, r._11);
    return false;
}

float VYR_Longitude(const D3DXVECTOR3& v) {
    const float l = std::sqrt(v.x * v.x + v.z * v.z);
    if (l == 0) return 0;
    const float a = std::acos(Clamped(v.x / l)) * kDegreesPerRadian;
    if (v.z <= 0) return a;
    // A tiny angle below 360 rounds to 360 itself, which is 0 again.
    const float longitude = 360 - a;
    return longitude < 360 ? longitude : 0;
}

float VYR_Latitude(const D3DXVECTOR3& v) {
    const float length = D3DXVec3Length(&v);
    if (length == 0) return 0;
    const float a =
        std::acos(Clamped(std::sqrt(v.x * v.x + v.z * v.z) / length)) * kDegreesPerRadian;
    return v.y < 0 ? -a : a;
}

D3DXVECTOR3 VYR_SetLatitude(const D3DXVECTOR3& v, float latitude) {
    return {v.x, D3DXVec3Length(&v) * std::sin(latitude * kRadiansPerDegree), v.z};
}

}  // namespace vyr
