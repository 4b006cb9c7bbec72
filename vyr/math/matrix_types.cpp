/*
 * Builds a matrix from sixteen values given row by row, multiplies one in place through
 * D3DXMatrixMultiply, and negates one element by element.
 */
#include "vyr/math/matrix_types.h"

#include "vyr/math/matrix_functions.h"

namespace vyr {

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14,  //
                       float f21, float f22, float f23, float f24,  //
                       float f31, float f32, float f33, float f34,  //
                       float f41, float f42, float f43, float f44) {
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
    // This matrix is both output and left factor, and the right factor too for m *= m, so
    // D3DXMatrixMultiply must accept an output that aliases its inputs.
    D3DXMatrixMultiply(this, this, &mat);
    return *this;
}

D3DXMATRIX D3DXMATRIX::operator-() const {
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out.m[r][c] = -m[r][c];
    }
    return out;
}

}  // namespace vyr
