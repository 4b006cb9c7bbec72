#pragma once

#include <cmath>
#include <vector>

#include "vyr/geom/scalar.h"

namespace geom {

// A 2D point or vector. The default constructor leaves the components unset.
struct V2 {
    R x, y;

    V2() = default;
    constexpr V2(R x_, R y_) : x(x_), y(y_) {}

    static const V2 ZERO;
    static const V2 MIN;
    static const V2 MAX;

    // Lexicographic with tolerance: x decides unless it lies within eps, then y.
    int compare(const V2& o, R eps = g_epsilon) const {
        const int cx = geom::compare(x, o.x, eps);
        return cx != 0 ? cx : geom::compare(y, o.y, eps);
    }
    constexpr bool operator==(const V2& o) const { return x == o.x && y == o.y; }

    V2& operator+=(const V2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    V2& operator-=(const V2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    V2& operator*=(R s) {
        x *= s;
        y *= s;
        return *this;
    }
    // One division, then two multiplications.
    V2& operator/=(R s) { return *this *= 1 / s; }
    V2 operator+(const V2& o) const { return V2(*this) += o; }
    V2 operator-(const V2& o) const { return V2(*this) -= o; }
    V2 operator*(R s) const { return V2(*this) *= s; }

    // Radians, in the range of atan2.
    R theta() const { return std::atan2(y, x); }
    R dot(const V2& o) const { return x * o.x + y * o.y; }
    // The z component of the 3D cross product.
    R kross(const V2& o) const { return x * o.y - y * o.x; }
    R len_sqr() const { return dot(*this); }
    R len() const { return std::sqrt(len_sqr()); }
    R dist(const V2& o) const { return (o - *this).len(); }
    // The length must not be 0.
    V2& normalize() { return *this /= len(); }

    V2& minimize(const V2& o) {
        if (o.x < x) x = o.x;
        if (o.y < y) y = o.y;
        return *this;
    }
    V2& maximize(const V2& o) {
        if (o.x > x) x = o.x;
        if (o.y > y) y = o.y;
        return *this;
    }

    // Turned 90 degrees counter-clockwise.
    V2 perp() const { return {-y, x}; }
    V2 perp_xy() const { return perp(); }
};

inline constexpr V2 V2::ZERO{0, 0};
inline constexpr V2 V2::MIN{R_MIN, R_MIN};
inline constexpr V2 V2::MAX{R_MAX, R_MAX};

using V2s = std::vector<V2>;

}  // namespace geom
