#pragma once

#include <bit>
#include <cstdint>

#include "vyr/math/vector_types.h"

namespace vyr {

// 4 x 4 floats, row-major: element (r, c) is m[r][c], also named _(r+1)(c+1). Used with row
// vectors, so an affine transform keeps its translation in row 3 and column 3 is (0, 0, 0, 1).
struct _D3DMATRIX {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // the anonymous struct of the element names
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
#pragma GCC diagnostic pop
};

// Unset by default: a defined value comes from D3DXMatrixIdentity or a builder.
struct D3DXMATRIX : public _D3DMATRIX {
    D3DXMATRIX() = default;
    // Row by row: the first four arguments are row 0.
    D3DXMATRIX(float f11, float f12, float f13, float f14,  //
               float f21, float f22, float f23, float f24,  //
               float f31, float f32, float f33, float f34,  //
               float f41, float f42, float f43, float f44);
    D3DXMATRIX(const _D3DMATRIX& mat) : _D3DMATRIX(mat) {}  // NOLINT: implicit by design

    // this = this x mat; mat may be this matrix.
    D3DXMATRIX& operator*=(const D3DXMATRIX& mat);
    // Every element negated (not the inverse).
    D3DXMATRIX operator-() const;
    // Bit-identical storage: +0 and -0 differ, a NaN equals the same NaN.
    bool operator==(const D3DXMATRIX& mat) const {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (std::bit_cast<std::uint32_t>(m[r][c]) !=
                    std::bit_cast<std::uint32_t>(mat.m[r][c])) {
                    return false;
                }
            }
        }
        return true;
    }
    bool operator!=(const D3DXMATRIX& mat) const { return !(*this == mat); }
};

static_assert(sizeof(_D3DMATRIX) == 64 && kIsRawRecord<_D3DMATRIX>);
static_assert(sizeof(D3DXMATRIX) == 64 && kIsRawRecord<D3DXMATRIX>);

}  // namespace vyr
