#pragma once

#include "vyr/geom/plane.h"
#include "vyr/geom/vector3.h"

// Polygons are Points of their vertices in order; the closing edge is implied unless an operation
// says otherwise. Except where a 3D normal is involved, they are read in xy.
namespace geom {

// Twice the signed area of the triangle in xy, positive when a, b, c run counter-clockwise.
inline R area_2d(const V3& a, const V3& b, const V3& c) {
    return kross(b - a, c - a);
}
// A strict left turn at b.
inline bool is_ccw(const V3& a, const V3& b, const V3& c, R eps) {
    return area_2d(a, b, c) > eps;
}

// Over consecutive pairs only, no closing edge: for a list that repeats its first point at the
// end, minus twice the signed area (negative when counter-clockwise).
R area_2d_dbl(const Points& pts);
// Counter-clockwise around n, projected across n's largest axis. Only the edges between list
// entries count: the list repeats its first point for the closing edge to count.
bool is_ccw(const Points& pts, const V3& n);

// The plane of a 3D polygon, its normal (not normalised) oriented so that the polygon runs
// counter-clockwise around it. eps is a squared distance from the line of the first two distinct
// points that a third point must reach. Without three usable points the normal is zero.
Plane compute_plane(const Points& pts, R eps);

// The convex hull in xy, counter-clockwise from the smallest point (lowest x, then y). Points on
// its edges and repeated points are dropped; z is kept. Fewer than three distinct points are
// their own hull, sorted. hull must be empty.
void compute_convex_hull_2d(Points pts, Points& hull);

// The even-odd rule in xy with half-open edges: of an axis-aligned rectangle's boundary, the left
// and bottom sides are inside. g has at least three vertices.
bool point_in_polygon(const V3& p, const Points& g);
// Inside or on the boundary of a convex polygon running counter-clockwise around n, with a
// tolerance of g_epsilon on the unnormalised triple products.
bool point_in_convex_polygon(const V3& p, const Points& cpgon, const V3& n);

// Whether two segments of the polyline through [first, last) meet anywhere but at the vertex that
// they share. Zero-length segments are passed over.
bool has_crossing_2d(Points::const_iterator first, Points::const_iterator last);
// The same; closed tests the polygon with its closing edge.
bool has_crossing_2d(const Points& pts, bool closed);

}  // namespace geom
