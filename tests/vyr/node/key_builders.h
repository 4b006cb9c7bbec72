#pragma once

#include <cstdint>

#include "vyr/math/vector_types.h"
#include "vyr/node/key_frame.h"

namespace test {

// Keys that carry one kind of pose each; times in ms, angles in degrees.
inline vyr::CKeyFrame Key(int32_t time) {
    vyr::CKeyFrame key;
    key.m_Time = time;
    return key;
}

inline vyr::CKeyFrame Moving(int32_t time, vyr::D3DXVECTOR3 to) {
    vyr::CKeyFrame key = Key(time);
    key.m_bTranslate = true;
    key.m_Translation = to;
    return key;
}

inline vyr::CKeyFrame Turning(int32_t time, vyr::D3DXVECTOR3 axis, float degrees) {
    vyr::CKeyFrame key = Key(time);
    key.m_bRotate = true;
    key.m_RotAxis = axis;
    key.m_RotAngle = degrees;
    return key;
}

}  // namespace test
