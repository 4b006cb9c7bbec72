/*
 * Builds orthonormal frames and the matrices that convert between world and local coordinates.
 * Axes come from one or two directions by cross products. The matrix builders first make a pure
 * rotation and its transpose, which is its inverse, and place then adds the translations. Points
 * are row vectors, so a translation sits in row 3.
 */
#include "vyr/geom/coord_sys.h"

#include <cmath>

#include "vyr/geom/aabb.h"
#include "vyr/geom/polygon.h"

namespace geom {
namespace {

// Row 3 of both matrices so that o_local, given in local coordinates, is the local origin.
// to_world must still be a pure rotation.
void place(const V3& o_local, M4& to_local, M4& to_world) {
    const V3 o_world = to_world.transform_point(o_local);
    to_local.set_row(3, -o_local);
    to_world.set_row(3, o_world);
}

}  // namespace

ONCoordSys::ONCoordSys(const V3& u, const V3& v, const V3& origin) {
    make_onb_from_uv(u, v);
    set_origin(origin);
}

void ONCoordSys::make_onb_from_uv(const V3& u, const V3& v) {
    u_axis_ = u.unit();
    // v only fixes the plane and the side of w: u = (1, 0, 0) and v = (1, 1, 0) give w = (0, 0,
    // 1), and the v axis becomes (0, 1, 0).
    w_axis_ = u.cross(v).unit();
    v_axis_ = w_axis_.cross(u_axis_).unit();
}

void ONCoordSys::make_onb_from_w(const V3& w) {
    w_axis_ = w.unit();
    v_axis_ = V3::STD_V;
    // With w along STD_V in either sense the cross product below would be zero and u would have no
    // direction, hence the other seed.
    if (compare(std::fabs(v_axis_.dot(w_axis_)), 1, g_epsilon) == 0) v_axis_ = V3::STD_U;
    u_axis_ = v_axis_.cross(w_axis_).unit();
    v_axis_ = w_axis_.cross(u_axis_).unit();
}

ONCoordSys ONCoordSys::from_w(const V3& w) {
    ONCoordSys frame;
    frame.make_onb_from_w(w);
    return frame;
}

void ONCoordSys::transform(const M4& m) {
    origin_ = m.transform_point(origin_);
    u_axis_ = m.transform_vector(u_axis_);
    v_axis_ = m.transform_vector(v_axis_);
    w_axis_ = m.transform_vector(w_axis_);
}

V2 ONCoordSys::inv_transform_point(const V3& p) const {
    // Dot products give the coordinates only while the axes are perpendicular unit vectors; after
    // a transform that doubles lengths, the moved local point (1, 0) would read as (4, 0).
    const V3 d = p - origin_;
    return {d.dot(u_axis_), d.dot(v_axis_)};
}

void ONCoordSys::get_transform(M4& m) const {
    m = M4::ONE;
    m.set_row(0, u_axis_).set_row(1, v_axis_).set_row(2, w_axis_).set_row(3, origin_);
}

void ONCoordSys::get_inv_transform(M4& m) const {
    const M4 axes(u_axis_.x, v_axis_.x, w_axis_.x, 0, u_axis_.y, v_axis_.y, w_axis_.y, 0, u_axis_.z,
                  v_axis_.z, w_axis_.z, 0, 0, 0, 0, 1);
    // The origin goes to zero before the axes are applied; in the other order the offset would
    // have to be given in local coordinates.
    m.make_translation(-origin_);
    m *= axes;
}

void onb_from_w(V3* onb, const V3& w) {
    onb[2] = w.unit();
    onb[1] = V3::STD_V;
    if (onb[2].eps_equal(V3::STD_V, g_epsilon) || onb[2].eps_equal(-V3::STD_V, g_epsilon)) {
        onb[1] = V3::STD_U;
    }
    onb[0] = onb[1].cross(onb[2]).unit();
    onb[1] = onb[2].cross(onb[0]);  // unit already: both factors are perpendicular unit vectors
}

void make_coord_sys(const V3& n, M4& to_local, M4& to_world) {
    V3 onb[3];
    onb_from_w(onb, n);
    const V3 &u = onb[0], &v = onb[1], &w = onb[2];
    to_local = M4(u.x, v.x, w.x, 0, u.y, v.y, w.y, 0, u.z, v.z, w.z, 0, 0, 0, 0, 1);
    to_world = to_local;
    to_world.transpose();
}

void make_coord_sys(const V3& p0, const V3& p1, const V3& p2, M4& to_local, M4& to_world) {
    make_coord_sys((p1 - p0).cross(p2 - p0), to_local, to_world);
    place(to_local.transform_point(p0), to_local, to_world);
}

void make_coord_sys(const V3& n, Points pts, M4& to_local, M4& to_world, V3& size) {
    make_coord_sys(n, to_local, to_world);
    to_local.transform_point(pts);
    V3 lo = V3::ZERO;
    V3 hi = V3::ZERO;
    if (!pts.empty()) compute_aabb(pts.begin(), pts.end(), lo, hi, false);
    // A turned box from (2, 3, 5) to (6, 4, 5) gets its low corner moved to zero and the size (4,
    // 1, 0).
    place(lo, to_local, to_world);
    size = hi - lo;
}

void make_coord_sys(const Points& pts, M4& to_local, M4& to_world) {
    V3 size;
    make_coord_sys(compute_plane(pts, g_epsilon * g_epsilon).normal(), pts, to_local, to_world,
                   size);
}

}  // namespace geom
