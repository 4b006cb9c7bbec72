#pragma once

#include <concepts>

#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace geom {

// origin + direction * t, over V2 or V3. The direction need not have unit length, but fast_proj
// and fast_dist_sqr assume that it has.
template <class P>
class Line {
public:
    Line(const P& origin, const P& direction) : origin_(origin), direction_(direction) {}

    const P& origin() const { return origin_; }
    const P& direction() const { return direction_; }
    P p(R t) const { return origin_ + direction_ * t; }

    Line& normalize() requires std::same_as<P, V3> {
        direction_.normalize();
        return *this;
    }
    // The parameter of the foot of the perpendicular from x.
    R fast_proj(const P& x) const requires std::same_as<P, V3> {
        return direction_.dot(x - origin_);
    }
    // The squared distance from x to the line, never negative.
    R fast_dist_sqr(const P& x) const requires std::same_as<P, V3> {
        return (x - p(fast_proj(x))).len_sqr();
    }

private:
    P origin_;
    P direction_;
};

using Line3 = Line<V3>;

}  // namespace geom
