/*
 * Checks the D3DX-style quaternion functions and, at the end, two colour adjustments. Components
 * are stored x, y, z, w with the scalar last. Since q and -q are the same rotation, many tests do
 * not compare components but build a matrix from the quaternion, or rotate a vector with it, and
 * compare those. AxisAngle supplies inputs and expected values for most tests, and ExpectRoundTrip
 * carries the checks for reading a quaternion from a matrix.
 */
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"
#include "vyr/math/color_functions.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/quaternion_functions.h"
#include "vyr/math/vector_functions.h"

namespace {

using namespace vyr;
using test::ExpectNear;
using test::ExpectSameRotation;

constexpr float kPi = std::numbers::pi_v<float>;

// The axis may have any length but zero: it is normalised, and the result is the unit axis times
// sin(angle / 2), with cos(angle / 2) as w.
D3DXQUATERNION AxisAngle(float x, float y, float z, float angle) {
    const D3DXVECTOR3 axis(x, y, z);
    D3DXQUATERNION q;
    return *D3DXQuaternionRotationAxis(&q, &axis, angle);
}

// The rotation goes through the matrix builder, so a fault there shows in the tests that use this
// helper too.
D3DXVECTOR3 Rotate(const D3DXQUATERNION& q, const D3DXVECTOR3& v) {
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &q);
    D3DXVECTOR3 out;
    return *D3DXVec3TransformNormal(&out, &v, &m);
}

// The quaternion read back from a rotation matrix builds that matrix again.
void ExpectRoundTrip(const D3DXMATRIX& rotation, float tolerance) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &rotation);
    // Checked apart from the matrix, so that a quaternion of wrong length is reported as such.
    EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, tolerance);
    D3DXMATRIX back;
    D3DXMatrixRotationQuaternion(&back, &q);
    // The upper 3x3 part is compared and the last row left out, so view and world matrices with a
    // translation can be passed in as well.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(back.m[r][c], rotation.m[r][c], tolerance) << "element " << r << c;
        }
    }
}

TEST(QuaternionAlgebra, MultiplyAppliesTheFirstRotationFirst) {
    const D3DXQUATERNION aboutX = AxisAngle(1, 0, 0, kPi / 2);
    const D3DXQUATERNION aboutY = AxisAngle(0, 1, 0, kPi / 2);
    D3DXQUATERNION both;
    D3DXQuaternionMultiply(&both, &aboutX, &aboutY);
    // The turn about x takes y to z, then the turn about y takes z to x. In the other order the
    // vector would end on z.
    ExpectNear(Rotate(both, {0, 1, 0}), {1, 0, 0}, 1e-6f);

    D3DXMATRIX mx;
    D3DXMATRIX my;
    D3DXMatrixRotationQuaternion(&mx, &aboutX);
    D3DXMatrixRotationQuaternion(&my, &aboutY);
    // Quaternion and matrix products use the same order, so the two can be exchanged factor by
    // factor.
    mx *= my;
    D3DXMATRIX fromProduct;
    ExpectNear(*D3DXMatrixRotationQuaternion(&fromProduct, &both), mx, 1e-6f);

    // An output that aliases an input still receives the whole product.
    D3DXQUATERNION inPlace = aboutX;
    D3DXQuaternionMultiply(&inPlace, &inPlace, &aboutY);
    ExpectNear(inPlace, both, 0.0f);
}

TEST(QuaternionAlgebra, ConjugateInverseAndNormalize) {
    const D3DXQUATERNION q(1, 2, 3, 4);
    D3DXQUATERNION out;
    ExpectNear(*D3DXQuaternionConjugate(&out, &q), {-1, -2, -3, 4}, 0.0f);
    // The inverse is the conjugate divided by the squared length, here 1 + 4 + 9 + 16 = 30; the
    // conjugate alone would give a product with w = 30.
    D3DXQuaternionInverse(&out, &q);
    D3DXQUATERNION product;
    D3DXQuaternionMultiply(&product, &q, &out);
    ExpectNear(product, {0, 0, 0, 1}, 1e-6f);
    const D3DXQUATERNION zero(0, 0, 0, 0);
    // A zero quaternion has no inverse or direction; both calls return zero instead of dividing by
    // its length.
    ExpectNear(*D3DXQuaternionInverse(&out, &zero), zero, 0.0f);
    ExpectNear(*D3DXQuaternionNormalize(&out, &zero), zero, 0.0f);
    const D3DXQUATERNION big(0, 3, 0, 4);
    // The length is 5, from 3 and 4, so the parts become 0.6 and 0.8.
    ExpectNear(*D3DXQuaternionNormalize(&out, &big), {0, 0.6f, 0, 0.8f}, 1e-7f);
    EXPECT_EQ(D3DXQuaternionLengthSq(&big), 25.0f);
    EXPECT_EQ(D3DXQuaternionDot(&q, &big), 22.0f);
}

