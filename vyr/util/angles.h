#pragma once

#include "vyr/math/matrix_types.h"

namespace vyr {

// The angles of D3DXMatrixRotationYawPitchRoll (radians) from the rotation part of m; scale and
// translation are ignored. False at gimbal lock (pitch at +-pi/2), where roll is 0 and yaw takes
// the whole turn about the vertical. A matrix without a rotation part gives 0, 0, 0.
bool VYR_GetYawPitchRollFromMatrix(const D3DXMATRIX& m, float& yaw, float& pitch, float& roll);

// Degrees in [0, 360) about y, from +x through -z; 0 for a vector along y.
float VYR_Longitude(const D3DXVECTOR3& v);

// Degrees in [-90, 90] above the xz plane; 0 for the zero vector.
float VYR_Latitude(const D3DXVECTOR3& v);

// v with y set to |v| sin(latitude), latitude in degrees; x and z are not rescaled.
D3DXVECTOR3 VYR_SetLatitude(const D3DXVECTOR3& v, float latitude);

}  // namespace vyr
