#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {

bool CVYR::ComputePickRay(tagPOINT point, int32_t viewWidth, int32_t viewHeight,
                          D3DXVECTOR3& origin, D3DXVECTOR3& direction) const {
    if (viewWidth <= 0 || viewHeight <= 0) {
        return false;
    }
    const float w = static_cast<float>(viewWidth);
    const float h = static_cast<float>(viewHeight);
    const float nx = 2.0f * static_cast<float>(point.x) / w - 1.0f;
    const float ny = 2.0f * (h - static_cast<float>(point.y)) / h - 1.0f;
    // Two points of the ray in normalised device coordinates, on the near plane and beyond it.
    const D3DXVECTOR3 nearPoint(nx, ny, -1.0f);
    const D3DXVECTOR3 farPoint(nx, ny, -0.8f);

    // The inverse of a perspective matrix whose only non-zero elements are _11, _22, _33, _34
    // and _43, in closed form.
    const D3DXMATRIX& p = m_ProjMat;
    if (p._11 == 0.0f || p._22 == 0.0f || p._34 == 0.0f || p._43 == 0.0f) {
        return false;
    }
    D3DXMATRIX unproject;
    D3DXMatrixIdentity(&unproject);
    unproject._11 = 1.0f / p._11;
    unproject._22 = 1.0f / p._22;
    unproject._33 = 0.0f;
    unproject._34 = 1.0f / p._43;
    unproject._43 = 1.0f / p._34;
    unproject._44 = -p._33 / (p._34 * p._43);
    const D3DXMATRIX camera = GetCameraMatInDevice();

    D3DXVECTOR3 inCamera;
    D3DXVec3TransformCoord(&inCamera, &nearPoint, &unproject);
    D3DXVec3TransformCoord(&origin, &inCamera, &camera);
    D3DXVECTOR3 far;
    D3DXVec3TransformCoord(&inCamera, &farPoint, &unproject);
    D3DXVec3TransformCoord(&far, &inCamera, &camera);
    direction = far - origin;
    D3DXVec3Normalize(&direction, &direction);
    return true;
}

}  // namespace vyr
