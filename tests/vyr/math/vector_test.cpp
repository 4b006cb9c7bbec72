#include <gtest/gtest.h>

#include "tests/support/math_expect.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"

namespace {

using namespace vyr;
using test::ExpectNear;

TEST(VectorProducts, LengthsDotsAndCrosses) {
    const D3DXVECTOR3 v(3, 0, 4);
    EXPECT_EQ(D3DXVec3Length(&v), 5.0f);
    EXPECT_EQ(D3DXVec3LengthSq(&v), 25.0f);
    const D3DXVECTOR2 v2(6, 8);
    EXPECT_EQ(D3DXVec2Length(&v2), 10.0f);
    const D3DXVECTOR4 v4(1, 1, 1, 1);
    EXPECT_EQ(D3DXVec4Length(&v4), 2.0f);
    EXPECT_EQ(D3DXVec4Dot(&v4, &v4), 4.0f);

    const D3DXVECTOR3 x(1, 0, 0);
    D3DXVECTOR3 y(0, 1, 0);
    D3DXVECTOR3 out;
    EXPECT_EQ(*D3DXVec3Cross(&out, &x, &y), D3DXVECTOR3(0, 0, 1));
    // The cross product is formed in a temporary, so the output may be an input.
    D3DXVec3Cross(&y, &x, &y);
    EXPECT_EQ(y, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(D3DXVec3Dot(&v, &y), 4.0f);
    EXPECT_EQ(*D3DXVec3Subtract(&out, &v, &x), D3DXVECTOR3(2, 0, 4));
}

TEST(VectorProducts, MinimizeAndMaximizePerComponent) {
    const D3DXVECTOR3 a(1, 5, -2);
    const D3DXVECTOR3 b(3, 0, -2);
    D3DXVECTOR3 out;
    EXPECT_EQ(*D3DXVec3Minimize(&out, &a, &b), D3DXVECTOR3(1, 0, -2));
    EXPECT_EQ(*D3DXVec3Maximize(&out, &a, &b), D3DXVECTOR3(3, 5, -2));
}

TEST(VectorProducts, FourDimensionalCrossIsOrthogonalToItsInputs) {
    const D3DXVECTOR4 a(1, 2, 0, -1);
    const D3DXVECTOR4 b(0, 1, 3, 2);
    const D3DXVECTOR4 c(2, 0, 1, 1);
    D3DXVECTOR4 v;
    D3DXVec4Cross(&v, &a, &b, &c);
    EXPECT_EQ(D3DXVec4Dot(&v, &a), 0.0f);
    EXPECT_EQ(D3DXVec4Dot(&v, &b), 0.0f);
    EXPECT_EQ(D3DXVec4Dot(&v, &c), 0.0f);
    // The sign convention: the cross of the first three unit vectors is -e4.
    const D3DXVECTOR4 e1(1, 0, 0, 0);
    const D3DXVECTOR4 e2(0, 1, 0, 0);
    const D3DXVECTOR4 e3(0, 0, 1, 0);
    EXPECT_EQ(*D3DXVec4Cross(&v, &e1, &e2, &e3), D3DXVECTOR4(0, 0, 0, -1));
}

TEST(VectorNormalize, UnitLengthOrZeros) {
    D3DXVECTOR3 v(3, 0, 4);
    D3DXVec3Normalize(&v, &v);
    ExpectNear(v, {0.6f, 0, 0.8f});
    const D3DXVECTOR3 zero(0, 0, 0);
    D3DXVECTOR3 out(7, 7, 7);
    EXPECT_EQ(*D3DXVec3Normalize(&out, &zero), zero);

    D3DXVECTOR2 v2(0, -2);
    EXPECT_EQ(D3DXVec2Normalize(&v2, &v2)->y, -1.0f);
    const D3DXVECTOR2 zero2(0, 0);
    EXPECT_EQ(D3DXVec2Normalize(&v2, &zero2)->y, 0.0f);
    D3DXVECTOR4 v4(2, 2, 2, 2);
    EXPECT_EQ(*D3DXVec4Normalize(&v4, &v4), D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.5f));
    const D3DXVECTOR4 zero4(0, 0, 0, 0);
    EXPECT_EQ(*D3DXVec4Normalize(&v4, &zero4), zero4);
}

TEST(VectorInterpolation, CurvesPassThroughTheirEndpoints) {
    const D3DXVECTOR3 p0(-1, 4, 0);
    const D3DXVECTOR3 p1(0, 0, 1);
    const D3DXVECTOR3 p2(2, 1, 3);
    const D3DXVECTOR3 p3(5, -3, 2);
    D3DXVECTOR3 out;
    EXPECT_EQ(*D3DXVec3CatmullRom(&out, &p0, &p1, &p2, &p3, 0), p1);
    EXPECT_EQ(*D3DXVec3CatmullRom(&out, &p0, &p1, &p2, &p3, 1), p2);
    // Halfway: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    ExpectNear(*D3DXVec3CatmullRom(&out, &p0, &p1, &p2, &p3, 0.5f), {14.0f / 16, 0.5f, 2.125f});

    EXPECT_EQ(*D3DXVec3Hermite(&out, &p1, &p0, &p2, &p3, 0), p1);
    EXPECT_EQ(*D3DXVec3Hermite(&out, &p1, &p0, &p2, &p3, 1), p2);
    // Halfway: (p1 + p2) / 2 + (t1 - t2) / 8.
    ExpectNear(*D3DXVec3Hermite(&out, &p1, &p0, &p2, &p3, 0.5f), {0.25f, 1.375f, 1.75f});

    EXPECT_EQ(*D3DXVec3BaryCentric(&out, &p1, &p2, &p3, 0, 0), p1);
    EXPECT_EQ(*D3DXVec3BaryCentric(&out, &p1, &p2, &p3, 0, 1), p3);
    ExpectNear(*D3DXVec3BaryCentric(&out, &p1, &p2, &p3, 0.25f, 0.5f), {3.0f, -1.25f, 2.0f});
}

TEST(VectorInterpolation, TwoAndFourComponentFormsMatchTheThreeComponentOne) {
    const D3DXVECTOR4 a(1, 2, 3, 4);
    const D3DXVECTOR4 b(-2, 0, 5, 1);
    const D3DXVECTOR4 c(0, 3, -1, 2);
    const D3DXVECTOR4 d(4, 4, 4, -4);
    D3DXVECTOR4 out4;
    D3DXVECTOR2 out2;
    D3DXVECTOR3 out3;
    const D3DXVECTOR2 a2(a.x, a.w);
    const D3DXVECTOR2 b2(b.x, b.w);
    const D3DXVECTOR2 c2(c.x, c.w);
    const D3DXVECTOR2 d2(d.x, d.w);
    const D3DXVECTOR3 a3(a.y, a.z, a.w);
    const D3DXVECTOR3 b3(b.y, b.z, b.w);
    const D3DXVECTOR3 c3(c.y, c.z, c.w);
    const D3DXVECTOR3 d3(d.y, d.z, d.w);

    D3DXVec4CatmullRom(&out4, &a, &b, &c, &d, 0.3f);
    D3DXVec2CatmullRom(&out2, &a2, &b2, &c2, &d2, 0.3f);
    D3DXVec3CatmullRom(&out3, &a3, &b3, &c3, &d3, 0.3f);
    EXPECT_EQ(out4, D3DXVECTOR4(out2.x, out3.x, out3.y, out2.y));
    EXPECT_EQ(out3.z, out2.y);

    D3DXVec4Hermite(&out4, &a, &b, &c, &d, 0.7f);
    D3DXVec2Hermite(&out2, &a2, &b2, &c2, &d2, 0.7f);
    D3DXVec3Hermite(&out3, &a3, &b3, &c3, &d3, 0.7f);
    EXPECT_EQ(out4, D3DXVECTOR4(out2.x, out3.x, out3.y, out2.y));

    D3DXVec4BaryCentric(&out4, &a, &b, &c, 0.2f, 0.3f);
    D3DXVec2BaryCentric(&out2, &a2, &b2, &c2, 0.2f, 0.3f);
    D3DXVec3BaryCentric(&out3, &a3, &b3, &c3, 0.2f, 0.3f);
    EXPECT_EQ(out4, D3DXVECTOR4(out2.x, out3.x, out3.y, out2.y));
    EXPECT_FLOAT_EQ(out4.x, 0.5f * 1 + 0.2f * -2 + 0.3f * 0);
}

TEST(VectorTransform, PointsDirectionsAndHomogeneousVectors) {
    D3DXMATRIX m;
    D3DXMatrixRotationZ(&m, 0);
    m._41 = 1, m._42 = 2, m._43 = 3;
    m._11 = 2;
    const D3DXVECTOR3 p(1, 1, 1);
    D3DXVECTOR3 out;
    EXPECT_EQ(*D3DXVec3TransformCoord(&out, &p, &m), D3DXVECTOR3(3, 3, 4));
    EXPECT_EQ(*D3DXVec3TransformNormal(&out, &p, &m), D3DXVECTOR3(2, 1, 1));
    D3DXVECTOR4 out4;
    EXPECT_EQ(*D3DXVec3Transform(&out4, &p, &m), D3DXVECTOR4(3, 3, 4, 1));
    const D3DXVECTOR4 direction(1, 1, 1, 0);
    EXPECT_EQ(*D3DXVec4Transform(&out4, &direction, &m), D3DXVECTOR4(2, 1, 1, 0));

    // Division by w, and zeros for a w of exactly 0.
    m._44 = 2;
    EXPECT_EQ(*D3DXVec3TransformCoord(&out, &p, &m), D3DXVECTOR3(1.5f, 1.5f, 2));
    D3DXVECTOR3 in(5, 6, 7);
    m._14 = m._24 = m._34 = m._44 = 0;
    EXPECT_EQ(*D3DXVec3TransformCoord(&in, &in, &m), D3DXVECTOR3(0, 0, 0));
}

TEST(VectorTransform, TwoComponentVectorsTakeZAsZero) {
    D3DXMATRIX m(1, 0, 0, 0, 0, 1, 0, 0, 9, 9, 9, 9, 5, 6, 7, 1);
    const D3DXVECTOR2 v(1, 2);
    D3DXVECTOR4 out4;
    EXPECT_EQ(*D3DXVec2Transform(&out4, &v, &m), D3DXVECTOR4(6, 8, 7, 1));
    D3DXVECTOR2 out;
    D3DXVec2TransformNormal(&out, &v, &m);
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 2.0f);
    m._44 = 2;
    D3DXVec2TransformCoord(&out, &v, &m);
    EXPECT_EQ(out.x, 3.0f);
    EXPECT_EQ(out.y, 4.0f);
    m._44 = 0;
    D3DXVec2TransformCoord(&out, &v, &m);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
}

