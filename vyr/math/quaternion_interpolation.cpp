#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vyr/math/quaternion_functions.h"

namespace vyr {
namespace {

// Below this sine of the angle between them the arc is too short (or a half turn too close) for
// the spherical weights, and the linear ones serve. A dot beyond +-1 from rounding is such a case.
constexpr float kSmallestSlerpSine = 0.001f;

// The squared lengths between which a quaternion counts as a unit one. Above the band the vector
// part is taken as it is; below it there is no logarithm.
constexpr float kUnitLengthSqAbove = 1.0001f;
constexpr float kUnitLengthSqBelow = 0.99999f;

}  // namespace

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
    const float cosA = D3DXQuaternionDot(q1, q2);
    const auto a =
        static_cast<float>(std::acos(static_cast<double>(std::clamp(cosA, -1.0f, 1.0f))));
    const auto sinA = static_cast<float>(std::sin(static_cast<double>(a)));
    float w1 = 1.0f - t;
    float w2 = t;
    if (sinA > kSmallestSlerpSine) {
        w1 = static_cast<float>(std::sin(static_cast<double>((1.0f - t) * a)) / sinA);
        w2 = static_cast<float>(std::sin(static_cast<double>(t * a)) / sinA);
    }
    *out = *q1 * w1 + *q2 * w2;
    return out;
}

D3DXQUATERNION* D3DXQuaternionNLerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
    *out = *q1 * (1.0f - t) + *q2 * t;
    return out;
}

D3DXQUATERNION* D3DXQuaternionSquad(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    const D3DXQUATERNION* c, float t) {
    D3DXQUATERNION outer;
    D3DXQUATERNION inner;
    D3DXQuaternionSlerp(&outer, q1, c, t);
    D3DXQuaternionSlerp(&inner, a, b, t);
    return D3DXQuaternionSlerp(out, &outer, &inner, 2.0f * t * (1.0f - t));
}

D3DXQUATERNION* D3DXQuaternionBaryCentric(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                          const D3DXQUATERNION* q2, const D3DXQUATERNION* q3,
                                          float f, float g) {
    D3DXQUATERNION toQ2;
    D3DXQUATERNION toQ3;
    D3DXQuaternionSlerp(&toQ2, q1, q2, f + g);
    D3DXQuaternionSlerp(&toQ3, q1, q3, f + g);
    return D3DXQuaternionSlerp(out, &toQ2, &toQ3, g / (f + g));
}

// The angle theta is stored as float; sine and quotients are taken in double.
D3DXQUATERNION* D3DXQuaternionExp(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float sq = q->x * q->x + q->y * q->y + q->z * q->z;
    const auto theta = static_cast<float>(std::sqrt(static_cast<double>(sq)));
    if (theta == 0.0f) {
        *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
        return out;
    }
    const double s = std::sin(static_cast<double>(theta));
    *out =
        D3DXQUATERNION(static_cast<float>(s * q->x / theta), static_cast<float>(s * q->y / theta),
                       static_cast<float>(s * q->z / theta),
                       static_cast<float>(std::cos(static_cast<double>(theta))));
    return out;
}

// A unit quaternion with a zero vector part is a whole number of full turns, whose logarithm is
// taken as 0 (the limit for w = 1) rather than the NaN of 0 / 0.
D3DXQUATERNION* D3DXQuaternionLn(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float n = D3DXQuaternionLengthSq(q);
    if (n > kUnitLengthSqAbove) {
        *out = D3DXQUATERNION(q->x, q->y, q->z, 0.0f);
    } else if (n > kUnitLengthSqBelow) {
        const float sq = q->x * q->x + q->y * q->y + q->z * q->z;
        const auto r = static_cast<float>(std::sqrt(static_cast<double>(sq)));
        if (r == 0.0f) {
            *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
            return out;
        }
        const double k = std::atan2(static_cast<double>(r), static_cast<double>(q->w)) / r;
        *out = D3DXQUATERNION(static_cast<float>(q->x * k), static_cast<float>(q->y * k),
                              static_cast<float>(q->z * k), 0.0f);
    } else {
        std::printf("The quaternion (%f, %f, %f, %f) has a norm <1. This should not happen.\n",
                    static_cast<double>(q->x), static_cast<double>(q->y), static_cast<double>(q->z),
                    static_cast<double>(q->w));
    }
    return out;
}

}  // namespace vyr
