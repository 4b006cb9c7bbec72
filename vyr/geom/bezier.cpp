/*
 * Flattens quadratic and cubic curves by halving them at the midpoint and recursing into the first
 * half before the second, so that points come out in curve order.
 */
#include "vyr/geom/bezier.h"

namespace geom {
namespace {

V2 mid(const V2& a, const V2& b) {
    return (a + b) * 0.5;
}

}  // namespace

void qbezier(const V2& p0, const V2& p1, const V2& p2, V2s& out, int level) {
    if (level <= 0) {
        out.push_back(p2);
        return;
    }
    const V2 m01 = mid(p0, p1);
    const V2 m12 = mid(p1, p2);
    const V2 m = mid(m01, m12);
    // This half appends m as its own end: (0, 0), (1, 2), (2, 0) at level 1 give (1, 1), then (2,
    // 0).
    qbezier(p0, m01, m, out, level - 1);
    qbezier(m, m12, p2, out, level - 1);
}

void cbezier(const V2& p0, const V2& p1, const V2& p2, const V2& p3, V2s& out, int level) {
    if (level <= 0) {
        out.push_back(p3);
        return;
    }
    const V2 m01 = mid(p0, p1);
    const V2 m12 = mid(p1, p2);
    const V2 m23 = mid(p2, p3);
    const V2 m012 = mid(m01, m12);
    const V2 m123 = mid(m12, m23);
    const V2 m = mid(m012, m123);
    cbezier(p0, m01, m012, m, out, level - 1);
    cbezier(m, m123, m23, p3, out, level - 1);
}

}  // namespace geom
