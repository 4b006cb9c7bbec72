/*
 * Transforms strided arrays of points or directions by a matrix, and compares matrices and floats
 * within a tolerance. Both array functions run one template, whose compile-time flag decides
 * whether the translation row is added.
 */
#include "vyr/util/transform_array.h"

#include <cmath>
#include <cstring>

namespace vyr {
namespace {

// Vertex arrays interleave other attributes, so points are copied in and out by bytes.
template <bool kPoints>
void TransformArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* in, uint32_t inStride,
                    const D3DXMATRIX& mat, uint32_t count) {
    const auto& m = mat.m;
    auto* target = reinterpret_cast<unsigned char*>(out);
    const auto* source = reinterpret_cast<const unsigned char*>(in);
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        // The whole vector is read before its result is written, so an element may be transformed
        // in place. Widening i first keeps the offset from wrapping at 32 bits where size_t is
        // larger.
        std::memcpy(p, source + static_cast<size_t>(i) * inStride, sizeof p);
        float q[3] = {p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0],
                      p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1],
                      p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2]};
        // Row 3 is the translation, which moves points but must not bend directions.
        if constexpr (kPoints) {
            q[0] += m[3][0];
            q[1] += m[3][1];
            q[2] += m[3][2];
        }
        std::memcpy(target + static_cast<size_t>(i) * outStride, q, sizeof q);
    }
}

}  // namespace

void VYR_TransformCoordArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* in,
                             uint32_t inStride, const D3DXMATRIX* m, uint32_t count) {
    TransformArray<true>(out, outStride, in, inStride, *m, count);
}

void VYR_TransformNormalArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* in,
                              uint32_t inStride, const D3DXMATRIX* m, uint32_t count) {
    TransformArray<false>(out, outStride, in, inStride, *m, count);
}

// A difference equal to the tolerance still passes, so a tolerance of 0 accepts equal matrices.
bool VYR_CompareMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance) return false;
        }
    }
    return true;
}

// Strict, unlike VYR_CompareMatrix: with a tolerance of 0 even equal values give false, and so
// does a NaN.
bool compare(float a, float b, float tolerance) {
    return tolerance > std::fabs(a - b);
}

}  // namespace vyr