TEST(Planes, BuildNormaliseAndMeasure) {
    D3DXPLANE p;
    const D3DXPLANE twice(0, 0, 2, 4);
    D3DXPlaneNormalize(&p, &twice);
    EXPECT_EQ(p.c, 1.0f);
    EXPECT_EQ(p.d, 2.0f);
    const D3DXPLANE none(0, 0, 0, 3);
    EXPECT_EQ(D3DXPlaneNormalize(&p, &none)->d, 0.0f);

    const D3DXVECTOR3 point(1, 2, 3);
    const D3DXVECTOR3 normal(0, 2, 0);
    D3DXPlaneFromPointNormal(&p, &point, &normal);
    EXPECT_EQ(p.b, 2.0f);  // not normalised
    EXPECT_EQ(p.d, -4.0f);
    const D3DXVECTOR3 above(0, 5, 0);
    EXPECT_EQ(D3DXPlaneDotCoord(&p, &above), 6.0f);

    // Counter-clockwise seen from +z gives the normal +z.
    const D3DXVECTOR3 a(0, 0, 1);
    const D3DXVECTOR3 b(2, 0, 1);
    const D3DXVECTOR3 c(0, 3, 1);
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    EXPECT_EQ(p.c, 1.0f);
    EXPECT_EQ(p.d, -1.0f);
    // Collinear points give the empty plane.
    const D3DXVECTOR3 onLine(4, 0, 1);
    D3DXPlaneFromPoints(&p, &a, &b, &onLine);
    EXPECT_EQ(p.a, 0.0f);
    EXPECT_EQ(p.b, 0.0f);
    EXPECT_EQ(p.c, 0.0f);
    EXPECT_EQ(p.d, 0.0f);
}

