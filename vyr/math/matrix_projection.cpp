#include <cmath>

#include "vyr/math/matrix_functions.h"

// Each projection starts from all zeros. No divisor is checked: equal near and far distances, a
// zero extent, field of view or aspect give infinite or NaN elements.

namespace vyr {
namespace {

D3DXMATRIX* Cleared(D3DXMATRIX* out) {
    *out = D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return out;
}

}  // namespace

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f / w;
    m[1][1] = 2.0f / h;
    m[2][2] = 1.0f / (zf - zn);
    m[3][2] = -zn / (zf - zn);
    m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    D3DXMatrixOrthoLH(out, w, h, zn, zf);
    out->m[2][2] = -1.0f / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                       float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[2][2] = 1.0f / (zf - zn);
    m[3][0] = -(r + l) / (r - l);
    m[3][1] = (b + t) / (b - t);
    m[3][2] = -zn / (zf - zn);
    m[3][3] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                       float zn, float zf) {
    D3DXMatrixOrthoOffCenterLH(out, l, r, b, t, zn, zf);
    out->m[2][2] = -1.0f / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / w;
    m[1][1] = 2.0f * zn / h;
    m[2][2] = zf / (zf - zn);
    m[2][3] = 1.0f;
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / w;
    m[1][1] = 2.0f * zn / h;
    m[2][2] = -zf / (zf - zn);
    m[2][3] = -1.0f;
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

// ys = 1 / tan(fovy / 2), the half angle in float, the tangent, reciprocal and ys / aspect in
// double; q = zf / (zf - zn) in float.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
    const double ys = 1.0 / std::tan(static_cast<double>(fovy / 2.0f));
    const float q = zf / (zf - zn);
    auto& m = Cleared(out)->m;
    m[0][0] = static_cast<float>(ys / aspect);
    m[1][1] = static_cast<float>(ys);
    m[2][2] = q;
    m[2][3] = 1.0f;
    m[3][2] = -q * zn;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
    const double ys = 1.0 / std::tan(static_cast<double>(fovy / 2.0f));
    const float q = zf / (zf - zn);
    auto& m = Cleared(out)->m;
    m[0][0] = static_cast<float>(ys / aspect);
    m[1][1] = static_cast<float>(ys);
    m[2][2] = -q;
    m[2][3] = -1.0f;
    m[3][2] = -q * zn;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / (r - l);
    m[1][1] = 2.0f * zn / (t - b);
    m[2][0] = (l + r) / (l - r);
    m[2][1] = (t + b) / (b - t);
    m[2][2] = zf / (zf - zn);
    m[2][3] = 1.0f;
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
    auto& m = Cleared(out)->m;
    m[0][0] = 2.0f * zn / (r - l);
    m[1][1] = 2.0f * zn / (t - b);
    m[2][0] = (l + r) / (r - l);
    m[2][1] = (t + b) / (t - b);
    m[2][2] = -zf / (zf - zn);
    m[2][3] = -1.0f;
    m[3][2] = -zf * zn / (zf - zn);
    return out;
}

}  // namespace vyr
