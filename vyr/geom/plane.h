#pragma once

#include "vyr/geom/vector3.h"

namespace geom {

// The points x with normal . x = d. The normal need not have unit length.
class Plane {
public:
    Plane(const V3& n, R d) : normal_(n), d_(d) {}
    Plane(const V3& p0, const V3& p1, const V3& p2) { make_3_point(p0, p1, p2); }

    const V3& normal() const { return normal_; }
    R d() const { return d_; }

    // Seen from the side the normal points to, p0, p1, p2 run counter-clockwise; the normal's
    // length is twice the triangle's area.
    Plane& make_3_point(const V3& p0, const V3& p1, const V3& p2) {
        normal_ = (p1 - p0).cross(p2 - p0);
        d_ = normal_.dot(p0);
        return *this;
    }
    // The same points, facing the other way.
    Plane operator-() const { return {-normal_, -d_}; }

private:
    V3 normal_ = V3::ZERO;
    R d_ = 0;
};

}  // namespace geom
