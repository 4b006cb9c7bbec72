#pragma once

#include "vyr/geom/scalar.h"
#include "vyr/geom/square_matrix.h"
#include "vyr/geom/vector3.h"

namespace geom {

// A 4 x 4 matrix, row-major, used with row vectors: (x, y, z, 1) times M, affine translation in
// row 3. Column 3 is never read by the transforms: there is no division by w. The default
// constructor leaves the elements unset.
struct M4 {
    R m[4][4];

    M4() = default;
    constexpr M4(R m00, R m01, R m02, R m03, R m10, R m11, R m12, R m13, R m20, R m21, R m22, R m23,
                 R m30, R m31, R m32, R m33)
        : m{{m00, m01, m02, m03},
            {m10, m11, m12, m13},
            {m20, m21, m22, m23},
            {m30, m31, m32, m33}} {}
    // 16 floats in row-major order, widened.
    explicit M4(const float* f) { *this = f; }
    M4& operator=(const float* f);

    static const M4 ZERO;
    static const M4 ONE;

    M4& set(R m00, R m01, R m02, R m03, R m10, R m11, R m12, R m13, R m20, R m21, R m22, R m23,
            R m30, R m31, R m32, R m33);
    // Elements (i, 0) to (i, 2); (i, 3) is kept.
    M4& set_row(int i, const V3& v);
    M4& make_translation(const V3& v);

    // r = a times b; r must be neither operand.
    static void mul(R r[4][4], const R a[4][4], const R b[4][4]);
    M4& operator*=(const M4& o);
    M4 operator*(const M4& o) const { return M4(*this) *= o; }

    V3 transform_point(const V3& p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    }
    V3 transform_vector(const V3& v) const {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
    // In place, element by element.
    void transform_point(Points& pts) const;
    void transform_vector(Points& vs) const;

    M4& transpose();
};

inline constexpr M4 M4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr M4 M4::ONE{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The function objects that the in-place transforms hand to the standard algorithm.
using PointTransform3 = ElementTransform<M4, V3, &M4::transform_point>;
using VectorTransform3 = ElementTransform<M4, V3, &M4::transform_vector>;

}  // namespace geom
