/*
 * Compares float matrices, vectors and quaternions component by component with GoogleTest's
 * EXPECT_NEAR, each within an absolute tolerance. These expectations don't end the test, so one
 * call can report several wrong components. Rotations get their own check, which settles the sign
 * of the expected quaternion and then uses the plain comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include "vyr/math/float_math.h"

namespace test {

// Element-wise closeness of the float math types, with the element named on failure.
inline void ExpectNear(const vyr::D3DXMATRIX& actual, const vyr::D3DXMATRIX& expected,
                       float tolerance = 1e-6f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row and column are printed side by side, from 0: "element 12" is row 1, column 2.
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "element " << r << c;
        }
    }
}

inline void ExpectNear(const vyr::D3DXVECTOR3& actual, const vyr::D3DXVECTOR3& expected,
                       float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const vyr::D3DXVECTOR4& actual, const vyr::D3DXVECTOR4& expected,
                       float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const vyr::D3DXQUATERNION& actual, const vyr::D3DXQUATERNION& expected,
                       float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The same rotation: q or -q.
inline void ExpectSameRotation(const vyr::D3DXQUATERNION& actual,
                               const vyr::D3DXQUATERNION& expected, float tolerance = 1e-6f) {
    // A negative dot product means the two point to opposite sides, so the expected one is negated
    // first. For actual (0, 0, 0, 1) and expected (0, 0, 0, -1) the dot is -1, and the comparison
    // passes after the flip.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                      actual.w * expected.w;
    ExpectNear(actual, dot < 0.0f ? expected * -1.0f : expected, tolerance);
}

// Returns by value what the library function fills in through a pointer, so it can be used inside
// an expression.
inline vyr::D3DXMATRIX Identity() {
    vyr::D3DXMATRIX m;
    vyr::D3DXMatrixIdentity(&m);
    return m;
}

}  // namespace test
