#include "vyr/geom/intersection.h"
#include "vyr/geom/polygon.h"

namespace geom {

bool has_crossing_2d(Points::const_iterator first, Points::const_iterator last) {
    constexpr R kParallel = 1e-6;  // squared sine below which segments count as parallel
    if (first == last) return false;
    for (auto a = first; a + 1 != last; ++a) {
        const V3& a0 = *a;
        const V3& a1 = *(a + 1);
        if (a0 == a1) continue;
        // The first segment of non-zero length after A shares a1 with it, even across repeats
        // of a1.
        bool neighbour = true;
        for (auto b = a + 1; b + 1 != last; ++b) {
            const V3& b0 = *b;
            const V3& b1 = *(b + 1);
            if (b0 == b1) continue;
            V3 x[2];
            const Intersection r = compute_intersection_2d(a0, a1 - a0, b0, b1 - b0, kParallel, x);
            if (r == INTR_OVERLAP) return true;
            // A segment ending at a0 closes the polyline onto A's start and touches it there.
            if (r == INTR_POINT && !neighbour && !(b1 == a0)) return true;
            neighbour = false;
        }
    }
    return false;
}

bool has_crossing_2d(const Points& pts, bool closed) {
    if (!closed || pts.empty()) return has_crossing_2d(pts.begin(), pts.end());
    Points ring = pts;
    ring.push_back(pts.front());
    return has_crossing_2d(ring.begin(), ring.end());
}

}  // namespace geom
