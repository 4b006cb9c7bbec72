/*
 * Compares, projects and scales 3D vectors by component, with max_abs_ci choosing the axis that
 * scale_of divides by.
 */
#include "vyr/geom/vector3.h"

#include <cmath>
#include <utility>

namespace geom {

int V3::compare(const V3& o, R eps) const {
    const int c[] = {geom::compare(x, o.x, eps), geom::compare(y, o.y, eps),
                     geom::compare(z, o.z, eps)};
    return compare_star(3, c);
}

int V3::max_abs_ci() const {
    const R ax = std::fabs(x);
    const R ay = std::fabs(y);
    const R az = std::fabs(z);
    if (ax > ay) return ax > az ? 0 : 2;
    return az > ay ? 2 : 1;
}

V3 V3::proj(int i, bool swap) const {
    // The cyclic order keeps the handedness: across axis 1 the result is (z, x), not (x, z).
    const R a = at((i + 1) % 3);
    const R b = at((i + 2) % 3);
    return swap ? V3(b, a, 0) : V3(a, b, 0);
}

R V3::scale_of(const V3& v, R eps) const {
    const int i = v.max_abs_ci();
    // The largest component is 0 only when v is zero, so this one test guards the division.
    if (v[i] == 0) return 0;
    const R s = at(i) / v[i];
    for (const int j : {(i + 1) % 3, (i + 2) % 3}) {
        if (sign(at(j) - v[j] * s, eps) != 0) return 0;
    }
    return s;
}

void swap_yz(Points::iterator first, Points::iterator last) {
    for (; first != last; ++first) std::swap(first->y, first->z);
}

}  // namespace geom
