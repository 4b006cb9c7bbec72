#pragma once

#include <type_traits>

// Float vectors of the engine. Row vectors: a point p is transformed as p x M. The default
// constructors leave the members unset; the layouts are stored raw in scene files.

namespace vyr {

struct _D3DVECTOR {
    float x, y, z;
};

struct D3DXVECTOR2 {
    D3DXVECTOR2() = default;
    constexpr D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}

    float x, y;
};

struct D3DXVECTOR3 : public _D3DVECTOR {
    D3DXVECTOR3() = default;
    constexpr D3DXVECTOR3(float fx, float fy, float fz) : _D3DVECTOR{fx, fy, fz} {}
    constexpr D3DXVECTOR3(const _D3DVECTOR& v) : _D3DVECTOR(v) {}  // NOLINT: implicit by design

    constexpr D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr D3DXVECTOR3& operator-=(const D3DXVECTOR3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const {
        return {x + v.x, y + v.y, z + v.z};
    }
    constexpr D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const {
        return {x - v.x, y - v.y, z - v.z};
    }
    constexpr D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    constexpr D3DXVECTOR3 operator*(float f) const { return {x * f, y * f, z * f}; }
    // One division, three products: f = 0 gives infinities or NaN.
    constexpr D3DXVECTOR3 operator/(float f) const {
        const float r = 1.0f / f;
        return {x * r, y * r, z * r};
    }
    // Float comparison: +0 equals -0, NaN equals nothing.
    constexpr bool operator==(const D3DXVECTOR3& v) const {
        return x == v.x && y == v.y && z == v.z;
    }
};

constexpr D3DXVECTOR3 operator*(float f, const D3DXVECTOR3& v) {
    return {v.x * f, v.y * f, v.z * f};
}

struct D3DXVECTOR4 {
    D3DXVECTOR4() = default;
    constexpr D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    constexpr D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const {
        return {x + v.x, y + v.y, z + v.z, w + v.w};
    }
    constexpr D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const {
        return {x - v.x, y - v.y, z - v.z, w - v.w};
    }
    constexpr D3DXVECTOR4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    constexpr bool operator==(const D3DXVECTOR4& v) const {
        return x == v.x && y == v.y && z == v.z && w == v.w;
    }
    constexpr bool operator!=(const D3DXVECTOR4& v) const {
        return x != v.x || y != v.y || z != v.z || w != v.w;
    }

    float x, y, z, w;
};

constexpr D3DXVECTOR4 operator*(float f, const D3DXVECTOR4& v) {
    return {v.x * f, v.y * f, v.z * f, v.w * f};
}

// Scene files hold these raw: float32 members in order, no gaps.
template <class T>
inline constexpr bool kIsRawRecord = std::is_standard_layout_v<T>&& std::is_trivially_copyable_v<T>;

static_assert(sizeof(_D3DVECTOR) == 12 && kIsRawRecord<_D3DVECTOR>);
static_assert(sizeof(D3DXVECTOR2) == 8 && kIsRawRecord<D3DXVECTOR2>);
static_assert(sizeof(D3DXVECTOR3) == 12 && kIsRawRecord<D3DXVECTOR3>);
static_assert(sizeof(D3DXVECTOR4) == 16 && kIsRawRecord<D3DXVECTOR4>);

}  // namespace vyr
