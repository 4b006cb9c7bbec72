#pragma once

#include <cmath>
#include <vector>

#include "vyr/geom/scalar.h"

namespace geom {

// A 3D point or vector. The default constructor leaves the components unset.
struct V3 {
    R x, y, z;

    V3() = default;
    constexpr V3(R x_, R y_, R z_) : x(x_), y(y_), z(z_) {}

    static const V3 ZERO;
    static const V3 MIN;
    static const V3 MAX;
    static const V3 STD_U;
    static const V3 STD_V;
    static const V3 STD_W;

    // Lexicographic with tolerance over x, then y, then z.
    int compare(const V3& o, R eps = g_epsilon) const;
    constexpr bool operator==(const V3& o) const { return x == o.x && y == o.y && z == o.z; }
    // Exact lexicographic order, for sorting points.
    constexpr bool operator<(const V3& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        return z < o.z;
    }

    // i is 0, 1 or 2.
    constexpr const R& at(int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr const R& operator[](int i) const { return at(i); }

    V3& operator+=(const V3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    V3& operator-=(const V3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    V3& operator*=(R s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Three divisions, unlike V2.
    V3& operator/=(R s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    V3 operator+(const V3& o) const { return V3(*this) += o; }
    V3 operator-(const V3& o) const { return V3(*this) -= o; }
    V3 operator*(R s) const { return V3(*this) *= s; }
    V3 operator-() const { return *this * -1; }

    R dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
    V3 cross(const V3& o) const {
        return {y * o.z - o.y * z, z * o.x - o.z * x, x * o.y - o.x * y};
    }
    R len_sqr() const { return dot(*this); }
    R len() const { return std::sqrt(len_sqr()); }
    // The length must not be 0.
    V3& normalize() { return *this /= len(); }
    V3 unit() const { return V3(*this).normalize(); }

    // Every component difference within eps: a cube of half-width eps, not a distance.
    bool eps_equal(const V3& o, R eps = g_epsilon) const {
        return sign(x - o.x, eps) == 0 && sign(y - o.y, eps) == 0 && sign(z - o.z, eps) == 0;
    }
    // Ties go to y, and from x to z.
    int max_abs_ci() const;
    // Onto the coordinate plane across axis i, keeping the frame's handedness.
    V3 proj(int i, bool swap) const;
    // The xy part turned 90 degrees counter-clockwise, z dropped.
    V3 perp_xy() const { return {-y, x, 0}; }

    V3& minimize(const V3& o) {
        if (o.x < x) x = o.x;
        if (o.y < y) y = o.y;
        if (o.z < z) z = o.z;
        return *this;
    }
    V3& maximize(const V3& o) {
        if (o.x > x) x = o.x;
        if (o.y > y) y = o.y;
        if (o.z > z) z = o.z;
        return *this;
    }

    // s with *this = s * v, or 0 when there is none or v is zero.
    R scale_of(const V3& v, R eps) const;
    bool is_pos_scaled(const V3& v) const { return scale_of(v, g_epsilon) > 0; }
};

inline constexpr V3 V3::ZERO{0, 0, 0};
inline constexpr V3 V3::MIN{R_MIN, R_MIN, R_MIN};
inline constexpr V3 V3::MAX{R_MAX, R_MAX, R_MAX};
inline constexpr V3 V3::STD_U{1, 0, 0};
inline constexpr V3 V3::STD_V{0, 1, 0};
inline constexpr V3 V3::STD_W{0, 0, 1};

// A polygon or polyline; the 2D algorithms read only x and y.
using Points = std::vector<V3>;

// The 2D cross product of the xy parts.
inline R kross(const V3& a, const V3& b) {
    return a.x * b.y - a.y * b.x;
}

void swap_yz(Points::iterator first, Points::iterator last);

}  // namespace geom
