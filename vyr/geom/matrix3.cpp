#include "vyr/geom/matrix3.h"

#include <algorithm>

namespace geom {

void M3::mul(R r[3][3], const R a[3][3], const R b[3][3]) {
    square_product<3>(r, a, b);
}

M3& M3::operator*=(const M3& o) {
    // Copied first, so that squaring in place reads the old elements.
    const M3 a = *this;
    const M3 b = o;
    mul(m, a.m, b.m);
    return *this;
}

void M3::transform_point(V2s& pts) const {
    std::transform(pts.begin(), pts.end(), pts.begin(), PointTransform2{this});
}

void M3::transform_vector(V2s& vs) const {
    std::transform(vs.begin(), vs.end(), vs.begin(), VectorTransform2{this});
}

}  // namespace geom
