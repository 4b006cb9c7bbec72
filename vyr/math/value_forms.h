#pragma once

// The out-parameter functions of the math library in value form, for expressions that chain
// them.
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {

inline D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// The identity stands in for a matrix that has no inverse.
inline D3DXMATRIX InverseOrIdentity(const D3DXMATRIX& m) {
    D3DXMATRIX out;
    if (D3DXMatrixInverse(&out, nullptr, &m) == nullptr) D3DXMatrixIdentity(&out);
    return out;
}

inline D3DXMATRIX Transposed(const D3DXMATRIX& m) {
    D3DXMATRIX out;
    D3DXMatrixTranspose(&out, &m);
    return out;
}

inline D3DXVECTOR3 Normalised(const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

inline D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

// A point carried by m (w divided out).
inline D3DXVECTOR3 Transformed(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &m);
    return out;
}

}  // namespace vyr
