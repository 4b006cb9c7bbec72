#include "vyr/geom/offset.h"

#include <cassert>

namespace geom {
namespace {

constexpr R kParallel = 1e-12;  // squared sine below which offset lines count as parallel

bool same_xy(const V3& a, const V3& b) {
    return sign(a.x - b.x, g_epsilon) == 0 && sign(a.y - b.y, g_epsilon) == 0;
}

// The xy part of v at unit length; z is 0.
V3 unit_xy(const V3& v) {
    return V3(v.x, v.y, 0).normalize();
}

// The start of the offset line of the segment from p to q.
V3 offset_start(const V3& p, const V3& q, R off) {
    return p + unit_xy(q - p).perp_xy() * off;
}

// The corner at q[k] collapsed: the offset vertices that the next offset line cuts off are
// removed, and the last one kept is moved to where that line meets it.
bool trim_collapsed_corner(Points& out, const V3& next_start, const V3& next_dir) {
    while (out.size() >= 2) {
        const V3 a = out[out.size() - 2];
        const V3 da = out.back() - a;
        R t = 0;
        if (compute_intersection_2d(a, da, next_start, next_dir, kParallel, t) != INTR_POINT) break;
        if (t >= 0) {
            out.back() = a + da * t;
            return true;
        }
        out.pop_back();
    }
    // Parallel, or everything cut off: the next offset segment starts afresh.
    out.push_back(next_start);
    return false;
}

}  // namespace

Intersection compute_offset_vertex_2d(const V3& a, const V3& b, const V3& c, const V3& prev,
                                      V3& v) {
    const V3 d0 = b - a;
    // The bisector is taken in xy, so that a change of z along the polyline cannot tilt it.
    V3 bis = unit_xy(d0) + unit_xy(b - c);
    if (bis.eps_equal(V3::ZERO, g_epsilon)) bis = d0.perp_xy();  // straight on
    R t = 0;
    Intersection r = compute_intersection_2d(prev, d0, b, bis, kParallel, t);
    if (r == INTR_POINT && sign(t, g_epsilon) < 0) r = INTR_NONE;
    if (r == INTR_POINT) v = prev + d0 * t;
    return r;
}

bool buffer_2d(const Points& pline, float offset, Points& out, bool closed) {
    assert(pline.size() >= 2);
    Points q;
    q.reserve(pline.size());
    for (const V3& p : pline) {
        if (q.empty() || !same_xy(p, q.back())) q.push_back(p);
    }
    if (closed) {
        while (q.size() > 1 && same_xy(q.back(), q.front())) q.pop_back();
    }
    if (q.size() < 2) return false;

    const R off = offset;
    const size_t m = q.size();
    bool ok = true;
    // Built apart, since the trimming and the closing corner rewrite what came before.
    Points o;
    o.reserve(m + 1);
    o.push_back(offset_start(q[0], q[1], off));
    for (size_t k = 1; k + 1 < m; ++k) {
        V3 v;
        switch (compute_offset_vertex_2d(q[k - 1], q[k], q[k + 1], o.back(), v)) {
            case INTR_POINT: o.push_back(v); break;
            case INTR_OVERLAP:
                ok = false;
                o.push_back(q[k]);
                break;
            case INTR_NONE:
                if (!trim_collapsed_corner(o, offset_start(q[k], q[k + 1], off), q[k + 1] - q[k])) {
                    ok = false;
                }
                break;
        }
    }
    if (closed) {
        V3 v;
        if (compute_offset_vertex_2d(q[m - 2], q[m - 1], q[0], o.back(), v) == INTR_POINT) {
            o.push_back(v);
        } else {
            ok = false;
            o.push_back(q[m - 1]);
        }
        // The mitred corner at q[0] replaces the first offset point.
        if (compute_offset_vertex_2d(q[m - 1], q[0], q[1], o.back(), v) == INTR_POINT) o[0] = v;
    } else {
        o.push_back(q[m - 1] + unit_xy(q[m - 1] - q[m - 2]).perp_xy() * off);
    }
    out.insert(out.end(), o.begin(), o.end());
    return ok;
}

}  // namespace geom
