#include <algorithm>
#include <cassert>

#include "vyr/geom/polygon.h"

namespace geom {

// Andrew's monotone chain: the lower chain left to right, then the upper chain back.
void compute_convex_hull_2d(Points pts, Points& hull) {
    assert(hull.empty());
    constexpr R kTurn = 1e-6;  // twice the area of a turn that still counts as straight
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        hull = pts;  // no area: the distinct points themselves
        return;
    }
    const auto turns_left = [&](const V3& q) {
        return is_ccw(hull[hull.size() - 2], hull[hull.size() - 1], q, kTurn);
    };
    hull.push_back(pts[0]);
    hull.push_back(pts[1]);
    for (size_t k = 2; k < pts.size(); ++k) {
        while (hull.size() > 1 && !turns_left(pts[k])) hull.pop_back();
        hull.push_back(pts[k]);
    }
    const size_t lower = hull.size();
    assert(hull.back() == pts.back());
    hull.push_back(pts[pts.size() - 2]);
    for (size_t k = pts.size() - 2; k-- > 0;) {
        while (hull.size() > lower && !turns_left(pts[k])) hull.pop_back();
        hull.push_back(pts[k]);
    }
    hull.pop_back();  // pts[0] again
}

}  // namespace geom
