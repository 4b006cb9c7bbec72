#pragma once

#include "vyr/geom/matrix4.h"
#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace geom {

// An orthonormal frame: the point with local coordinates (a, b, c) lies at
// origin + a * u_axis + b * v_axis + c * w_axis. The builders make unit axes with
// w = u cross v (right-handed).
class ONCoordSys {
public:
    ONCoordSys() = default;  // the world frame
    ONCoordSys(const V3& u, const V3& v, const V3& origin);

    const V3& u_axis() const { return u_axis_; }
    const V3& v_axis() const { return v_axis_; }
    const V3& w_axis() const { return w_axis_; }
    const V3& origin() const { return origin_; }

    // u along u, w along u cross v; u and v must not be parallel. The origin stays.
    void make_onb_from_uv(const V3& u, const V3& v);
    // w along w, u in the world's xz plane unless w is vertical. The origin stays.
    void make_onb_from_w(const V3& w);
    static ONCoordSys from_w(const V3& w);

    // The axes are moved by m as vectors and not normalised again.
    void transform(const M4& m);
    void set_origin(const V3& p) { origin_ = p; }

    // A point of the frame's uv plane, in world coordinates.
    V3 transform_point(const V2& p) const { return origin_ + u_axis_ * p.x + v_axis_ * p.y; }
    // The local uv coordinates of p; its w part is dropped.
    V2 inv_transform_point(const V3& p) const;
    // Local to world.
    void get_transform(M4& m) const;
    // World to local.
    void get_inv_transform(M4& m) const;

private:
    V3 u_axis_ = V3::STD_U;
    V3 v_axis_ = V3::STD_V;
    V3 w_axis_ = V3::STD_W;
    V3 origin_ = V3::ZERO;
};

// A right-handed orthonormal basis u, v, w in onb[0..2] with w along the given vector.
void onb_from_w(V3* onb, const V3& w);

// Pairs of matrices, world to local and local to world, in the row-vector convention. The
// rotation part of to_local has the axes as its columns, that of to_world as its rows; the
// previous contents of both are overwritten. No direction may be zero.

// Rotation about the world origin only.
void make_coord_sys(const V3& n, M4& to_local, M4& to_world);
// The plane through three points, with p0 at the local origin.
void make_coord_sys(const V3& p0, const V3& p1, const V3& p2, M4& to_local, M4& to_world);
// The low corner of the points' box in the frame of n is the local origin; size is the box's
// extent. An empty list puts the origin at the world's and gives a zero size.
void make_coord_sys(const V3& n, Points pts, M4& to_local, M4& to_world, V3& size);
// The same for the plane of a polygon that compute_plane accepts.
void make_coord_sys(const Points& pts, M4& to_local, M4& to_world);

}  // namespace geom
