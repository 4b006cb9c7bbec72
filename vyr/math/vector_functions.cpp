/*
 * Holds the four-dimensional cross product and the normalisations for two, three and four
 * components, which share one pattern: take the length, then divide by it unless it is zero.
 */
#include "vyr/math/vector_functions.h"

namespace vyr {

// Formed in a temporary, so out may be one of the inputs. D3DXMatrixfDeterminant and
// D3DXMatrixInverse rely on exactly these signs.
D3DXVECTOR4* D3DXVec4Cross(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b,
                           const D3DXVECTOR4* c) {
    // Each component is the 3 x 3 determinant of the other three components of a, b and c, with
    // signs +, -, +, -. The unit x, y and z vectors, in that order, give w = -1.
    const D3DXVECTOR4 v(a->y * (b->z * c->w - c->z * b->w) - a->z * (b->y * c->w - c->y * b->w) +
                            a->w * (b->y * c->z - b->z * c->y),
                        -(a->x * (b->z * c->w - c->z * b->w) - a->z * (b->x * c->w - c->x * b->w) +
                          a->w * (b->x * c->z - c->x * b->z)),
                        a->x * (b->y * c->w - c->y * b->w) - a->y * (b->x * c->w - c->x * b->w) +
                            a->w * (b->x * c->y - c->x * b->y),
                        -(a->x * (b->y * c->z - c->y * b->z) - a->y * (b->x * c->z - c->x * b->z) +
                          a->z * (b->x * c->y - c->x * b->y)));
    *out = v;
    return out;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    const float length = D3DXVec2Length(v);
    // Avoids the NaN of 0 / 0; a vector so short that its squares underflow to 0 also ends here.
    if (length == 0.0f) {
        *out = D3DXVECTOR2(0.0f, 0.0f);
    } else {
        *out = D3DXVECTOR2(v->x / length, v->y / length);
    }
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    // The length is taken before out is written, so normalising in place works, as
    // D3DXPlaneFromPoints does.
    const float length = D3DXVec3Length(v);
    if (length == 0.0f) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    } else {
        *out = D3DXVECTOR3(v->x / length, v->y / length, v->z / length);
    }
    return out;
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
    // Here w counts toward the length and is scaled too: (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8).
    const float length = D3DXVec4Length(v);
    if (length == 0.0f) {
        *out = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        *out = D3DXVECTOR4(v->x / length, v->y / length, v->z / length, v->w / length);
    }
    return out;
}

}  // namespace vyr
