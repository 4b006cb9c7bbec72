/*
 * Exercises the ways of building a right-handed orthonormal frame and the matrix pairs that carry
 * points into such a frame and back. Simple directions have their axes written out by hand, while
 * skewed input is judged by unit length, orthogonality and handedness. The first matrix of a
 * make_coord_sys pair maps world to local and the second local to world, so points sent through
 * both must return. The pair tests reuse their matrices from call to call, so a result has to
 * overwrite what the previous call left there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vyr/geom/near.h"
#include "vyr/geom/coord_sys.h"

namespace geom {
namespace {

using test::Near;

bool IsIdentity(const M4& m) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(m.m[i][j] - (i == j ? 1 : 0)) > 1e-12) return false;
        }
    }
    return true;
}

// Checking u against v is enough: once w equals u x v, it is perpendicular to both by construction
// and its sign fixes the handedness.
void ExpectRightHandedUnitBasis(const V3& u, const V3& v, const V3& w) {
    EXPECT_NEAR(u.len(), 1, 1e-12);
    EXPECT_NEAR(v.len(), 1, 1e-12);
    EXPECT_NEAR(w.len(), 1, 1e-12);
    EXPECT_NEAR(u.dot(v), 0, 1e-12);
    EXPECT_TRUE(Near(u.cross(v), w));
}

TEST(GeomCoordSys, BasisFromW) {
    struct Case {
        V3 w, u, v, unit_w;
    };
    // The expected u is the auxiliary axis crossed with w, and v is w x u. For w along z the
    // auxiliary axis is y, and y x z = x. For w along +y or -y it is x, so u becomes +z or -z
    // while v stays x in both rows.
    const Case cases[] = {
        {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 3, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        V3 onb[3];
        onb_from_w(onb, c.w);
        EXPECT_TRUE(Near(onb[0], c.u)) << c.w.y;
        EXPECT_TRUE(Near(onb[1], c.v)) << c.w.y;
        EXPECT_TRUE(Near(onb[2], c.unit_w)) << c.w.y;
        const ONCoordSys frame = ONCoordSys::from_w(c.w);
        EXPECT_TRUE(Near(frame.u_axis(), c.u)) << c.w.y;
        EXPECT_TRUE(Near(frame.v_axis(), c.v)) << c.w.y;
        EXPECT_TRUE(Near(frame.w_axis(), c.unit_w)) << c.w.y;
    }
    V3 onb[3];
    onb_from_w(onb, V3(1, 2, 3));
    ExpectRightHandedUnitBasis(onb[0], onb[1], onb[2]);
    EXPECT_TRUE(Near(onb[2], V3(1, 2, 3).unit()));
}

TEST(GeomCoordSys, FrameBuilders) {
    const ONCoordSys world;
    EXPECT_TRUE(Near(world.u_axis(), V3::STD_U));
    EXPECT_TRUE(Near(world.w_axis(), V3::STD_W));
    EXPECT_TRUE(Near(world.origin(), V3::ZERO));
    const ONCoordSys up = ONCoordSys::from_w(V3(0, 0, 1));
    EXPECT_TRUE(Near(up.u_axis(), V3::STD_U));
    EXPECT_TRUE(Near(up.v_axis(), V3::STD_V));
    // Nearly vertical by the cosine: x is the auxiliary axis.
    EXPECT_TRUE(Near(ONCoordSys::from_w(V3(0.0000001, 1, 0)).u_axis(), V3(0, 0, 1), 1e-6));

    // The second vector just picks the side: (1, 1, 0) loses its part along u, leaving (0, 1, 0),
    // and w follows as u x v.
    const ONCoordSys tilted(V3(2, 0, 0), V3(1, 1, 0), V3(5, 5, 5));
    EXPECT_TRUE(Near(tilted.u_axis(), V3(1, 0, 0)));
    EXPECT_TRUE(Near(tilted.v_axis(), V3(0, 1, 0)));
    EXPECT_TRUE(Near(tilted.w_axis(), V3(0, 0, 1)));
    EXPECT_TRUE(Near(tilted.origin(), V3(5, 5, 5)));
    const ONCoordSys skew(V3(1, 1, 0), V3(0, 0, 3), V3(1, 2, 3));
    ExpectRightHandedUnitBasis(skew.u_axis(), skew.v_axis(), skew.w_axis());
}

TEST(GeomCoordSys, PointsRoundTripThroughTheFrame) {
    // The two vectors are not perpendicular (their dot product is 2), so the round trip also
    // depends on the frame having straightened them.
    const ONCoordSys frame(V3(1, 2, 0.5), V3(-1, 1, 2), V3(3, -1, 4));
    for (const V2& q : {V2(0, 0), V2(1.5, -2), V2(-3, 7)}) {
        EXPECT_TRUE(Near(frame.inv_transform_point(frame.transform_point(q)), q, 1e-12));
    }
    M4 to_world;
    M4 to_local;
    frame.get_transform(to_world);
    frame.get_inv_transform(to_local);
    // Row vectors meet the left factor first, so this product goes out to the world and then back.
    EXPECT_TRUE(IsIdentity(to_world * to_local));
    // Two steps along u, three along v and four along w from the origin: by construction the local
    // coordinates are (2, 3, 4).
    const V3 p = frame.transform_point(V2(2, 3)) + frame.w_axis() * 4;
    EXPECT_TRUE(Near(to_local.transform_point(p), V3(2, 3, 4), 1e-12));
    EXPECT_TRUE(Near(to_world.transform_point(V3(2, 3, 4)), p, 1e-12));
}

TEST(GeomCoordSys, TransformMovesOriginAndTurnsAxes) {
    ONCoordSys frame;
    // The rows are the images of x, y and z, then the move: x goes to y, y to -x, and the origin
    // to (1, 2, 3).
    M4 m(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);  // a turn about z, then a move
    frame.transform(m);
    EXPECT_TRUE(Near(frame.origin(), V3(1, 2, 3)));
    EXPECT_TRUE(Near(frame.u_axis(), V3(0, 1, 0)));
    EXPECT_TRUE(Near(frame.v_axis(), V3(-1, 0, 0)));
    frame.set_origin(V3(9, 9, 9));
    EXPECT_TRUE(Near(frame.origin(), V3(9, 9, 9)));
}

TEST(GeomCoordSys, MatrixPairs) {
    // Starting from zero matrices shows that the identity is really written and not just left in
    // place.
    M4 a = M4::ZERO;
    M4 b = M4::ZERO;
    make_coord_sys(V3(0, 0, 1), a, b);
    EXPECT_TRUE(IsIdentity(a));
    EXPECT_TRUE(IsIdentity(b));

    // The first point becomes the local origin and the direction to the second becomes local x.
    make_coord_sys(V3(1, 1, 5), V3(2, 1, 5), V3(1, 2, 5), a, b);
    EXPECT_TRUE(Near(a.transform_point(V3(1, 1, 5)), V3(0, 0, 0)));
    EXPECT_TRUE(Near(a.transform_point(V3(2, 1, 5)), V3(1, 0, 0)));
    EXPECT_TRUE(Near(b.transform_point(V3(0, 0, 0)), V3(1, 1, 5)));

    // A tilted plane: its points map to local z = 0 and back.
    const V3 p0(1, 0, 0);
    const V3 p1(0, 1, 0);
    const V3 p2(0, 0, 1);
    make_coord_sys(p0, p1, p2, a, b);
    for (const V3& p : {p0, p1, p2}) {
        EXPECT_NEAR(a.transform_point(p).z, 0, 1e-12);
        EXPECT_TRUE(Near(b.transform_point(a.transform_point(p)), p, 1e-12));
    }
    EXPECT_TRUE(IsIdentity(a * b));
}

TEST(GeomCoordSys, BoxOfThePointsStartsAtTheLocalOrigin) {
    M4 a;
    M4 b;
    V3 size;
    // The local origin is the low corner of the points' box, here (2, 3, 1), so size is also the
    // local position of the opposite corner (4, 7, 1).
    make_coord_sys(V3(0, 0, 1), Points{{2, 3, 1}, {4, 7, 1}}, a, b, size);
    EXPECT_TRUE(Near(size, V3(2, 4, 0)));
    EXPECT_TRUE(Near(a.transform_point(V3(2, 3, 1)), V3(0, 0, 0)));
    EXPECT_TRUE(Near(b.transform_point(V3(2, 4, 0)), V3(4, 7, 1)));

    // With no points the size is zero and the origin stays at the world's; a still held the move
    // from the call above.
    make_coord_sys(V3(0, 0, 1), Points{}, a, b, size);
    EXPECT_TRUE(Near(size, V3::ZERO));
    EXPECT_TRUE(IsIdentity(a));

    // A square in the plane x = 3, wound counter-clockwise around +x.
    const Points wall = {{3, 0, 0}, {3, 2, 0}, {3, 2, 1}, {3, 0, 1}};
    make_coord_sys(wall, a, b);
    // The box is rebuilt by hand from the first vertex. A low corner of zero shows where the
    // origin was put; the extent (1, 2, 0) shows the wall's height along z falling on local x and
    // its width along y on local y.
    V3 lo = a.transform_point(wall[0]);
    V3 hi = lo;
    for (const V3& p : wall) {
        const V3 local = a.transform_point(p);
        EXPECT_NEAR(local.z, 0, 1e-12);
        lo.minimize(local);
        hi.maximize(local);
        EXPECT_TRUE(Near(b.transform_point(local), p, 1e-12));
    }
    EXPECT_TRUE(Near(lo, V3::ZERO, 1e-12));
    EXPECT_TRUE(Near(hi - lo, V3(1, 2, 0), 1e-12));
}

}  // namespace
}  // namespace geom
