#include "vyr/math/matrix_functions.h"

// Both builders multiply their factors from left to right into a temporary, row vectors
// throughout: the leftmost factor applies first.

namespace vyr {
namespace {

void Then(D3DXMATRIX& product, const D3DXMATRIX& factor) {
    D3DXMatrixMultiply(&product, &product, &factor);
}

void ThenTranslate(D3DXMATRIX& product, const D3DXVECTOR3& v) {
    D3DXMATRIX t;
    Then(product, *D3DXMatrixTranslation(&t, v.x, v.y, v.z));
}

// Mc^-1 x M x Mc: M applied about the centre c, when there is one.
void ThenAbout(D3DXMATRIX& product, const D3DXMATRIX& factor, const D3DXVECTOR3* center) {
    if (center != nullptr) ThenTranslate(product, -*center);
    Then(product, factor);
    if (center != nullptr) ThenTranslate(product, *center);
}

}  // namespace

// Ms x Mrc^-1 x Mr x Mrc x Mt.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling,
                                           const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation,
                                           const D3DXVECTOR3* translation) {
    D3DXMATRIX product;
    D3DXMatrixScaling(&product, scaling, scaling, scaling);
    if (rotation != nullptr) {
        D3DXMATRIX r;
        ThenAbout(product, *D3DXMatrixRotationQuaternion(&r, rotation), rotationCenter);
    }
    if (translation != nullptr) ThenTranslate(product, *translation);
    *out = product;
    return out;
}

// Msc^-1 x Msr^-1 x Ms x Msr x Msc x Mrc^-1 x Mr x Mrc x Mt; the inverse of the scaling rotation
// is its transpose.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation,
                                     const D3DXVECTOR3* scaling, const D3DXVECTOR3* rotationCenter,
                                     const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation) {
    D3DXMATRIX product;
    D3DXMatrixIdentity(&product);
    if (scaling != nullptr) {
        if (scalingCenter != nullptr) ThenTranslate(product, -*scalingCenter);
        D3DXMATRIX axes;
        if (scalingRotation != nullptr) {
            D3DXMATRIX inverse;
            D3DXMatrixRotationQuaternion(&axes, scalingRotation);
            Then(product, *D3DXMatrixTranspose(&inverse, &axes));
        }
        D3DXMATRIX s;
        Then(product, *D3DXMatrixScaling(&s, scaling->x, scaling->y, scaling->z));
        if (scalingRotation != nullptr) Then(product, axes);
        if (scalingCenter != nullptr) ThenTranslate(product, *scalingCenter);
    }
    if (rotation != nullptr) {
        D3DXMATRIX r;
        ThenAbout(product, *D3DXMatrixRotationQuaternion(&r, rotation), rotationCenter);
    }
    if (translation != nullptr) ThenTranslate(product, *translation);
    *out = product;
    return out;
}

}  // namespace vyr