TEST(Planes, TransformWithTheInverseTransposeMovesThePlane) {
    const D3DXPLANE ground(0, 1, 0, 0);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 0, 3, 0);
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &move);
    D3DXMatrixTranspose(&inverse, &inverse);
    D3DXPLANE moved;
    D3DXPlaneTransform(&moved, &ground, &inverse);
    const D3DXVECTOR3 onIt(7, 3, -2);
    EXPECT_EQ(D3DXPlaneDotCoord(&moved, &onIt), 0.0f);
    EXPECT_EQ(moved.b, 1.0f);
}

TEST(Planes, IntersectLineBeyondTheSegmentOrNotAtAll) {
    const D3DXPLANE ground(0, 1, 0, 0);
    const D3DXVECTOR3 p1(0, 1, 0);
    const D3DXVECTOR3 p2(0, 2, 0);
    D3DXVECTOR3 out(9, 9, 9);
    ASSERT_EQ(D3DXPlaneIntersectLine(&out, &ground, &p1, &p2), &out);
    ExpectNear(out, {0, 0, 0}, 0.0f);

    const D3DXPLANE raised(0, 2, 0, -2);  // y = 1
    const D3DXVECTOR3 q1(1, 3, 0);
    const D3DXVECTOR3 q2(3, -1, 2);
    ExpectNear(*D3DXPlaneIntersectLine(&out, &raised, &q1, &q2), {2, 1, 1});

    const D3DXVECTOR3 flat(5, 1, 0);
    out = D3DXVECTOR3(9, 9, 9);
    EXPECT_EQ(D3DXPlaneIntersectLine(&out, &ground, &p1, &flat), nullptr);
    EXPECT_EQ(out, D3DXVECTOR3(9, 9, 9));
}

}  // namespace
