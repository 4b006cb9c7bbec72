#pragma once

#include "vyr/math/vector_types.h"

namespace vyr {

// A rotation: (x, y, z) the vector part, w the scalar part. Unset by default.
struct D3DXQUATERNION {
    D3DXQUATERNION() = default;
    constexpr D3DXQUATERNION(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    constexpr D3DXQUATERNION operator+(const D3DXQUATERNION& q) const {
        return {x + q.x, y + q.y, z + q.z, w + q.w};
    }
    constexpr D3DXQUATERNION operator*(float f) const { return {x * f, y * f, z * f, w * f}; }

    float x, y, z, w;
};

static_assert(sizeof(D3DXQUATERNION) == 16 && kIsRawRecord<D3DXQUATERNION>);

}  // namespace vyr
