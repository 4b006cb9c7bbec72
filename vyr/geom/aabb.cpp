/*
 * Builds, merges, clips and transforms axis-aligned boxes. The constructors and transforms combine
 * points into a null box, whose first point becomes both corners. A transform therefore takes the
 * old corners out before it resets the box and combines the moved ones.
 */
#include "vyr/geom/aabb.h"

#include <cassert>

namespace geom {

void compute_aabb(Points::const_iterator first, Points::const_iterator last, V3& lo, V3& hi,
                  bool extend) {
    assert(extend || first != last);
    if (first == last) return;
    if (!extend) lo = hi = *first++;
    for (; first != last; ++first) {
        lo.minimize(*first);
        hi.maximize(*first);
    }
}

void AABB3::get_vertices(Points& out) const {
    for (int i = 0; i < 8; ++i) {
        out.emplace_back((i & 4) != 0 ? pmax().x : pmin().x, (i & 2) != 0 ? pmax().y : pmin().y,
                         (i & 1) != 0 ? pmax().z : pmin().z);
    }
}

AABB3& AABB3::operator*=(const M4& m) {
    if (is_null(g_epsilon)) return *this;
    Points corners;
    corners.reserve(8);
    get_vertices(corners);
    init();
    for (const V3& c : corners) combine(m.transform_point(c));
    return *this;
}

AABB2::AABB2(const V2s& pts) {
    for (const V2& p : pts) combine(p);
}

AABB2::AABB2(const int* xy, int n) {
    for (int k = 0; k < n; ++k) combine(V2(xy[2 * k], xy[2 * k + 1]));
}

void AABB2::combine(const V2& p) {
    if (is_null(g_epsilon)) {
        // An inverted box is replaced, not widened: x from 5 down to 3 widened by 10 would become
        // 5 to 10, although 10 is the one point added.
        pmin_ = pmax_ = p;
    } else {
        pmin_.minimize(p);
        pmax_.maximize(p);
    }
}

void AABB2::combine(const AABB2& b) {
    if (b.is_null(g_epsilon)) return;
    if (is_null(g_epsilon)) {
        *this = b;
        return;
    }
    pmin_.minimize(b.pmin_);
    pmax_.maximize(b.pmax_);
}

void AABB2::intersect(const AABB2& b) {
    if (is_null(g_epsilon)) return;
    if (b.is_null(g_epsilon)) {
        init();  // nothing is common with an empty box
        return;
    }
    // Ranges 0 to 2 and 3 to 5 give pmin 3 above pmax 2, which is_null then reports.
    pmin_.maximize(b.pmin_);
    pmax_.minimize(b.pmax_);
}

AABB2& AABB2::operator*=(const M3& m) {
    if (is_null(g_epsilon)) return *this;
    const V2 corners[] = {pmin_, V2(pmin_.x, pmax_.y), V2(pmax_.x, pmin_.y), pmax_};
    init();
    // The box encloses the turned shape without fitting it: a unit square turned by 45 degrees
    // gets sides of about 1.41, and turning that back gives 2, not 1.
    for (const V2& c : corners) combine(m.transform_point(c));
    return *this;
}

void AABB2::get_boundary(V2s& out) const {
    out.push_back(pmin_);
    out.emplace_back(pmax_.x, pmin_.y);
    out.push_back(pmax_);
    out.emplace_back(pmin_.x, pmax_.y);
}

}  // namespace geom
