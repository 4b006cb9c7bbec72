/*
 * Turns bulge segments into points along a circle. bulge handles the straight case itself;
 * otherwise get_arc_spec derives center, radius, angles and direction, and arc walks between the
 * angles. Points are appended to the caller's list, so consecutive segments share their joint.
 */
#include "vyr/geom/arc.h"

#include <cassert>
#include <cmath>

namespace geom {
namespace {

void append_unless_last(const V2& p, V2s& out) {
    if (out.empty() || out.back().compare(p, g_epsilon) != 0) out.push_back(p);
}

}  // namespace

void get_arc_spec(const V2& p0, const V2& p1, R b, V2& center, R& radius, R& a0, R& a1, bool& ccw) {
    const R c = p0.dist(p1);
    const R s = b * 0.5 * c;             // the signed height of the arc over the chord
    // A chord of 2 with b = 0.5 gives s = 0.5 and r = 1.25, so the center lies 0.75 from mid; a
    // negative b flips both signs and so the side.
    const R r = s * 0.5 + c * 0.25 / b;  // the signed radius
    const V2 mid = (p0 + p1) * 0.5;
    const V2 n = (p1 - p0).perp().normalize();
    center = mid + n * (r - s);
    const V2 e0 = p0 - center;
    const V2 e1 = p1 - center;
    const R k = e0.kross(e1);
    // At a half circle the center lies on the chord and k is 0, so the sign of b decides.
    ccw = k != 0 ? k > 0 : b > 0;
    if (std::fabs(b) > 1) ccw = !ccw;  // more than half a circle
    radius = std::fabs(r);
    a0 = e0.theta();
    a1 = e1.theta();
}

void arc(const V2& center, R radius, R a0, R a1, bool ccw, V2s& out) {
    const auto at = [&](R a) { return center + V2(std::cos(a) * radius, std::sin(a) * radius); };
    const R step = ccw ? ARC_STEP : -ARC_STEP;
    // Counter-clockwise from 3 to -3, the end becomes about 3.28; without the added turn the loop
    // would not run at all.
    if (ccw && a0 > a1) a1 += FULL_TURN;
    if (!ccw && a1 > a0) a1 -= FULL_TURN;
    bool first = true;
    for (R a = a0; ccw ? a <= a1 : a >= a1;) {
        if (first) {
            append_unless_last(at(a), out);
            first = false;
        } else {
            out.push_back(at(a));
        }
        const R next = a + step;
        if (next == a) break;  // angles so large that the step no longer moves them
        a = next;
    }
    append_unless_last(at(a1), out);
}

void bulge(const V2& p0, const V2& p1, R b, V2s& out) {
    assert(b == 0 || p0.compare(p1) != 0);  // an arc needs a chord
    if (b == 0) {
        append_unless_last(p0, out);
        append_unless_last(p1, out);
        return;
    }
    V2 center;
    R radius = 0;
    R a0 = 0;
    R a1 = 0;
    bool ccw = true;
    get_arc_spec(p0, p1, b, center, radius, a0, a1, ccw);
    arc(center, radius, a0, a1, ccw, out);
}

}  // namespace geom
