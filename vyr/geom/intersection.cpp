#include "vyr/geom/intersection.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace geom {
namespace {

V2 xy(const V3& p) {
    return {p.x, p.y};
}

// Maps a parameter of the second line to the first, where t1 on the second is s0 + t1 * r on the
// first. The unbounded ends R_MIN and R_MAX stay unbounded.
R to_first_line(R t1, R s0, R r) {
    if (t1 <= R_MIN) return r > 0 ? R_MIN : R_MAX;
    if (t1 >= R_MAX) return r > 0 ? R_MAX : R_MIN;
    return s0 + t1 * r;
}

}  // namespace

Intersection compute_intersection(const V2& p0, const V2& d0, const V2& p1, const V2& d1, R* s,
                                  R* t, R eps, R min0, R max0, R min1, R max1) {
    const V2 e = p1 - p0;
    const R k = d0.kross(d1);
    const R len0 = d0.len_sqr();
    const R len1 = d1.len_sqr();
    if (len0 == 0 || len1 == 0) return INTR_NONE;  // a zero direction spans no line
    if (eps * len0 * len1 < k * k) {
        const R s1 = e.kross(d1) / k;
        const R t1 = e.kross(d0) / k;
        if (s1 < min0 || s1 > max0 || t1 < min1 || t1 > max1) return INTR_NONE;
        if (s != nullptr) *s = s1;
        if (t != nullptr) *t = t1;
        return INTR_POINT;
    }
    const R kp = e.kross(d0);
    if (eps * e.len_sqr() * len0 < kp * kp) return INTR_NONE;  // parallel, distinct

    // One line: the second range as parameters of the first, where the point at parameter t on
    // the second lies at s0 + t * r.
    const R s0 = e.dot(d0) / len0;
    const R r = d0.dot(d1) / len0;
    R lo = to_first_line(min1, s0, r);
    R hi = to_first_line(max1, s0, r);
    if (lo > hi) std::swap(lo, hi);
    R w[2];
    const Intersection result = compute_intersection_1d(min0, max0, lo, hi, w);
    if (result == INTR_NONE) return result;
    if (s != nullptr) *s = w[0];
    if (t != nullptr) {
        // The common point, or the end of the common stretch, on the second line.
        const R end = result == INTR_OVERLAP ? w[1] : w[0];
        *t = std::clamp((end - s0) / r, min1, max1);
    }
    return result;
}

Intersection compute_intersection(const V2& p0, const V2& d0, const V2& p1, const V2& d1, R eps,
                                  R* s, R* t) {
    return compute_intersection(p0, d0, p1, d1, s, t, eps, R_MIN, R_MAX, R_MIN, R_MAX);
}

Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     R& s) {
    return compute_intersection(xy(p0), xy(d0), xy(p1), xy(d1), eps, &s, nullptr);
}

Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     R* st) {
    return compute_intersection(xy(p0), xy(d0), xy(p1), xy(d1), eps, &st[0], &st[1]);
}

Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     V3& x) {
    R s = 0;
    const Intersection result = compute_intersection_2d(p0, d0, p1, d1, eps, s);
    if (result == INTR_POINT) x = p0 + d0 * s;
    return result;
}

Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     V3* x) {
    const V2 a = xy(p0);
    const V2 da = xy(d0);
    const V2 b = xy(p1);
    const V2 db = xy(d1);
    R s = 0;
    R t = 0;
    const Intersection result = compute_intersection(a, da, b, db, &s, &t, eps, 0, 1, 0, 1);
    if (result == INTR_NONE) return result;
    const V2 first = a + da * s;
    x[0] = V3(first.x, first.y, p0.z);
    if (result == INTR_OVERLAP) {
        const V2 second = b + db * t;
        x[1] = V3(second.x, second.y, p1.z);
    }
    return result;
}

Intersection compute_intersection_1d(R u0, R u1, R v0, R v1, R* w) {
    const R eps = g_epsilon;
    if (sign(v1 - u0, eps) < 0 || sign(u1 - v0, eps) < 0) return INTR_NONE;
    if (sign(u1 - v0, eps) == 0) {
        w[0] = u1;  // touching at the upper end of the first
        return INTR_POINT;
    }
    if (sign(u0 - v1, eps) < 0) {
        w[0] = v0 > u0 ? v0 : u0;
        w[1] = v1 > u1 ? u1 : v1;
        return INTR_OVERLAP;
    }
    w[0] = u0;  // touching at the lower end of the first
    return INTR_POINT;
}

Intersection compute_intersection_3d(const V3& n, R d, const V3& p, const V3& dir, R eps, R& t) {
    const R a = dir.dot(n);
    const R offset = n.dot(p) + d;
    if (eps > std::fabs(a)) return eps > std::fabs(offset) ? INTR_OVERLAP : INTR_NONE;
    t = -offset / a;
    return INTR_POINT;
}

void compute_intersection_2d(const Line3& line, const Points& pts, bool closed, R eps, Rs& ts) {
    assert(pts.size() >= 2);
    const auto add = [&](const V3& a, const V3& b) {
        R st[2];
        if (compute_intersection_2d(a, b - a, line.origin(), line.direction(), eps, st) ==
                INTR_POINT &&
            st[0] >= 0 && st[0] <= 1) {
            ts.push_back(st[1]);
        }
    };
    if (closed && !pts.empty()) add(pts.back(), pts.front());
    for (size_t i = 1; i < pts.size(); ++i) add(pts[i - 1], pts[i]);
    std::sort(ts.begin(), ts.end());
}

}  // namespace geom
