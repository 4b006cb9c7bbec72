#include <cassert>

#include "vyr/geom/polygon.h"

namespace geom {

bool point_in_polygon(const V3& p, const Points& g) {
    assert(g.size() >= 3);
    bool inside = false;
    // An edge from g[j] to g[i] counts when p.y lies in its y range, lower end included, and it
    // crosses the horizontal through p strictly to the right of p.
    for (size_t i = 0, j = g.size() - 1; i < g.size(); j = i++) {
        const R cross_y = (p.y - g[i].y) * (g[j].x - g[i].x);
        const R cross_x = (p.x - g[i].x) * (g[j].y - g[i].y);
        if (p.y < g[j].y) {
            if (g[i].y <= p.y && cross_y > cross_x) inside = !inside;
        } else if (p.y < g[i].y && cross_y < cross_x) {
            inside = !inside;
        }
    }
    return inside;
}

bool point_in_convex_polygon(const V3& p, const Points& cpgon, const V3& n) {
    assert(cpgon.size() >= 3);
    for (size_t i = 0, j = cpgon.size() - 1; i < cpgon.size(); j = i++) {
        const V3 c = (cpgon[i] - cpgon[j]).cross(p - cpgon[j]);
        if (sign(c.dot(n), g_epsilon) < 0) return false;
    }
    return true;
}

}  // namespace geom
