#include <cmath>

#include "vyr/math/matrix_functions.h"

// Each projection starts from all zeros. No divisor is checked: equal near and far distances, a
// zero extent, field of view or aspect give infinite or NaN elements.

namespace vyr {
namespace {

// A left-handed view looks down +z, a right-handed one down -z. The two forms of a projection
// differ only in the terms that read view z, so each is written once with the hand as a value.
enum class Hand { Left, Right };

// v for the left hand, -v for the right.
float Signed(Hand hand, float v) {
    return hand == Hand::Left ? v : -v;
}

// a - b for the left hand, b - a for the right (not -(a - b), which would turn a zero extent's
// +0 into -0 and so flip the sign of the infinity it gives).
float Difference(Hand hand, float a, float b) {
    return hand == Hand::Left ? a - b : b - a;
}

D3DXMATRIX* Cleared(D3DXMATRIX* out) {
    *out = D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return out;
}

D3DXMATRIX* Ortho(D3DXMATRIX* out, Hand hand, float w, float h, float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f / w;
    m[1][1] = 2.0f / h;
    m[2][2] = Signed(hand, 1.0f) / (zf - zn);
    m[3][2] = -zn / (zf - zn);
    m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX* OrthoOffCenter(D3DXMATRIX* out, Hand hand, float l, float r, float b, float t, float zn,
                           float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[2][2] = Signed(hand, 1.0f) / (zf - zn);
    m[3][0] = -(r + l) / (r - l);
    m[3][1] = (b + t) / (b - t);
    m[3][2] = -zn / (zf - zn);
    m[3][3] = 1.0f;
    return out;
}

// Clip w is view z for the left hand and -z for the right; depth runs from 0 at the near plane
// to 1 at the far one in both.
D3DXMATRIX* Perspective(D3DXMATRIX* out, Hand hand, float w, float h, float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / w;
    m[1][1] = 2.0f * zn / h;
    m[2][2] = Signed(hand, zf) / (zf - zn);
    m[2][3] = Signed(hand, 1.0f);
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

// ys = 1 / tan(fovy / 2), the half angle in float, the tangent, reciprocal and ys / aspect in
// double; q = zf / (zf - zn) in float.
D3DXMATRIX* PerspectiveFov(D3DXMATRIX* out, Hand hand, float fovy, float aspect, float zn,
                           float zf) {
    const double ys = 1.0 / std::tan(static_cast<double>(fovy / 2.0f));
    const float q = zf / (zf - zn);
    auto& m = Cleared(out)->m;
    m[0][0] = static_cast<float>(ys / aspect);
    m[1][1] = static_cast<float>(ys);
    m[2][2] = Signed(hand, q);
    m[2][3] = Signed(hand, 1.0f);
    m[3][2] = -q * zn;
    return out;
}

// Row 2 shifts x and y in proportion to view z, which centres the window on the view axis.
D3DXMATRIX* PerspectiveOffCenter(D3DXMATRIX* out, Hand hand, float l, float r, float b, float t,
                                 float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / (r - l);
    m[1][1] = 2.0f * zn / (t - b);
    m[2][0] = (l + r) / Difference(hand, l, r);
    m[2][1] = (t + b) / Difference(hand, b, t);
    m[2][2] = Signed(hand, zf) / (zf - zn);
    m[2][3] = Signed(hand, 1.0f);
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

}  // namespace

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    return Ortho(out, Hand::Left, w, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    return Ortho(out, Hand::Right, w, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                       float zn, float zf) {
    return OrthoOffCenter(out, Hand::Left, l, r, b, t, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                       float zn, float zf) {
    return OrthoOffCenter(out, Hand::Right, l, r, b, t, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    return Perspective(out, Hand::Left, w, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    return Perspective(out, Hand::Right, w, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
    return PerspectiveFov(out, Hand::Left, fovy, aspect, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
    return PerspectiveFov(out, Hand::Right, fovy, aspect, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
    return PerspectiveOffCenter(out, Hand::Left, l, r, b, t, zn, zf);
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
    return PerspectiveOffCenter(out, Hand::Right, l, r, b, t, zn, zf);
}

}  // namespace vyr
