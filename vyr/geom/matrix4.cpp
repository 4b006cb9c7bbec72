/*
 * Fills, multiplies and transposes 4 x 4 matrices and maps whole point lists through them.
 * Products go to square_product; list transforms apply the header's single-element overloads
 * through function objects that point at this matrix.
 */
#include "vyr/geom/matrix4.h"

#include <algorithm>
#include <utility>

namespace geom {

M4& M4::operator=(const float* f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) m[i][j] = f[4 * i + j];
    }
    return *this;
}

M4& M4::set(R m00, R m01, R m02, R m03, R m10, R m11, R m12, R m13, R m20, R m21, R m22, R m23,
            R m30, R m31, R m32, R m33) {
    *this = M4(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
    return *this;
}

M4& M4::set_row(int i, const V3& v) {
    m[i][0] = v.x;
    m[i][1] = v.y;
    m[i][2] = v.z;
    return *this;
}

M4& M4::make_translation(const V3& v) {
    *this = ONE;
    // ONE supplies the 1 at (3, 3), which set_row leaves alone. With v = (5, 0, 0), the point (1,
    // 2, 3) maps to (6, 2, 3).
    return set_row(3, v);
}

void M4::mul(R r[4][4], const R a[4][4], const R b[4][4]) {
    square_product<4>(r, a, b);
}

M4& M4::operator*=(const M4& o) {
    // Copied first, so that squaring in place reads the old elements.
    const M4 a = *this;
    const M4 b = o;
    mul(m, a.m, b.m);
    return *this;
}

void M4::transform_point(Points& pts) const {
    std::transform(pts.begin(), pts.end(), pts.begin(), PointTransform3{this});
}

void M4::transform_vector(Points& vs) const {
    std::transform(vs.begin(), vs.end(), vs.begin(), VectorTransform3{this});
}

M4& M4::transpose() {
    for (int i = 0; i < 4; ++i) {
        // Starting at i + 1 swaps each pair once; a full range would swap every pair back.
        for (int j = i + 1; j < 4; ++j) std::swap(m[i][j], m[j][i]);
    }
    return *this;
}

}  // namespace geom