TEST(QuaternionConversion, AxisAngleRoundTrip) {
    // The axis of length 5 shows that the builder normalises it; the half angle is 45 degrees,
    // whose sine is the 0.7071 expected below.
    const D3DXQUATERNION q = AxisAngle(0, 0, 5, kPi / 2);
    D3DXVECTOR3 axis;
    float angle = -1;
    D3DXQuaternionToAxisAngle(&q, &axis, &angle);
    // The axis keeps the length sin(angle / 2).
    ExpectNear(axis, {0, 0, 0.70710678f}, 1e-6f);
    EXPECT_NEAR(angle, kPi / 2, 1e-6f);

    const D3DXQUATERNION zero(0, 0, 0, 0);
    // A zero quaternion names no axis, so the x axis with angle 0 is reported.
    D3DXQuaternionToAxisAngle(&zero, &axis, &angle);
    EXPECT_EQ(axis, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(angle, 0.0f);
    // A scalar part just beyond 1 from rounding gives the angle 0, not NaN.
    const D3DXQUATERNION overOne(0, 0, 0, 1.0000001f);
    D3DXQuaternionToAxisAngle(&overOne, &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
}

TEST(QuaternionConversion, FromMatrixRoundTripsAtAnyAngle) {
    // The last two axes are not of unit length, so the matrix and quaternion builders must both
    // normalise them.
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-3, 0.5f, 0.1f}};
    // Near pi, w goes to 0 and the diagonal sum 1 + 2 cos(angle) to -1, so the matrix can no
    // longer be read by dividing by w. Beyond pi, w is negative, and the quaternion read back may
    // have the other sign.
    const float angles[] = {0.0f, 0.3f, 2.0f, 3.0f, 3.14f, kPi, 4.0f, 6.0f};
    for (const D3DXVECTOR3& axis : axes) {
        for (const float angle : angles) {
            // Adds the axis and angle to failures reported from inside the helpers.
            SCOPED_TRACE(testing::Message() << "axis " << axis.x << " " << axis.y << " " << axis.z
                                            << ", angle " << angle);
            D3DXMATRIX m;
            D3DXMatrixRotationAxis(&m, &axis, angle);
            ExpectRoundTrip(m, 2e-6f);
            D3DXQUATERNION q;
            D3DXQuaternionRotationMatrix(&q, &m);
            ExpectSameRotation(q, AxisAngle(axis.x, axis.y, axis.z, angle), 2e-6f);
        }
    }
}

TEST(QuaternionConversion, FromMatrixNearAHalfTurnOfAStoredCamera) {
    // This camera sees the origin from almost straight behind: its rotation is nearly a half turn,
    // m00 + m11 + m22 lies at or just above -1, and w is of the order of rounding noise.
    const D3DXVECTOR3 eye(0.09f, 250.0f, -500.0f);
    const D3DXVECTOR3 at(0, 0, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    // The camera's z axis points from the target back to the eye.
    D3DXVECTOR3 back;
    D3DXVec3Normalize(&back, &eye);

    // Kept as yaw and pitch: this matrix sums its diagonal to -0.99999976.
    D3DXQUATERNION stored;
    // The yaw is close to pi because back.z is negative and back.x tiny. The pitch is negated
    // since a positive turn about x tips the z axis towards -y, while back.y is positive.
    D3DXQuaternionRotationYawPitchRoll(&stored, std::atan2(back.x, back.z), -std::asin(back.y), 0);
    D3DXMATRIX turn;
    D3DXMatrixRotationQuaternion(&turn, &stored);
    ExpectRoundTrip(turn, 1e-5f);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &turn);
    ExpectSameRotation(q, stored, 1e-5f);
    ExpectNear(Rotate(q, {0, 0, 1}), back, 1e-5f);

    // Kept as a placement in world space, read back through the decomposition.
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    ExpectRoundTrip(view, 1e-5f);
    D3DXMATRIX world;
    // The inverse of the view places the camera in the world: its third row is the camera's z axis
    // and its last row the eye.
    ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &view), nullptr);
    ExpectRoundTrip(world, 1e-5f);
    D3DXVECTOR3 scale;
    D3DXVECTOR3 translation;
    ASSERT_TRUE(D3DXMatrixDecompose(&scale, &q, &translation, &world));
    ExpectNear(Rotate(q, {0, 0, 1}), back, 1e-5f);
    // In the left-handed view the z axis points towards the target, so this covers the opposite
    // facing.
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectRoundTrip(view, 1e-5f);
}

