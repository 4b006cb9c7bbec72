#include <bit>
#include <cstdint>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/util/projection.h"

namespace vyr {

// The engine keeps Direct3D's conventions (row vectors) and turns them into GL's by a z flip:
// both the device projection and the view matrix carry Scaling(1, 1, -1).

namespace {

D3DXMATRIX ZFlip() {
    D3DXMATRIX flip;
    D3DXMatrixScaling(&flip, 1.0f, 1.0f, -1.0f);
    return flip;
}

// Degrees to radians, as the device rotation has always been converted.
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

void CVYR::InitMatrices() {
    // pi / 4 as stored: 0x3F490FDB.
    const float quarterPi = std::bit_cast<float>(uint32_t{0x3F490FDB});
    D3DXMATRIX perspective;
    D3DXMatrixPerspectiveFovRH(&perspective, quarterPi, 1.333f, 1.0f, 1000.0f);
    m_DevProjMat = Product(ZFlip(), perspective);
    // No projection has been given yet.
    D3DXMatrixIdentity(&m_ProjMat);
    D3DXMatrixIdentity(&m_CameraMat);
    D3DXMatrixIdentity(&m_InvCameraMat);
    D3DXMatrixIdentity(&m_PrevCameraMat);
    m_ViewMat = ZFlip();
    m_MatrixStack.LoadIdentity();
}

void CVYR::SetProjMat(D3DXMATRIX projection, bool flag) {
    m_ProjMat = projection;
    m_bLastProjFlag = flag ? 1 : 0;
    if (!flag && m_bInfiniteProj) {
        projection = VYR_InfiniteProjMat(projection);
    }
    m_DevProjMat = Product(ZFlip(), projection);
}

void CVYR::SetCameraMat(D3DXMATRIX camera, int type, float eyeDistance, float focusDistance) {
    m_CameraMat = camera;
    D3DXMatrixInverse(&m_InvCameraMat, nullptr, &camera);
    m_ViewMat = Product(m_InvCameraMat, ZFlip());
    // Any type but the two stereo eyes is a single view.
    D3DXMATRIX eye;
    if (type == 1) {
        VYR_MatrixRightEye_LH(&eye, eyeDistance, focusDistance);
        m_ViewMat = Product(m_ViewMat, eye);
    } else if (type == 2) {
        VYR_MatrixLeftEye_LH(&eye, eyeDistance, focusDistance);
        m_ViewMat = Product(m_ViewMat, eye);
    }
}

D3DXMATRIX CVYR::GetRotateMatForDevice() const {
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, m_DevRotation * kRadiansPerDegree);
    return rotation;
}

// A rotation of less than a whole degree counts as none here.
D3DXMATRIX CVYR::GetViewMatInDevice() const {
    if (static_cast<int>(m_DevRotation) == 0) {
        return m_ViewMat;
    }
    return Product(m_ViewMat, GetRotateMatForDevice());
}

D3DXMATRIX CVYR::GetCameraMatInDevice() const {
    if (static_cast<int>(m_DevRotation) == 0) {
        return m_CameraMat;
    }
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, -m_DevRotation * kRadiansPerDegree);
    return Product(rotation, m_CameraMat);
}

}  // namespace vyr
