#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"

namespace vyr {

// I - 2 n n^T / |n|^2 in the upper 3 x 3 and the plane's offset in row 3. A zero normal is not
// guarded against.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
    const float a = plane->a;
    const float b = plane->b;
    const float c = plane->c;
    const float d = plane->d;
    const float n = a * a + b * b + c * c;
    *out = D3DXMATRIX((n - 2.0f * a * a) / n, -2.0f * a * b / n, -2.0f * a * c / n, 0.0f,  //
                      -2.0f * a * b / n, (n - 2.0f * b * b) / n, -2.0f * b * c / n, 0.0f,  //
                      -2.0f * a * c / n, -2.0f * b * c / n, (n - 2.0f * c * c) / n, 0.0f,  //
                      -2.0f * a * d / n, -2.0f * b * d / n, -2.0f * c * d / n, 1.0f);
    return out;
}

// M[i][j] = (d' if i = j, else 0) - P[i] L[j] with P the normalised plane and d' = P . L: points
// flattened onto the plane along the rays from the light.
D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane) {
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, plane);
    const float pv[4] = {p.a, p.b, p.c, p.d};
    const float lv[4] = {light->x, light->y, light->z, light->w};
    const float dot = p.a * light->x + p.b * light->y + p.c * light->z + p.d * light->w;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out->m[i][j] = (i == j ? dot : 0.0f) - pv[i] * lv[j];
    }
    return out;
}

}  // namespace vyr