TEST(QuaternionConversion, YawPitchRollMatchesTheMatrix) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, 0.5f, 0, 0);
    ExpectNear(q, AxisAngle(0, 1, 0, 0.5f), 1e-7f);
    D3DXQuaternionRotationYawPitchRoll(&q, 0, 0, -1.2f);
    ExpectNear(q, AxisAngle(0, 0, 1, -1.2f), 1e-7f);
}

TEST(QuaternionSlerp, InterpolatesAlongTheArcWritten) {
    const D3DXQUATERNION identity(0, 0, 0, 1);
    const D3DXQUATERNION quarter = AxisAngle(0, 1, 0, kPi / 2);
    D3DXQUATERNION out;
    // Half of a quarter turn about y is 45 degrees; the weights 0 and 1 must give the end points
    // back.
    ExpectNear(*D3DXQuaternionSlerp(&out, &identity, &quarter, 0.5f), AxisAngle(0, 1, 0, kPi / 4),
               1e-6f);
    ExpectNear(*D3DXQuaternionSlerp(&out, &identity, &quarter, 0.0f), identity, 1e-6f);
    ExpectNear(*D3DXQuaternionSlerp(&out, &identity, &quarter, 1.0f), quarter, 1e-6f);

    // No flip to the shorter arc: towards -quarter the path goes the long way round, through
    // the rotation of -135 degrees (as a quaternion) at t = 0.5.
    const D3DXQUATERNION negated = quarter * -1.0f;
    D3DXQuaternionSlerp(&out, &identity, &negated, 0.5f);
    // The arc from the identity to the negated quaternion is 135 degrees in quaternion space, so
    // its middle has w = cos(67.5 degrees), and twice that angle is 135 degrees.
    const float angle = 2.0f * std::acos(out.w);
    EXPECT_NEAR(angle, kPi * 3 / 4, 1e-5f);

    // Identical and opposite quaternions take the linear weights.
    const D3DXQUATERNION q = AxisAngle(1, 1, 0, 0.7f);
    for (const float t : {0.0f, 0.25f, 0.9f}) {
        ExpectNear(*D3DXQuaternionSlerp(&out, &q, &q, t), q, 1e-6f);
    }
    const D3DXQUATERNION opposite = q * -1.0f;
    // Half of q and half of -q add up to zero, a result that is no rotation and is not normalised.
    ExpectNear(*D3DXQuaternionSlerp(&out, &q, &opposite, 0.5f), {0, 0, 0, 0}, 1e-7f);
}

TEST(QuaternionSlerp, DerivedInterpolations) {
    const D3DXQUATERNION a = AxisAngle(0, 0, 1, 0.2f);
    const D3DXQUATERNION b = AxisAngle(0, 0, 1, 1.0f);
    const D3DXQUATERNION c = AxisAngle(0, 0, 1, 0.6f);
    D3DXQUATERNION out;
    // The expected value is the plain weighted sum, shorter than 1 because a and b differ, so this
    // blend does not normalise its result.
    ExpectNear(*D3DXQuaternionNLerp(&out, &a, &b, 0.25f), a * 0.75f + b * 0.25f, 0.0f);
    // Along one axis every slerp stays on that axis, so the barycentric blend is the angle
    // 0.2 + f (1.0 - 0.2) + g (0.6 - 0.2).
    ExpectNear(*D3DXQuaternionBaryCentric(&out, &a, &b, &c, 0.25f, 0.5f),
               AxisAngle(0, 0, 1, 0.2f + 0.25f * 0.8f + 0.5f * 0.4f), 1e-6f);
    // Squad ends at its first and last quaternions.
    ExpectNear(*D3DXQuaternionSquad(&out, &a, &b, &c, &c, 0.0f), a, 1e-6f);
    // The inner quaternions enter with the weight 2t(1 - t), which is 0 at both ends.
    ExpectNear(*D3DXQuaternionSquad(&out, &a, &b, &c, &c, 1.0f), c, 1e-6f);
}

