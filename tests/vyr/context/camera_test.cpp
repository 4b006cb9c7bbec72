/*
 * Checks how a context combines the camera, projection and device rotation it is given into the
 * matrices it hands out. The helpers build the expected products from the library's own functions,
 * and the matrix comparisons are exact, so the order of the factors matters as much as their
 * values. With row vectors the left factor acts first, which is why the z flip stands on the left
 * of a projection.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/projection.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

D3DXMATRIX Scaling(float x, float y, float z) {
    D3DXMATRIX m;
    vyr::D3DXMatrixScaling(&m, x, y, z);
    return m;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    vyr::D3DXMatrixIdentity(&m);
    return m;
}

D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX m;
    vyr::D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// Float equality: a rotation by 0 holds -0 where the identity holds +0.
bool SameValues(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int i = 0; i < 16; ++i) {
        // The flat index splits into row and column: i = 6 reads m[1][2]. A NaN in either matrix
        // counts as a difference.
        if (a.m[i / 4][i % 4] != b.m[i / 4][i % 4]) {
            return false;
        }
    }
    return true;
}

TEST(CameraTest, StartingMatrices) {
    const CVYR context;
    EXPECT_EQ(context.GetViewMat(), Scaling(1.0f, 1.0f, -1.0f));
    EXPECT_EQ(context.GetCameraMat(), Identity());
    EXPECT_TRUE(SameValues(context.GetRotateMatForDevice(), Identity()));
    D3DXMATRIX perspective;
    // The field of view is given by its bits, as the product below has to match exactly.
    vyr::D3DXMatrixPerspectiveFovRH(&perspective, std::bit_cast<float>(0x3F490FDBU), 1.333f, 1.0f,
                                    1000.0f);
    EXPECT_EQ(context.m_DevProjMat, Product(Scaling(1.0f, 1.0f, -1.0f), perspective));
}

TEST(CameraTest, TheViewMatrixTakesTheCameraToTheOriginWithZFlipped) {
    CVYR context;
    D3DXMATRIX camera;
    vyr::D3DXMatrixTranslation(&camera, 0.0f, 0.0f, 10.0f);
    context.SetCameraMat(camera, 0, 15.0f, 105.0f);
    const D3DXMATRIX view = context.GetViewMat();
    D3DXVECTOR3 out;
    const D3DXVECTOR3 eye(0.0f, 0.0f, 10.0f);
    vyr::D3DXVec3TransformCoord(&out, &eye, &view);
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.z, 0.0f, 1e-6f);
    const D3DXVECTOR3 ahead(0.0f, 0.0f, 11.0f);
    vyr::D3DXVec3TransformCoord(&out, &ahead, &view);
    // The inverse camera brings z = 11 to 1 and the flip makes it -1.
    EXPECT_NEAR(out.z, -1.0f, 1e-6f);
    EXPECT_EQ(context.GetCameraMat(), camera);

    // A stereo eye multiplies its eye matrix into the view; an unknown type is a single view.
    D3DXMATRIX eyeMatrix;
    vyr::VYR_MatrixRightEye_LH(&eyeMatrix, 15.0f, 105.0f);
    const D3DXMATRIX single = context.GetViewMat();
    context.SetCameraMat(camera, 1, 15.0f, 105.0f);
    // The eye matrix stands on the right, so it acts on points already in view space.
    EXPECT_EQ(context.GetViewMat(), Product(single, eyeMatrix));
    context.SetCameraMat(camera, 7, 15.0f, 105.0f);
    EXPECT_EQ(context.GetViewMat(), single);
}

TEST(CameraTest, TheInfiniteFarPlaneAppliesOnlyWithoutTheFlag) {
    CVYR context;
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.5f, 1.0f, 100.0f);
    const D3DXMATRIX flip = Scaling(1.0f, 1.0f, -1.0f);
    context.m_bInfiniteProj = true;
    context.SetProjMat(projection, true);
    EXPECT_EQ(context.m_DevProjMat, Product(flip, projection));
    EXPECT_EQ(context.m_bLastProjFlag, 1);
    context.SetProjMat(projection, false);
    // The infinite far plane goes into the device matrix only; GetProjMat still returns the
    // projection as it was passed in.
    EXPECT_EQ(context.m_DevProjMat, Product(flip, vyr::VYR_InfiniteProjMat(projection)));
    EXPECT_EQ(context.GetProjMat(), projection);
}

TEST(CameraTest, TheDeviceRotationCountsInWholeDegreesForTheInDeviceMatrices) {
    CVYR context;
    context.m_DevRotation = 0.5f;
    // Half a degree leaves both in-device matrices unturned, yet GetRotateMatForDevice already
    // differs from the identity.
    EXPECT_EQ(context.GetViewMatInDevice(), context.GetViewMat());
    EXPECT_EQ(context.GetCameraMatInDevice(), context.GetCameraMat());
    EXPECT_FALSE(SameValues(context.GetRotateMatForDevice(), Identity()));

    context.m_DevRotation = 90.0f;
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationZ(&turn, 90.0f * 0.017453292f);
    EXPECT_EQ(context.GetViewMatInDevice(), Product(context.GetViewMat(), turn));
    vyr::D3DXMatrixRotationZ(&turn, -90.0f * 0.017453292f);
    // The camera takes the opposite turn on the left because inverting a product reverses it: the
    // inverse of turn(-90) * camera is the inverse camera times turn(+90), which agrees with the
    // view above.
    EXPECT_EQ(context.GetCameraMatInDevice(), Product(turn, context.GetCameraMat()));
}

}  // namespace
}  // namespace test
