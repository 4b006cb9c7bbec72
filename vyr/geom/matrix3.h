#pragma once

#include "vyr/geom/scalar.h"
#include "vyr/geom/square_matrix.h"
#include "vyr/geom/vector2.h"

namespace geom {

// A 3 x 3 matrix for 2D, row-major, used with row vectors: (x, y, 1) times M, translation in
// row 2. The default constructor leaves the elements unset.
struct M3 {
    R m[3][3];

    M3() = default;
    constexpr M3(R m00, R m01, R m02, R m10, R m11, R m12, R m20, R m21, R m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    static const M3 ZERO;
    static const M3 ONE;

    // r = a times b; r must be neither operand.
    static void mul(R r[3][3], const R a[3][3], const R b[3][3]);
    M3& operator*=(const M3& o);
    M3 operator*(const M3& o) const { return M3(*this) *= o; }

    V2 transform_point(const V2& p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
    }
    V2 transform_vector(const V2& v) const {
        return {v.x * m[0][0] + v.y * m[1][0], v.x * m[0][1] + v.y * m[1][1]};
    }
    // In place, element by element.
    void transform_point(V2s& pts) const;
    void transform_vector(V2s& vs) const;
};

inline constexpr M3 M3::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr M3 M3::ONE{1, 0, 0, 0, 1, 0, 0, 0, 1};

// The function objects that the in-place transforms hand to the standard algorithm.
using PointTransform2 = ElementTransform<M3, V2, &M3::transform_point>;
using VectorTransform2 = ElementTransform<M3, V2, &M3::transform_vector>;

}  // namespace geom
