/*
 * Feeds known angles and directions to the angle functions and checks what comes back. Rotation
 * builds reference matrices with D3DX for VYR_GetYawPitchRollFromMatrix to take apart. Away from
 * gimbal lock the angles are compared directly; at gimbal lock the matrix is rebuilt from them and
 * compared instead, and the result is false. The longitude and latitude tests use vectors whose
 * degrees can be worked out by hand.
 */
#include "vyr/util/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using test::ExpectNear;
constexpr float kPi = std::numbers::pi_v<float>;

D3DXMATRIX Rotation(float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

TEST(YawPitchRoll, AnglesComeBackFromAScaledMovedRotation) {
    const struct {
        float yaw, pitch, roll;
    } cases[] = {{0, 0, 0}, {0.5f, 0.3f, -0.2f}, {-2.9f, -1.2f, 3.0f}, {3.1f, 1.5f, 1.0f}};
    for (const auto& c : cases) {
        D3DXMATRIX scale;
        D3DXMATRIX move;
        D3DXMatrixScaling(&scale, 2, 3, 0.5f);
        D3DXMatrixTranslation(&move, 4, -5, 6);
        D3DXMATRIX m = Rotation(c.yaw, c.pitch, c.roll);
        // D3DX transforms row vectors, so this product scales first, then turns, then moves. In
        // that order the scale just lengthens the rows of the rotation and can be divided out
        // again.
        D3DXMatrixMultiply(&m, &scale, &m);
        D3DXMatrixMultiply(&m, &m, &move);
        float yaw = 9;
        float pitch = 9;
        float roll = 9;
        EXPECT_TRUE(VYR_GetYawPitchRollFromMatrix(m, yaw, pitch, roll));
        EXPECT_NEAR(yaw, c.yaw, 1e-4f);
        EXPECT_NEAR(pitch, c.pitch, 1e-4f);
        EXPECT_NEAR(roll, c.roll, 1e-4f);
    }
}

TEST(YawPitchRoll, LookingStraightUpOrDownGivesTheSameTurn) {
    // Rounding in the decomposition puts the sine of the pitch on either side of 1; either way
    // the turn is gimbal lock, and the angles rebuild the rotation.
    for (const float pitch : {kPi / 2, -kPi / 2}) {
        for (int i = -8; i <= 8; ++i) {
            // With the pitch at a quarter turn, yaw and roll turn about the same axis, so the
            // whole turn is reported as yaw and roll is exactly 0.
            const D3DXMATRIX r = Rotation(0.37f * static_cast<float>(i), pitch, 0);
            float yaw = 0;
            float gotPitch = 0;
            float roll = 0;
            EXPECT_FALSE(VYR_GetYawPitchRollFromMatrix(r, yaw, gotPitch, roll)) << i;
            ASSERT_FALSE(std::isnan(yaw) || std::isnan(gotPitch) || std::isnan(roll)) << i;
            EXPECT_EQ(gotPitch, pitch);
            EXPECT_EQ(roll, 0);
            ExpectNear(Rotation(yaw, gotPitch, roll), r, 1e-5f);
        }
    }
}

TEST(YawPitchRoll, ExactlyUprightIsGimbalLock) {
    // A turn of exactly pi/2 about x, written out: rows (1 0 0), (0 0 1), (0 -1 0).
    const D3DXMATRIX up(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    float yaw = 9;
    float pitch = 9;
    float roll = 9;
    const bool unlocked = VYR_GetYawPitchRollFromMatrix(up, yaw, pitch, roll);
    EXPECT_NEAR(pitch, kPi / 2, 1e-3f);
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(roll, 0);
    EXPECT_EQ(pitch, kPi / 2);
    ExpectNear(Rotation(yaw, pitch, roll), up, 1e-5f);
}

TEST(YawPitchRoll, AMatrixWithoutRotationGivesZeros) {
    D3DXMATRIX flat;
    // Scaling y by 0 leaves a row of length 0, which holds no direction to take a rotation from.
    // The result is still true, because false stands for gimbal lock.
    D3DXMatrixScaling(&flat, 1, 0, 1);
    float yaw = 9;
    float pitch = 9;
    float roll = 9;
    EXPECT_TRUE(VYR_GetYawPitchRollFromMatrix(flat, yaw, pitch, roll));
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(roll, 0);
}

// The height y plays no part: (2, 7, -2) gives acos(2 / sqrt(8)) = 45. For z above 0 the angle is
// taken from 360, so (1, 0, 1) gives 360 - 45 = 315.
TEST(Longitude, DegreesFromXTowardMinusZ) {
    const struct {
        D3DXVECTOR3 v;
        float degrees;
    } cases[] = {{{1, 0, 0}, 0}, {{0, 0, -1}, 90}, {{-1, 0, 0}, 180}, {{0, 0, 1}, 270},
                 {{0, 5, 0}, 0}, {{2, 7, -2}, 45}, {{1, 0, 1}, 315}};
    for (const auto& c : cases) EXPECT_NEAR(VYR_Longitude(c.v), c.degrees, 1e-4f);
}

TEST(Longitude, AlmostAlongXStaysBelow360) {
    // 360 - acos(1) would be 360 itself.
    for (int i = 1; i < 2000; ++i) {
        const float x = 0.001f * static_cast<float>(i * i);
        // With z = x * 1e-4, z^2 is 1e-8 of x^2 and vanishes in a float sum, so the cosine rounds
        // to 1 although z is above 0.
        for (const float z : {0.0f, 1e-9f, -1e-9f, x * 1e-4f}) {
            const float longitude = VYR_Longitude(D3DXVECTOR3(x, 0, z));
            EXPECT_GE(longitude, 0) << x << " " << z;
            EXPECT_LT(longitude, 360) << x << " " << z;
        }
    }
}

TEST(Latitude, DegreesAboveTheGround) {
    EXPECT_NEAR(VYR_Latitude(D3DXVECTOR3(1, 1, 0)), 45, 1e-4f);
    EXPECT_NEAR(VYR_Latitude(D3DXVECTOR3(0, -2, 0)), -90, 1e-4f);
    EXPECT_NEAR(VYR_Latitude(D3DXVECTOR3(0, 3, 0)), 90, 1e-4f);
    EXPECT_EQ(VYR_Latitude(D3DXVECTOR3(0, 0, 0)), 0);
}

TEST(Latitude, SetLatitudeChangesYAlone) {
    // The new y is the length of the whole vector, old y included, times the sine: 2 * sin(30) =
    // 1, and (0, 3, 4) has length 5, so -90 gives -5.
    const D3DXVECTOR3 v = VYR_SetLatitude(D3DXVECTOR3(2, 0, 0), 30);
    ExpectNear(v, D3DXVECTOR3(2, 1, 0));
    ExpectNear(VYR_SetLatitude(D3DXVECTOR3(0, 3, 4), -90), D3DXVECTOR3(0, -5, 4));
}

}  // namespace
}  // namespace vyr
