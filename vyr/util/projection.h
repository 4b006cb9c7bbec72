#pragma once

#include "vyr/math/matrix_types.h"
#include "vyr/math/plane_type.h"

namespace vyr {

// Projections for row vectors, camera looking down -z (right-handed) unless named _LH.

// The OpenGL perspective matrix as 16 floats; the same array is the right-handed projection for
// row vectors. fovy in degrees. Returns 1 / tan(fovy / 2).
float VYR_GenGLPerspProjMat(float* m, float fovy, float aspect, float zNear, float zFar);

// Of a perspective matrix: the vertical field of view in radians and the aspect.
void VYR_GetFovynAspect(const D3DXMATRIX& m, float& fovy, float& aspect);

// Of a right-handed perspective matrix with the depth range 0 to 1: near = (3, 2) / (2, 2),
// far = (3, 2) / ((2, 2) + 1). A matrix with (2, 2) at 0 or -1 gives infinities. For an OpenGL
// matrix (depth -1 to 1) far is exact but near comes out as 2 near far / (near + far), about
// twice the real near plane; VYR_InfiniteProjMat of such a matrix moves its near plane closer by
// the fraction near / (near + far).
void VYR_GetNearFarDistance(const D3DXMATRIX& m, float& zNear, float& zFar);

// m with its far plane pushed to infinity.
D3DXMATRIX VYR_InfiniteProjMat(const D3DXMATRIX& m);

// The device projection with its near plane replaced by the clip plane (world space) seen
// through the view and the device rotation, the far plane moved to keep the depth range: what
// is drawn with it is clipped by the plane. The three matrices must be invertible.
D3DXMATRIX VYR_GetProjMatForClipPlane(const D3DXPLANE& clipPlane, const D3DXMATRIX& view,
                                      const D3DXMATRIX& deviceRotation,
                                      const D3DXMATRIX& deviceProjection);

// 1, -1 or 0.
int sgn(double x);

// Stereo eye views: the eye separation / 2 left or right of the origin, both turned toward the
// point at distance straight ahead of the origin.
void VYR_MatrixLeftEye(D3DXMATRIX* out, float separation, float distance);
void VYR_MatrixRightEye(D3DXMATRIX* out, float separation, float distance);
void VYR_MatrixLeftEye_LH(D3DXMATRIX* out, float separation, float distance);
void VYR_MatrixRightEye_LH(D3DXMATRIX* out, float separation, float distance);

}  // namespace vyr
