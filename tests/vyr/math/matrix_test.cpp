/*
 * Checks the D3DX-style matrix functions: products, rotations, inverses, determinants,
 * projections, views, planar matrices, decomposition and composed transformations. Most tests
 * build a matrix and send chosen points through it, because the mapped point shows sign, order and
 * handedness at once. Vectors are rows multiplied from the left, so in A * B the matrix A acts
 * first and a translation lies in the last row. The builders return their output pointer, which
 * lets a result be used inside an expression.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/quaternion_functions.h"
#include "vyr/math/vector_functions.h"

namespace {

using namespace vyr;
using test::ExpectNear;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The transform divides by w, so for a projection matrix the result is the point in clip space
// after the divide.
D3DXVECTOR3 TransformPoint(const D3DXMATRIX& m, const D3DXVECTOR3& p) {
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &p, &m);
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, z);
}

D3DXMATRIX RotationZ(float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationZ(&m, angle);
}

// A matrix with no symmetry, so that a swapped index or sign shows.
const D3DXMATRIX kGeneral(2, 0.5f, -1, 0, 0.25f, 3, 0.75f, 0, -0.5f, 1, 1.5f, 0, 4, -2, 7, 1);
// The last column is not (0, 0, 0, 1), so code that assumes an affine matrix gives wrong results.
// The determinant is 4, so the matrix can be inverted.
const D3DXMATRIX kProjective(1, 2, 0, 0.5f, 0, 1, 3, 0, 2, 0, 1, -1, 0, 4, 1, 2);

TEST(MatrixProduct, AppliesTheLeftFactorFirst) {
    const D3DXMATRIX t = Translation(1, 0, 0);
    const D3DXMATRIX r = RotationZ(kHalfPi);
    D3DXMATRIX tr;
    D3DXMATRIX rt;
    D3DXMatrixMultiply(&tr, &t, &r);
    D3DXMatrixMultiply(&rt, &r, &t);
    // The origin moves to (1, 0, 0) and is then turned to (0, 1, 0). In the other order the turn
    // leaves it at 0 and the move ends at (1, 0, 0).
    ExpectNear(TransformPoint(tr, {0, 0, 0}), {0, 1, 0});
    ExpectNear(TransformPoint(rt, {0, 0, 0}), {1, 0, 0});
}

TEST(MatrixProduct, OutputMayBeEitherInput) {
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &kGeneral, &kProjective);
    // The inputs are copied because the call writes over one of them, first the left factor and
    // then the right. Writing elements while the product still reads them would spoil the later
    // ones.
    D3DXMATRIX a = kGeneral;
    D3DXMatrixMultiply(&a, &a, &kProjective);
    EXPECT_TRUE(a == expected);
    D3DXMATRIX b = kProjective;
    D3DXMatrixMultiply(&b, &kGeneral, &b);
    EXPECT_TRUE(b == expected);

    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &expected);
    D3DXMATRIX c = kGeneral;
    // The result is the transpose of the product, not the product of the transposes.
    D3DXMatrixMultiplyTranspose(&c, &c, &kProjective);
    EXPECT_TRUE(c == transposed);
    // Checks the transpose itself, on which the comparison above relies.
    EXPECT_EQ(transposed.m[1][3], expected.m[3][1]);
}

TEST(MatrixBuilding, RotationsTurnTheAxesTheStatedWay) {
    D3DXMATRIX m;
    // A positive quarter turn takes y to z about the x axis, z to x about the y axis, and x to y
    // about the z axis.
    ExpectNear(TransformPoint(*D3DXMatrixRotationX(&m, kHalfPi), {0, 1, 0}), {0, 0, 1});
    ExpectNear(TransformPoint(*D3DXMatrixRotationY(&m, kHalfPi), {0, 0, 1}), {1, 0, 0});
    ExpectNear(TransformPoint(*D3DXMatrixRotationZ(&m, kHalfPi), {1, 0, 0}), {0, 1, 0});
    ExpectNear(TransformPoint(*D3DXMatrixScaling(&m, 2, 3, 4), {1, 1, 1}), {2, 3, 4});

    D3DXMATRIX z;
    // The axis has length 2 and must give the same matrix as a unit axis, so the builder has to
    // normalise it.
    const D3DXVECTOR3 longAxis(0, 0, 2);
    ExpectNear(*D3DXMatrixRotationAxis(&m, &longAxis, 0.7f), *D3DXMatrixRotationZ(&z, 0.7f));
    // A zero axis leaves the cosine on the diagonal.
    const D3DXVECTOR3 zero(0, 0, 0);
    D3DXMatrixRotationAxis(&m, &zero, 1.0f);
    EXPECT_FLOAT_EQ(m._11, std::cos(1.0f));
    EXPECT_EQ(m._12, 0.0f);
    EXPECT_EQ(m._44, 1.0f);
}

TEST(MatrixBuilding, YawPitchRollIsRollThenPitchThenYaw) {
    D3DXMATRIX m;
    D3DXMATRIX x;
    // With yaw and roll at 0 the middle angle must act alone, as a turn about x.
    ExpectNear(*D3DXMatrixRotationYawPitchRoll(&m, 0, 0.4f, 0), *D3DXMatrixRotationX(&x, 0.4f));

    D3DXMATRIX roll;
    D3DXMATRIX pitch;
    D3DXMATRIX yaw;
    D3DXMatrixRotationZ(&roll, -0.3f);
    D3DXMatrixRotationX(&pitch, 1.1f);
    D3DXMatrixRotationY(&yaw, 2.5f);
    // Each *= puts its factor on the right, so roll acts first and yaw last, the reverse of the
    // argument order.
    D3DXMATRIX expected = roll;
    expected *= pitch;
    expected *= yaw;
    ExpectNear(*D3DXMatrixRotationYawPitchRoll(&m, 2.5f, 1.1f, -0.3f), expected);

    // The quaternion builder agrees with the matrix builder.
    D3DXQUATERNION q;
    // Both builders take yaw, pitch and roll in the same order, so the same three angles must give
    // the same rotation.
    D3DXQuaternionRotationYawPitchRoll(&q, 2.5f, 1.1f, -0.3f);
    ExpectNear(*D3DXMatrixRotationQuaternion(&m, &q), expected);
}

TEST(MatrixInverse, InvertsInPlaceAndReportsTheDeterminant) {
    D3DXMATRIX m = kProjective;
    // Output and input are the same matrix, and a null determinant pointer is accepted. Success is
    // reported by returning the output pointer.
    ASSERT_EQ(D3DXMatrixInverse(&m, nullptr, &m), &m);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &m, &kProjective);
    D3DXMATRIX identity;
    ExpectNear(product, *D3DXMatrixIdentity(&identity), 1e-5f);

    float det = 0;
    D3DXMatrixScaling(&m, 2, 2, 2);
    ASSERT_NE(D3DXMatrixInverse(&m, &det, &m), nullptr);
    // The scaling has 1 in its last diagonal element, so the determinant is 2 * 2 * 2 = 8 and the
    // inverse has 0.5 in the first three.
    EXPECT_EQ(det, 8.0f);
    EXPECT_EQ(m._22, 0.5f);
}

TEST(MatrixInverse, SingularMatrixFailsAndLeavesTheOutputs) {
    D3DXMATRIX m;
    // A zero x scale makes the determinant 0. The value 42 and the copy of the matrix show whether
    // the failed call wrote anything.
    D3DXMatrixScaling(&m, 0, 1, 1);
    const D3DXMATRIX before = m;
    float det = 42.0f;
    EXPECT_EQ(D3DXMatrixInverse(&m, &det, &m), nullptr);
    EXPECT_TRUE(m == before);
    EXPECT_EQ(det, 42.0f);
}

TEST(MatrixDeterminant, BothFormsAgreeWithTheProductRule) {
    // det(A B) = det(A) det(B), and a row swap flips the sign.
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &kGeneral, &kProjective);
    // The factors are 5.375 and 4, so 21.5 is expected; the tolerance leaves room for rounding in
    // the product.
    const float expected = D3DXMatrixDeterminant(&kGeneral) * D3DXMatrixDeterminant(&kProjective);
    EXPECT_NEAR(D3DXMatrixDeterminant(&product), expected, 1e-3f);
    EXPECT_NEAR(D3DXMatrixfDeterminant(&product), expected, 1e-3f);
    EXPECT_NEAR(D3DXMatrixfDeterminant(&kProjective), D3DXMatrixDeterminant(&kProjective), 1e-4f);

    D3DXMATRIX swapped = kProjective;
    // Whole rows are exchanged, the fourth column included; a partial swap would not simply negate
    // the determinant.
    for (int c = 0; c < 4; ++c) std::swap(swapped.m[0][c], swapped.m[2][c]);
    EXPECT_NEAR(D3DXMatrixDeterminant(&swapped), -D3DXMatrixDeterminant(&kProjective), 1e-4f);
    D3DXMATRIX s;
    EXPECT_EQ(D3DXMatrixDeterminant(D3DXMatrixScaling(&s, 2, 3, 4)), 24.0f);
}

TEST(MatrixProjection, PerspectiveFovRHMapsNearAndFarToDepthZeroAndOne) {
    D3DXMATRIX p;
    // The right-handed view looks along -z, so the near plane lies at z = -1 and the far one at z
    // = -100.
    D3DXMatrixPerspectiveFovRH(&p, kHalfPi, 1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(TransformPoint(p, {0, 0, -1}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(p, {0, 0, -100}).z, 1.0f, 1e-6f);
    // A 90 degree field of view puts the edge of the near plane at the edge of clip space.
    EXPECT_NEAR(TransformPoint(p, {0, 1, -1}).y, 1.0f, 1e-6f);

    // With a 90 degree vertical field the half height at distance 1 is 1; the aspect ratio 2 makes
    // the half width 2, so x = 2 lands on the edge.
    D3DXMatrixPerspectiveFovLH(&p, kHalfPi, 2.0f, 1.0f, 100.0f);
    EXPECT_NEAR(TransformPoint(p, {0, 0, 1}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(p, {0, 0, 100}).z, 1.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(p, {2, 0, 1}).x, 1.0f, 1e-6f);
}

TEST(MatrixProjection, OrthographicMapsTheBoxOntoClipSpace) {
    D3DXMATRIX p;
    // Width 4 and height 2 give x from -2 to 2 and y from -1 to 1; depth runs from z = -1 to z =
    // -11. Opposite corners are checked.
    D3DXMatrixOrthoRH(&p, 4, 2, 1, 11);
    ExpectNear(TransformPoint(p, {2, -1, -1}), {1, -1, 0});
    ExpectNear(TransformPoint(p, {-2, 1, -11}), {-1, 1, 1});
    D3DXMatrixOrthoLH(&p, 4, 2, 1, 11);
    ExpectNear(TransformPoint(p, {2, -1, 11}), {1, -1, 1});
    // This form takes the limits themselves: left 1, right 3, bottom -2, top 4, then the depths 0
    // and 10.
    D3DXMatrixOrthoOffCenterLH(&p, 1, 3, -2, 4, 0, 10);
    ExpectNear(TransformPoint(p, {1, -2, 0}), {-1, -1, 0});
    ExpectNear(TransformPoint(p, {3, 4, 10}), {1, 1, 1});
    D3DXMatrixOrthoOffCenterRH(&p, 1, 3, -2, 4, 0, 10);
    ExpectNear(TransformPoint(p, {3, 4, -10}), {1, 1, 1});
}

TEST(MatrixProjection, CentredOffCenterEqualsThePlainForm) {
    // A zero may carry the other sign, which the value comparison ignores.
    D3DXMATRIX plain;
    D3DXMATRIX offCenter;
    D3DXMatrixPerspectiveLH(&plain, 4, 3, 0.5f, 50);
    // The limits -2 to 2 and -1.5 to 1.5 are the width 4 and height 3 of the plain form, centred.
    // The tolerance of 0 asks for equal values.
    D3DXMatrixPerspectiveOffCenterLH(&offCenter, -2, 2, -1.5f, 1.5f, 0.5f, 50);
    ExpectNear(offCenter, plain, 0.0f);
    D3DXMatrixPerspectiveRH(&plain, 4, 3, 0.5f, 50);
    D3DXMatrixPerspectiveOffCenterRH(&offCenter, -2, 2, -1.5f, 1.5f, 0.5f, 50);
    ExpectNear(offCenter, plain, 0.0f);
    // An off-centre window maps its own corners to the corners of clip space.
    D3DXMatrixPerspectiveOffCenterRH(&offCenter, 1, 3, 0, 2, 1, 10);
    ExpectNear(TransformPoint(offCenter, {3, 2, -1}), {1, 1, 0}, 1e-6f);
    D3DXMatrixPerspectiveOffCenterLH(&offCenter, 1, 3, 0, 2, 1, 10);
    ExpectNear(TransformPoint(offCenter, {3, 2, 1}), {1, 1, 0}, 1e-6f);
    ExpectNear(TransformPoint(offCenter, {30, 0, 10}), {1, -1, 1}, 1e-6f);
}

TEST(MatrixView, LookAtPutsTheTargetOnTheViewAxis) {
    const D3DXVECTOR3 eye(3, 4, 5);
    const D3DXVECTOR3 at(1, 0, -1);
    const D3DXVECTOR3 up(0, 1, 0);
    // The eye is (2, 4, 6) away from the target, so the distance is the root of 56, about 7.48.
    const float distance = std::sqrt(4.0f + 16.0f + 36.0f);
    D3DXMATRIX v;
    D3DXMatrixLookAtRH(&v, &eye, &at, &up);
    ExpectNear(TransformPoint(v, eye), {0, 0, 0}, 1e-5f);
    // In the right-handed view the target lies at negative z, in the left-handed one below at
    // positive z.
    ExpectNear(TransformPoint(v, at), {0, 0, -distance}, 1e-5f);
    // A point one unit above the eye must have a positive y in the view, or the picture would be
    // upside down.
    EXPECT_GT(TransformPoint(v, {3, 5, 5}).y, 0.0f);
    D3DXMatrixLookAtLH(&v, &eye, &at, &up);
    ExpectNear(TransformPoint(v, at), {0, 0, distance}, 1e-5f);
    // A determinant of 1 means the view neither scales nor mirrors.
    EXPECT_NEAR(D3DXMatrixDeterminant(&v), 1.0f, 1e-5f);

    // Looking along the up vector gives zero x and y axes, not NaN.
    const D3DXVECTOR3 above(1, 10, -1);
    // The eye is straight above the target, so the cross product of up with the z axis is zero and
    // has no direction to normalise. The z axis itself stays valid and points up, hence the 1 in
    // _23.
    D3DXMatrixLookAtRH(&v, &above, &at, &up);
    EXPECT_EQ(v._11, 0.0f);
    EXPECT_EQ(v._12, 0.0f);
    EXPECT_FLOAT_EQ(v._23, 1.0f);
}

TEST(MatrixPlanar, ReflectMirrorsInAnUnnormalisedPlane) {
    const D3DXPLANE plane(0, 2, 0, -2);  // y = 1
    D3DXMATRIX r;
    D3DXMatrixReflect(&r, &plane);
    // The height 3 is 2 above the plane, so the image lies 2 below it at -1. Without normalising
    // the plane the distance would come out wrong.
    ExpectNear(TransformPoint(r, {0, 3, 0}), {0, -1, 0});
    ExpectNear(TransformPoint(r, {5, 1, -2}), {5, 1, -2});
    const D3DXPLANE slanted(1, 1, 0, 0);
    D3DXMatrixReflect(&r, &slanted);
    // Mirroring in x + y = 0 swaps x and y and changes both signs, and z is kept.
    ExpectNear(TransformPoint(r, {1, 0, 3}), {0, -1, 3}, 1e-6f);
}

TEST(MatrixPlanar, ShadowFlattensAlongTheLight) {
    const D3DXPLANE ground(0, 1, 0, 0);
    // A w of 0 makes the light a direction, so y drops to the ground with x and z unchanged; a w
    // of 1 further down makes it a point.
    const D3DXVECTOR4 sun(0, 1, 0, 0);
    D3DXMATRIX s;
    D3DXMatrixShadow(&s, &sun, &ground);
    ExpectNear(TransformPoint(s, {1, 5, 2}), {1, 0, 2});
    // A point light at (0, 4, 0): (2, 2, 0) lies halfway, so its shadow is twice as far out.
    const D3DXVECTOR4 lamp(0, 4, 0, 1);
    // The normal of length 3 describes the same plane and must not change the shadow.
    const D3DXPLANE scaledGround(0, 3, 0, 0);
    D3DXMatrixShadow(&s, &lamp, &scaledGround);
    ExpectNear(TransformPoint(s, {2, 2, 0}), {4, 0, 0}, 1e-6f);
}

TEST(MatrixDecompose, SplitsScaleRotationAndTranslation) {
    D3DXMATRIX scale;
    D3DXMATRIX rotation;
    // Scaling, rotation and translation are applied in this order, the one the decomposition
    // assumes. The scales are then the lengths of the first three rows, and the translation is the
    // last row.
    D3DXMATRIX m = *D3DXMatrixScaling(&scale, 2, 3, 4);
    m *= *D3DXMatrixRotationY(&rotation, 0.8f);
    m *= Translation(1, 2, 3);
    D3DXVECTOR3 s;
    D3DXVECTOR3 t;
    D3DXQUATERNION q;
    ASSERT_TRUE(D3DXMatrixDecompose(&s, &q, &t, &m));
    ExpectNear(s, {2, 3, 4}, 1e-6f);
    ExpectNear(t, {1, 2, 3}, 0.0f);
    const D3DXVECTOR3 yAxis(0, 1, 0);
    D3DXQUATERNION expected;
    // A matrix does not fix the sign of its quaternion: q and -q turn vectors the same way.
    test::ExpectSameRotation(q, *D3DXQuaternionRotationAxis(&expected, &yAxis, 0.8f), 1e-6f);

    // A zero scale fails with the rotation unwritten.
    D3DXMatrixScaling(&m, 1, 0, 1);
    const D3DXQUATERNION marker(9, 9, 9, 9);
    q = marker;
    EXPECT_FALSE(D3DXMatrixDecompose(&s, &q, &t, &m));
    EXPECT_EQ(q.x, 9.0f);
    EXPECT_EQ(s.y, 0.0f);
}

TEST(MatrixComposition, AffineTurnsAboutTheCentre) {
    const D3DXVECTOR3 centre(1, 0, 0);
    const D3DXVECTOR3 zAxis(0, 0, 1);
    D3DXQUATERNION halfTurn;
    D3DXQuaternionRotationAxis(&halfTurn, &zAxis, std::numbers::pi_v<float>);
    D3DXMATRIX m;
    D3DXMatrixAffineTransformation(&m, 1.0f, &centre, &halfTurn, nullptr);
    // The point is 1 to the right of the centre, so the half turn puts it 1 to the left, at 0.
    ExpectNear(TransformPoint(m, {2, 0, 0}), {0, 0, 0}, 1e-6f);

    const D3DXVECTOR3 move(0, 0, 5);
    D3DXMatrixAffineTransformation(&m, 2.0f, nullptr, &halfTurn, &move);
    // Doubling gives (2, 0, 0), the half turn about the origin (-2, 0, 0), and the move adds 5 to
    // z.
    ExpectNear(TransformPoint(m, {1, 0, 0}), {-2, 0, 5}, 1e-6f);
    // The centre belongs to the rotation alone. Without a rotation it has no effect, and the
    // scaling stays about the origin.
    D3DXMatrixAffineTransformation(&m, 3.0f, &centre, nullptr, nullptr);
    D3DXMATRIX scaling;
    EXPECT_TRUE(m == *D3DXMatrixScaling(&scaling, 3, 3, 3));
}

TEST(MatrixComposition, FullTransformationScalesAlongRotatedAxesAboutACentre) {
    const D3DXVECTOR3 zAxis(0, 0, 1);
    D3DXQUATERNION eighth;
    D3DXQuaternionRotationAxis(&eighth, &zAxis, std::numbers::pi_v<float> / 4.0f);
    const D3DXVECTOR3 scaling(2, 1, 1);
    const D3DXVECTOR3 centre(1, 1, 0);
    D3DXMATRIX m;
    // Stretching by 2 along the diagonal (1, 1) about (1, 1): (2, 2) moves to (1 + 2, 1 + 2);
    // (0, 2) lies across the diagonal and stays.
    D3DXMatrixTransformation(&m, &centre, &eighth, &scaling, nullptr, nullptr, nullptr);
    ExpectNear(TransformPoint(m, {2, 2, 0}), {3, 3, 0}, 1e-5f);
    ExpectNear(TransformPoint(m, {0, 2, 0}), {0, 2, 0}, 1e-5f);

    D3DXQUATERNION quarter;
    D3DXQuaternionRotationAxis(&quarter, &zAxis, kHalfPi);
    const D3DXVECTOR3 move(10, 0, 0);
    // The scaling has no centre here and works about the origin. Relative to the rotation centre
    // the scaled point is (1, -1), which a quarter turn takes to (1, 1).
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scaling, &centre, &quarter, &move);
    // (1, 0) scales to (2, 0), turns a quarter about (1, 1) to (2, 2), then moves.
    ExpectNear(TransformPoint(m, {1, 0, 0}), {12, 2, 0}, 1e-5f);

    D3DXMATRIX identity;
    // A centre or scaling rotation is undone after the step it surrounds, so with no scaling and
    // no rotation nothing remains.
    D3DXMatrixTransformation(&m, &centre, &eighth, nullptr, &centre, nullptr, nullptr);
    EXPECT_TRUE(m == *D3DXMatrixIdentity(&identity));
}

}  // namespace