TEST(QuaternionExpLn, AreInverseOnUnitQuaternions) {
    const D3DXQUATERNION q = AxisAngle(1, -2, 0.5f, 1.3f);
    D3DXQUATERNION ln;
    D3DXQuaternionLn(&ln, &q);
    // The logarithm of a unit quaternion is its axis times half the angle, here 0.65, with w = 0;
    // the exponential turns that back into sine and cosine.
    EXPECT_EQ(ln.w, 0.0f);
    D3DXQUATERNION back;
    ExpectNear(*D3DXQuaternionExp(&back, &ln), q, 1e-6f);

    const D3DXQUATERNION identity(0, 0, 0, 1);
    ExpectNear(*D3DXQuaternionLn(&ln, &identity), {0, 0, 0, 0}, 0.0f);
    ExpectNear(*D3DXQuaternionExp(&back, &ln), identity, 0.0f);
    const D3DXQUATERNION fullTurn(0, 0, 0, -1);
    // With w = -1 the vector part is zero and gives no axis, so the logarithm is zero, as for the
    // identity.
    ExpectNear(*D3DXQuaternionLn(&ln, &fullTurn), {0, 0, 0, 0}, 0.0f);

    const D3DXQUATERNION large(1, 2, 3, 4);
    // A w of 4 is outside the range of the arc cosine; the vector part is then passed on unchanged
    // and w cleared.
    ExpectNear(*D3DXQuaternionLn(&ln, &large), {1, 2, 3, 0}, 0.0f);
}

TEST(QuaternionExpLn, LnOfAShortQuaternionLeavesTheOutputAndSaysSo) {
    const D3DXQUATERNION shortQ(0.1f, 0, 0, 0.5f);
    // The norm is about 0.51. The sevens show that the call leaves its output alone, although it
    // still returns the output pointer.
    D3DXQUATERNION out(7, 7, 7, 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(D3DXQuaternionLn(&out, &shortQ), &out);
    // Buffered output has to reach the captured stream before it is collected.
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    ExpectNear(out, {7, 7, 7, 7}, 0.0f);
    EXPECT_EQ(printed,
              "The quaternion (0.100000, 0.000000, 0.000000, 0.500000) has a norm <1. This should "
              "not happen.\n");
}

TEST(ColorAdjust, ContrastAndSaturationKeepAlphaAndDoNotClamp) {
    const D3DXCOLOR c(0.8f, 0.4f, 0.1f, 0.3f);
    D3DXCOLOR out;
    // Contrast scales the distance from 0.5: 0.8 gives 0.5 + 2 * 0.3 = 1.1 and 0.1 gives 0.5 - 2 *
    // 0.4 = -0.3, both left outside 0 to 1.
    D3DXColorAdjustContrast(&out, &c, 2.0f);
    EXPECT_FLOAT_EQ(out.r, 1.1f);
    EXPECT_FLOAT_EQ(out.g, 0.3f);
    EXPECT_FLOAT_EQ(out.b, -0.3f);
    EXPECT_EQ(out.a, 0.3f);

    // The three weights add up to 1, so a grey input keeps its value. Saturation blends from this
    // grey at 0 to the given colour at 1.
    const float grey = 0.8f * 0.2125f + 0.4f * 0.7154f + 0.1f * 0.0721f;
    D3DXColorAdjustSaturation(&out, &c, 0.0f);
    EXPECT_EQ(out.r, grey);
    EXPECT_EQ(out.g, grey);
    EXPECT_EQ(out.b, grey);
    EXPECT_EQ(out.a, 0.3f);
    D3DXCOLOR inPlace = c;
    // Full saturation must return the colour unchanged, here with the output written over the
    // input.
    D3DXColorAdjustSaturation(&inPlace, &inPlace, 1.0f);
    EXPECT_FLOAT_EQ(inPlace.r, 0.8f);
    EXPECT_FLOAT_EQ(inPlace.b, 0.1f);
}

}  // namespace
