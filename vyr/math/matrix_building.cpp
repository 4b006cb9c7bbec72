/*
 * Fills 4 x 4 matrices for row vectors: a point (x, y, z, 1) stands to the left, so row i is the
 * image of axis i and row 3 is the offset. Each builder sets the identity, directly or through a
 * helper, and then overwrites just the elements that differ, so the rotations keep the identity's
 * row 3 and column 3. The turns about X, Y and Z share one helper that takes the two axes of the
 * plane.
 */
#include <cmath>

#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {
namespace {

// The turn in the plane of axes i and j that carries axis i toward axis j.
D3DXMATRIX* PlaneRotation(D3DXMATRIX* out, float angle, int i, int j) {
    float s = 0.0f;
    float c = 0.0f;
    sincosf(angle, s, c);
    D3DXMatrixIdentity(out);
    // Row i gets c on axis i and s on axis j: with i = 0, j = 1 and a quarter turn, (1, 0, 0) goes
    // to about (0, 1, 0).
    out->m[i][i] = c;
    out->m[i][j] = s;
    out->m[j][i] = -s;
    out->m[j][j] = c;
    return out;
}

}  // namespace

void sincosf(float angle, float& sine, float& cosine) {
    sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1.0f, 0.0f, 0.0f, 0.0f,  //
                      0.0f, 1.0f, 0.0f, 0.0f,  //
                      0.0f, 0.0f, 1.0f, 0.0f,  //
                      0.0f, 0.0f, 0.0f, 1.0f);
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    // Has to come first: it writes all sixteen elements and would wipe an offset stored before it.
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    return PlaneRotation(out, angle, 1, 2);
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    // The order 2, 0 turns Z toward X; 0, 2 would reverse the turn.
    return PlaneRotation(out, angle, 2, 0);
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    return PlaneRotation(out, angle, 0, 1);
}

// Every element is evaluated in double from the normalised float axis.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    const double x = n.x;
    const double y = n.y;
    const double z = n.z;
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    const double t = 1.0 - c;
    // The axis has been read into n by now, so it may lie inside out.
    D3DXMatrixIdentity(out);
    auto& m = out->m;
    m[0][0] = static_cast<float>(t * x * x + c);
    m[0][1] = static_cast<float>(t * y * x + s * z);
    m[0][2] = static_cast<float>(t * z * x - s * y);
    m[1][0] = static_cast<float>(t * x * y - s * z);
    m[1][1] = static_cast<float>(t * y * y + c);
    m[1][2] = static_cast<float>(t * z * y + s * x);
    m[2][0] = static_cast<float>(t * x * z + s * y);
    m[2][1] = static_cast<float>(t * y * z - s * x);
    m[2][2] = static_cast<float>(t * z * z + c);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x;
    const float y = q->y;
    const float z = q->z;
    const float w = q->w;
    D3DXMatrixIdentity(out);
    auto& m = out->m;
    // These forms give a rotation just for a q of unit length. (0, 0, 0.6, 0.8) gives m[0][0] = 1
    // - 2 * 0.36 = 0.28 and m[0][1] = 2 * 0.48 = 0.96, a turn of X toward Y; (0, 0, 2, 0) would
    // give m[0][0] = -7.
    m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m[0][1] = 2.0f * (x * y + z * w);
    m[0][2] = 2.0f * (x * z - y * w);
    m[1][0] = 2.0f * (x * y - z * w);
    m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m[1][2] = 2.0f * (y * z + x * w);
    m[2][0] = 2.0f * (x * z + y * w);
    m[2][1] = 2.0f * (y * z - x * w);
    m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

// Sines and cosines in double rounded to float, the products in float.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    float sy = 0.0f;
    float cy = 0.0f;
    float sp = 0.0f;
    float cp = 0.0f;
    float sr = 0.0f;
    float cr = 0.0f;
    sincosf(yaw, sy, cy);
    sincosf(pitch, sp, cp);
    sincosf(roll, sr, cr);
    D3DXMatrixIdentity(out);
    auto& m = out->m;
    // At a pitch of a quarter turn cp is about 0 and sp is 1, so this element becomes cos(yaw -
    // roll): yaw and roll then turn about the same axis.
    m[0][0] = sy * sp * sr + cy * cr;
    m[0][1] = cp * sr;
    m[0][2] = cy * sp * sr - sy * cr;
    m[1][0] = sy * sp * cr - cy * sr;
    m[1][1] = cp * cr;
    m[1][2] = cy * sp * cr + sy * sr;
    m[2][0] = sy * cp;
    m[2][1] = -sp;
    m[2][2] = cy * cp;
    return out;
}

}  // namespace vyr
