#pragma once

#include "vyr/geom/matrix3.h"
#include "vyr/geom/matrix4.h"
#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace geom {

// The corners of [first, last): with extend false, lo and hi start at the first point, which
// must exist; with extend true the range is merged into the given lo and hi.
void compute_aabb(Points::const_iterator first, Points::const_iterator last, V3& lo, V3& hi,
                  bool extend);

// An axis-aligned box. The empty box has pmin at the largest point and pmax at the smallest; a box
// is null when pmin lies above pmax beyond the tolerance, and the first point combined into a null
// box becomes both corners.
template <class P>
class AABB {
public:
    AABB() = default;

    P& pmin() { return pmin_; }
    const P& pmin() const { return pmin_; }
    P& pmax() { return pmax_; }
    const P& pmax() const { return pmax_; }

    void init() {
        pmin_ = P::MAX;
        pmax_ = P::MIN;
    }
    // Lexicographic: a box from init and combine is either empty or ordered on every axis.
    bool is_null(R eps) const { return pmin_.compare(pmax_, eps) > 0; }
    void combine(const P& p) {
        if (is_null(g_epsilon)) {
            pmin_ = pmax_ = p;
        } else {
            pmin_.minimize(p);
            pmax_.maximize(p);
        }
    }

private:
    P pmin_ = P::MAX;
    P pmax_ = P::MIN;
};

class AABB3 : public AABB<V3> {
public:
    // Corner i takes x from pmax when bit 2 of i is set, y when bit 1 is, z when bit 0 is.
    void get_vertices(Points& out) const;
    // The box around the transformed corners; a null box stays as it is.
    AABB3& operator*=(const M4& m);
};

class AABB2 {
public:
    AABB2() = default;  // empty
    // Taken as they are, without reordering.
    AABB2(const V2& a, const V2& b) : pmin_(a), pmax_(b) {}
    explicit AABB2(const V2s& pts);
    // n points (xy[2k], xy[2k + 1]).
    AABB2(const int* xy, int n);

    V2& pmin() { return pmin_; }
    const V2& pmin() const { return pmin_; }
    V2& pmax() { return pmax_; }
    const V2& pmax() const { return pmax_; }

    void init() {
        pmin_ = V2::MAX;
        pmax_ = V2::MIN;
    }
    // Inverted beyond eps on either axis.
    bool is_null(R eps) const {
        return compare(pmin_.x, pmax_.x, eps) > 0 || compare(pmin_.y, pmax_.y, eps) > 0;
    }
    // Shrunk to a single point.
    bool is_empty() const { return pmin_ == pmax_; }
    bool is_infinite() const { return pmin_ == V2::MIN && pmax_ == V2::MAX; }

    void combine(const V2& p);
    void combine(const AABB2& b);
    // Disjoint boxes give a null box, and so does a null operand.
    void intersect(const AABB2& b);
    // The box around the transformed corners; a null box stays as it is.
    AABB2& operator*=(const M3& m);

    // Appends the four corners counter-clockwise from pmin.
    void get_boundary(V2s& out) const;
    // Inclusive and exact.
    bool contain(const V2& p) const {
        return pmin_.x <= p.x && p.x <= pmax_.x && pmin_.y <= p.y && p.y <= pmax_.y;
    }

private:
    V2 pmin_ = V2::MAX;
    V2 pmax_ = V2::MIN;
};

}  // namespace geom
