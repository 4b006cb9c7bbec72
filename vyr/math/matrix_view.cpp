#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {
namespace {

// Column 0 holds the x axis, column 1 y, column 2 z; row 3 moves the eye to the origin. An up
// vector parallel to the view gives zero x and y axes rather than a failure.
D3DXMATRIX* LookAlong(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& forward,
                      const D3DXVECTOR3& up) {
    D3DXVECTOR3 z;
    D3DXVec3Normalize(&z, &forward);
    D3DXVECTOR3 upCrossZ;
    D3DXVec3Cross(&upCrossZ, &up, &z);
    D3DXVECTOR3 x;
    D3DXVec3Normalize(&x, &upCrossZ);
    D3DXVECTOR3 y;
    D3DXVec3Cross(&y, &z, &x);
    *out = D3DXMATRIX(x.x, y.x, z.x, 0.0f,  //
                      x.y, y.y, z.y, 0.0f,  //
                      x.z, y.z, z.z, 0.0f,  //
                      -D3DXVec3Dot(&x, &eye), -D3DXVec3Dot(&y, &eye), -D3DXVec3Dot(&z, &eye), 1.0f);
    return out;
}

}  // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    return LookAlong(out, *eye, *at - *eye, *up);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    return LookAlong(out, *eye, *eye - *at, *up);
}

}  // namespace vyr
