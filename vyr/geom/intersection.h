#pragma once

#include "vyr/geom/line.h"
#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace geom {

// Callers treat any positive result as a meeting.
enum Intersection { INTR_NONE = 0, INTR_POINT = 1, INTR_OVERLAP = 2 };

// In every 2D form, s is the parameter on the first line or segment and t that on the second;
// null output pointers are not written. eps bounds the squared sine of the angle between the
// directions below which they count as parallel; a zero direction meets nothing. Outputs are
// written only when the result is positive.

// p0 + s * d0 with s in [min0, max0] against p1 + t * d1 with t in [min1, max1], bounds included.
// For a common stretch, s is its start on the first line and t its end on the second.
Intersection compute_intersection(const V2& p0, const V2& d0, const V2& p1, const V2& d1, R* s,
                                  R* t, R eps, R min0, R max0, R min1, R max1);
// The two infinite lines.
Intersection compute_intersection(const V2& p0, const V2& d0, const V2& p1, const V2& d1, R eps,
                                  R* s, R* t);

// The infinite lines through the xy parts of V3 points and directions.
Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     R& s);
// st[0] = s, st[1] = t.
Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     R* st);
// On a single point, x = p0 + d0 * s on all three coordinates.
Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     V3& x);
// The segments p0 to p0 + d0 and p1 to p1 + d1 in xy. x[0] is the first segment's point at s,
// with z = p0.z; on a common stretch x[1] is its end, with z = p1.z.
Intersection compute_intersection_2d(const V3& p0, const V3& d0, const V3& p1, const V3& d1, R eps,
                                     V3* x);

// [u0, u1] against [v0, v1], low ends first, with the tolerance g_epsilon. w[0] is the common
// end, or w[0] to w[1] the common stretch.
Intersection compute_intersection_1d(R u0, R u1, R v0, R v1, R* w);

// The plane n . x + d = 0 (d has the opposite sign from Plane's) against p + t * dir. Parallel
// when |dir . n| is below eps; t is then not written.
Intersection compute_intersection_3d(const V3& n, R d, const V3& p, const V3& dir, R eps, R& t);

// Appends the line's parameters where its xy part crosses each segment of the polyline (closed:
// the edge from the last point to the first comes first), then sorts all of ts. A vertex on the
// line is found on both of its segments. pts holds at least two points.
void compute_intersection_2d(const Line3& line, const Points& pts, bool closed, R eps, Rs& ts);

}  // namespace geom
