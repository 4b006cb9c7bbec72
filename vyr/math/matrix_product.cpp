#include "vyr/math/matrix_functions.h"

namespace vyr {

// The sums of D3DXMatrixMultiply, element (i, j) stored at (j, i).
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, a, b);
    return D3DXMatrixTranspose(out, &product);
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* mat) {
    D3DXMATRIX t;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) t.m[j][i] = mat->m[i][j];
    }
    *out = t;
    return out;
}

}  // namespace vyr
