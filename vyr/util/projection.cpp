/*
 * Builds perspective matrices, reads their parameters back and alters their depth mapping, and
 * makes view matrices for a pair of eyes. The infinite projection depends on the near distance
 * recovered from the matrix it is given. The four eye functions differ in the signs and the
 * handedness they pass to one shared helper. Results depend on the arguments alone.
 */
#include "vyr/util/projection.h"

#include <cmath>

#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {

float VYR_GenGLPerspProjMat(float* m, float fovy, float aspect, float zNear, float zFar) {
    constexpr double kHalfDegree = 0.008726646259971648;  // pi / 360: half of fovy, in radians
    const auto t = static_cast<float>(zNear * std::tan(fovy * kHalfDegree));
    // zNear cancels out, leaving 1 / tan(fovy / 2), but it must not be 0, which would make this 0
    // / 0. A fovy of 90 gives t = zNear and k = 1.
    const float k = (zNear + zNear) / (t - (-t));
    for (int i = 0; i < 16; ++i) m[i] = 0;
    m[0] = k / aspect;
    m[5] = k;
    m[10] = -(zFar + zNear) / (zFar - zNear);
    m[11] = -1;
    m[14] = (zFar * zNear * -2) / (zFar - zNear);
    return k;
}

void VYR_GetFovynAspect(const D3DXMATRIX& m, float& fovy, float& aspect) {
    // _22 holds 1 / tan(fovy / 2), so a value of 1 gives half = pi / 4 and fovy = pi / 2.
    const float half = std::atan(1 / m._22);
    fovy = half + half;
    aspect = m._22 / m._11;
}

void VYR_GetNearFarDistance(const D3DXMATRIX& m, float& zNear, float& zFar) {
    // Near 1 and far 3 give _33 = -1.5 and _43 = -1.5; back come -1.5 / -1.5 = 1 and -1.5 / -0.5 =
    // 3.
    zNear = m._43 / m._33;
    zFar = m._43 / (m._33 + 1);
}

D3DXMATRIX VYR_InfiniteProjMat(const D3DXMATRIX& m) {
    D3DXMATRIX infinite = m;
    float zNear = 0;
    float zFar = 0;
    VYR_GetNearFarDistance(infinite, zNear, zFar);
    // These are the limits of far / (near - far) and near * far / (near - far) as far grows. With
    // near 1, a point at z = -1 still gets depth 0.
    infinite._33 = -1;
    infinite._43 = -zNear;
    return infinite;
}

D3DXMATRIX VYR_GetProjMatForClipPlane(const D3DXPLANE& clipPlane, const D3DXMATRIX& view,
                                      const D3DXMATRIX& deviceRotation,
                                      const D3DXMATRIX& deviceProjection) {
    // Planes transform by the inverse transpose; c is the plane in the camera's frame.
    D3DXMATRIX toCamera;
    // Row vectors meet the left matrix first: world to view, then the device's rotation.
    D3DXMatrixMultiply(&toCamera, &view, &deviceRotation);
    D3DXMatrixInverse(&toCamera, nullptr, &toCamera);
    D3DXMatrixTranspose(&toCamera, &toCamera);
    D3DXPLANE c;
    D3DXPlaneTransform(&c, &clipPlane, &toCamera);
    D3DXPlaneNormalize(&c, &c);

    // The corner of the view volume farthest behind the plane, in camera space.
    D3DXMATRIX projection = deviceProjection;
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &projection);
    D3DXVECTOR4 q(static_cast<float>(sgn(c.a)), static_cast<float>(sgn(c.b)), 1.0f, 1.0f);
    D3DXVec4Transform(&q, &q, &inverse);
    const D3DXVECTOR4 plane(c.a, c.b, c.c, c.d);
    const float scale = 2.0f / D3DXVec4Dot(&q, &plane);
    // Column 3 feeds clip z alone, so x, y and w, and with them the place on screen, stay those of
    // the device projection.
    projection._13 = plane.x * scale;
    projection._23 = plane.y * scale;
    projection._33 = plane.z * scale - 1.0f;
    projection._43 = plane.w * scale;
    return projection;
}

// A NaN fails both comparisons and gives 0.
int sgn(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

namespace {

// targetZ carries the sign of the viewing direction: negative for the right-handed views, which
// look down -z, and positive for the left-handed ones. eyeX and targetZ must not both be 0, or the
// eye would sit on its target and have no direction to look in.
void EyeView(D3DXMATRIX* out, float eyeX, float targetZ, bool rightHanded) {
    const D3DXVECTOR3 eye(eyeX, 0, 0);
    const D3DXVECTOR3 at(0, 0, targetZ);  // both eyes turn toward one point
    const D3DXVECTOR3 up(0, 1, 0);
    if (rightHanded) {
        D3DXMatrixLookAtRH(out, &eye, &at, &up);
    } else {
        D3DXMatrixLookAtLH(out, &eye, &at, &up);
    }
}

}  // namespace

void VYR_MatrixLeftEye(D3DXMATRIX* out, float separation, float distance) {
    // A separation of 6 puts this eye at x = -3 and the right one at x = 3.
    EyeView(out, -separation * 0.5f, -distance, true);
}

void VYR_MatrixRightEye(D3DXMATRIX* out, float separation, float distance) {
    EyeView(out, separation * 0.5f, -distance, true);
}

void VYR_MatrixLeftEye_LH(D3DXMATRIX* out, float separation, float distance) {
    EyeView(out, -separation * 0.5f, distance, false);
}

void VYR_MatrixRightEye_LH(D3DXMATRIX* out, float separation, float distance) {
    EyeView(out, separation * 0.5f, distance, false);
}

}  // namespace vyr
