#include "vyr/util/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/support/math_expect.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {
namespace {

using test::ExpectNear;

// Normalised device z of a view-space point.
float DepthOf(const D3DXMATRIX& proj, float z) {
    const D3DXVECTOR3 p(0, 0, z);
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &p, &proj);
    return ndc.z;
}

TEST(Projection, GLPerspective) {
    float m[16];
    for (float& f : m) f = 7;
    EXPECT_FLOAT_EQ(VYR_GenGLPerspProjMat(m, 90, 2, 1, 3), 1);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;

    // As a row-vector matrix it maps the near plane to depth -1 and the far plane to 1.
    float elements[16];
    VYR_GenGLPerspProjMat(elements, 60, 1.5f, 0.5f, 200);
    D3DXMATRIX proj;
    std::memcpy(proj.m, elements, sizeof elements);
    EXPECT_NEAR(DepthOf(proj, -0.5f), -1, 1e-5f);
    EXPECT_NEAR(DepthOf(proj, -200), 1, 1e-5f);
    float fovy = 0;
    float aspect = 0;
    VYR_GetFovynAspect(proj, fovy, aspect);
    EXPECT_NEAR(fovy, std::numbers::pi_v<float> / 3, 1e-6f);
    EXPECT_NEAR(aspect, 1.5f, 1e-6f);
}

TEST(Projection, NearAndFarOfARightHandedPerspective) {
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovRH(&proj, std::numbers::pi_v<float> / 4, 1.5f, 1, 100);
    float zNear = 0;
    float zFar = 0;
    VYR_GetNearFarDistance(proj, zNear, zFar);
    EXPECT_FLOAT_EQ(zNear, 1);
    EXPECT_NEAR(zFar, 100, 0.01f);

    const D3DXMATRIX infinite = VYR_InfiniteProjMat(proj);
    EXPECT_EQ(infinite._33, -1);
    EXPECT_FLOAT_EQ(infinite._43, -1);
    // Unchanged elsewhere; the near plane stays at depth 0, and nothing lies beyond depth 1.
    EXPECT_EQ(infinite._11, proj._11);
    EXPECT_EQ(infinite._34, proj._34);
    EXPECT_NEAR(DepthOf(infinite, -1), 0, 1e-6f);
    EXPECT_LT(DepthOf(infinite, -1e6f), 1);
    EXPECT_GT(DepthOf(infinite, -1e6f), 0.999f);
}

// The formula is the right-handed one with depth 0 to 1; an OpenGL matrix, as the viewer hands
// the context, reads a near distance of 2 n f / (n + f), and its infinite form keeps the near
// plane close to the real one.
TEST(Projection, NearAndFarOfAnOpenGLPerspective) {
    float elements[16];
    VYR_GenGLPerspProjMat(elements, 45, 1.5f, 1, 100);
    D3DXMATRIX proj;
    std::memcpy(proj.m, elements, sizeof elements);
    float zNear = 0;
    float zFar = 0;
    VYR_GetNearFarDistance(proj, zNear, zFar);
    EXPECT_NEAR(zNear, 2.0f * 100 / 101, 1e-5f);
    EXPECT_NEAR(zFar, 100, 1e-3f);

    const D3DXMATRIX infinite = VYR_InfiniteProjMat(proj);
    EXPECT_NEAR(DepthOf(infinite, -100.0f / 101), -1, 1e-5f);
    EXPECT_GT(DepthOf(infinite, -1e6f), 0.999f);
}

// Normalised device z of a view-space point under a clip-plane projection.
float ClipDepth(const D3DXMATRIX& proj, D3DXVECTOR3 p) {
    const D3DXVECTOR4 in(p.x, p.y, p.z, 1.0f);
    D3DXVECTOR4 clip;
    D3DXVec4Transform(&clip, &in, &proj);
    return clip.z / clip.w;
}

TEST(Projection, AClipPlaneBecomesTheNearPlane) {
    // The device projection as the context keeps it: the z flip, then a right-handed one.
    D3DXMATRIX flip;
    D3DXMATRIX perspective;
    D3DXMatrixScaling(&flip, 1, 1, -1);
    D3DXMatrixPerspectiveFovRH(&perspective, 0.8f, 1.0f, 1.0f, 100.0f);
    D3DXMATRIX device;
    D3DXMatrixMultiply(&device, &flip, &perspective);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // y = 0.5 in view space, keeping what lies above it; given unnormalised.
    const D3DXPLANE plane(0.0f, 2.0f, 0.0f, -1.0f);
    const D3DXMATRIX oblique = VYR_GetProjMatForClipPlane(plane, identity, identity, device);

    EXPECT_NEAR(ClipDepth(oblique, {0.0f, 0.5f, 5.0f}), -1.0f, 1e-5f);
    EXPECT_NEAR(ClipDepth(oblique, {1.0f, 0.5f, 20.0f}), -1.0f, 1e-5f);
    const float above = ClipDepth(oblique, {0.0f, 1.0f, 5.0f});
    EXPECT_GT(above, -1.0f);
    EXPECT_LE(above, 1.0f);
    EXPECT_LT(ClipDepth(oblique, {0.0f, 0.0f, 5.0f}), -1.0f);
    // Only the depth column changes.
    for (int row = 0; row < 4; ++row) {
        for (const int column : {0, 1, 3}) {
            EXPECT_EQ(oblique.m[row][column], device.m[row][column]) << row << column;
        }
    }
    // The view turns the plane with the scene: a camera moved up by 1 sees y = 1.5 as the plane.
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 0.0f, -1.0f, 0.0f);
    const D3DXPLANE world(0.0f, 1.0f, 0.0f, -1.5f);
    EXPECT_NEAR(
        ClipDepth(VYR_GetProjMatForClipPlane(world, view, identity, device), {0.0f, 0.5f, 5.0f}),
        -1.0f, 1e-5f);
}

TEST(Projection, Sign) {
    EXPECT_EQ(sgn(2.5), 1);
    EXPECT_EQ(sgn(-1e-30), -1);
    EXPECT_EQ(sgn(0.0), 0);
    EXPECT_EQ(sgn(-0.0), 0);
}

TEST(Projection, StereoEyesTurnTowardOnePoint) {
    const float separation = 2;
    const float distance = 10;
    const struct {
        void (*eye)(D3DXMATRIX*, float, float);
        float eyeX;
        float targetZ;
    } cases[] = {
        {VYR_MatrixLeftEye, -1, -distance},
        {VYR_MatrixRightEye, 1, -distance},
        {VYR_MatrixLeftEye_LH, -1, distance},
        {VYR_MatrixRightEye_LH, 1, distance},
    };
    for (const auto& c : cases) {
        D3DXMATRIX view;
        c.eye(&view, separation, distance);
        const D3DXVECTOR3 eye(c.eyeX, 0, 0);
        const D3DXVECTOR3 target(0, 0, c.targetZ);
        const D3DXVECTOR3 above(c.eyeX, 1, 0);
        D3DXVECTOR3 p;
        ExpectNear(*D3DXVec3TransformCoord(&p, &eye, &view), D3DXVECTOR3(0, 0, 0));
        // The target lies straight ahead: -z for the right-handed views, +z for the others.
        const float ahead = std::sqrt(101.0f) * (c.targetZ < 0 ? -1 : 1);
        ExpectNear(*D3DXVec3TransformCoord(&p, &target, &view), D3DXVECTOR3(0, 0, ahead));
        EXPECT_GT(D3DXVec3TransformCoord(&p, &above, &view)->y, 0.99f);
    }
}

}  // namespace
}  // namespace vyr
