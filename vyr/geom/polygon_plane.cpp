#include <cassert>

#include "vyr/geom/line.h"
#include "vyr/geom/polygon.h"

namespace geom {
namespace {

// The share of the edge from p to q in area_2d_dbl: twice the signed area of the trapezoid between
// the edge and the x axis.
R edge_term(const V3& p, const V3& q) {
    return (p.y + q.y) * (q.x - p.x);
}

// The sum of area_2d_dbl over the points projected across axis i.
R projected_area(const Points& pts, int i, bool close) {
    R a = 0;
    for (size_t k = 1; k < pts.size(); ++k) {
        a += edge_term(pts[k - 1].proj(i, false), pts[k].proj(i, false));
    }
    if (close && pts.size() > 1) {
        a += edge_term(pts.back().proj(i, false), pts.front().proj(i, false));
    }
    return a;
}

}  // namespace

R area_2d_dbl(const Points& pts) {
    R a = 0;
    for (size_t k = 1; k < pts.size(); ++k) a += edge_term(pts[k - 1], pts[k]);
    return a;
}

bool is_ccw(const Points& pts, const V3& n) {
    assert(!pts.empty());
    const int i = n.max_abs_ci();
    return n[i] * projected_area(pts, i, false) < 0;
}

Plane compute_plane(const Points& pts, R eps) {
    const Plane none(V3::ZERO, 0);
    if (pts.empty()) return none;
    const V3& p0 = pts[0];
    auto it = pts.begin() + 1;
    while (it != pts.end() && it->eps_equal(p0, g_epsilon)) ++it;
    if (it == pts.end() || it + 1 == pts.end()) return none;
    const V3& p1 = *it;

    // The third point: the first that lies at least eps (squared) off the line p0 p1, else the
    // farthest, the earliest of equally far ones.
    Line3 line(p0, p1 - p0);
    line.normalize();
    ++it;
    const V3* best = &*it;
    R d = line.fast_dist_sqr(*it);
    R dmax = d;
    for (++it; it != pts.end() && d < eps; ++it) {
        d = line.fast_dist_sqr(*it);
        if (d > dmax) {
            dmax = d;
            best = &*it;
        }
    }
    const Plane plane(p0, p1, *best);

    // The first three points may turn against the polygon's winding (a concave corner).
    const int i = plane.normal().max_abs_ci();
    const R a = projected_area(pts, i, true);
    return a * plane.normal()[i] > 0 ? -plane : plane;
}

}  // namespace geom
