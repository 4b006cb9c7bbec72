/*
 * Computes determinants and the inverse by cofactors, and splits a matrix into scale, rotation and
 * translation. The four-dimensional cross product of three rows or columns yields four cofactors
 * at once, up to sign; the inverse takes its determinant and its columns from it. The split reads
 * the rows as scaled axes, which fits a scaling followed by a rotation and a translation.
 */
#include <cmath>

#include "vyr/math/matrix_functions.h"
#include "vyr/math/quaternion_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {
namespace {

D3DXVECTOR4 Row(const D3DXMATRIX& mat, int r) {
    return {mat.m[r][0], mat.m[r][1], mat.m[r][2], mat.m[r][3]};
}

D3DXVECTOR4 Column(const D3DXMATRIX& mat, int c) {
    return {mat.m[0][c], mat.m[1][c], mat.m[2][c], mat.m[3][c]};
}

}  // namespace

// The 24 products of the Laplace expansion along column 0, summed from left to right.
float D3DXMatrixDeterminant(const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    // clang-format off
    return m[0][0] * m[1][1] * m[2][2] * m[3][3] - m[0][0] * m[1][1] * m[2][3] * m[3][2]
         - m[0][0] * m[2][1] * m[1][2] * m[3][3] + m[0][0] * m[2][1] * m[1][3] * m[3][2]
         + m[0][0] * m[3][1] * m[1][2] * m[2][3] - m[0][0] * m[3][1] * m[1][3] * m[2][2]
         - m[1][0] * m[0][1] * m[2][2] * m[3][3] + m[1][0] * m[0][1] * m[2][3] * m[3][2]
         + m[1][0] * m[2][1] * m[0][2] * m[3][3] - m[1][0] * m[2][1] * m[0][3] * m[3][2]
         - m[1][0] * m[3][1] * m[0][2] * m[2][3] + m[1][0] * m[3][1] * m[0][3] * m[2][2]
         + m[2][0] * m[0][1] * m[1][2] * m[3][3] - m[2][0] * m[0][1] * m[1][3] * m[3][2]
         - m[2][0] * m[1][1] * m[0][2] * m[3][3] + m[2][0] * m[1][1] * m[0][3] * m[3][2]
         + m[2][0] * m[3][1] * m[0][2] * m[1][3] - m[2][0] * m[3][1] * m[0][3] * m[1][2]
         - m[3][0] * m[0][1] * m[1][2] * m[2][3] + m[3][0] * m[0][1] * m[1][3] * m[2][2]
         + m[3][0] * m[1][1] * m[0][2] * m[2][3] - m[3][0] * m[1][1] * m[0][3] * m[2][2]
         - m[3][0] * m[2][1] * m[0][2] * m[1][3] + m[3][0] * m[2][1] * m[0][3] * m[1][2];
    // clang-format on
}

// Rounds in a different order from D3DXMatrixDeterminant, so for a nearly singular matrix one may
// return 0 and the other not.
float D3DXMatrixfDeterminant(const D3DXMATRIX* mat) {
    const D3DXVECTOR4 c0 = Column(*mat, 0);
    const D3DXVECTOR4 c1 = Column(*mat, 1);
    const D3DXVECTOR4 c2 = Column(*mat, 2);
    D3DXVECTOR4 v;
    D3DXVec4Cross(&v, &c0, &c1, &c2);
    const auto& m = mat->m;
    // Expands along column 3. For the identity the cross product is (0, 0, 0, -1), and the leading
    // minus turns that into 1.
    return -(m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w);
}

// Column i of the inverse is the cross product of the other three rows, signed and divided by
// the determinant in double.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* mat) {
    // out may be mat, and its columns are written below while rows are still being read; the copy
    // keeps those reads intact.
    const D3DXMATRIX copy = *mat;
    const float det = D3DXMatrixfDeterminant(&copy);
    if (det == 0.0f) return nullptr;
    if (determinant != nullptr) *determinant = det;
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR4 rows[3];
        for (int r = 0, k = 0; r < 4; ++r) {
            // k closes the gap left by row i and keeps the others in order; swapping two rows
            // would flip the sign of v.
            if (r != i) rows[k++] = Row(copy, r);
        }
        D3DXVECTOR4 v;
        D3DXVec4Cross(&v, &rows[0], &rows[1], &rows[2]);
        // Cofactor signs alternate. For a scaling of 2 along x, i = 0 gives v = (1, 0, 0, 0) and
        // det = 2, so out->m[0][0] is 0.5.
        const double sign = i % 2 == 0 ? 1.0 : -1.0;
        out->m[0][i] = static_cast<float>(sign * v.x / det);
        out->m[1][i] = static_cast<float>(sign * v.y / det);
        out->m[2][i] = static_cast<float>(sign * v.z / det);
        out->m[3][i] = static_cast<float>(sign * v.w / det);
    }
    return out;
}

bool D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                         const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    float rowScale[3];
    for (int r = 0; r < 3; ++r) {
        const float sq = m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2];
        // A length is never negative: a row (-2, 0, 0) gives scale 2, and the division below
        // leaves (-1, 0, 0) in the rotation part.
        rowScale[r] = static_cast<float>(std::sqrt(static_cast<double>(sq)));
    }
    *scale = D3DXVECTOR3(rowScale[0], rowScale[1], rowScale[2]);
    *translation = D3DXVECTOR3(m[3][0], m[3][1], m[3][2]);
    // Scale and translation are already stored here, so the caller has both even when the result
    // is false. The test keeps the divisions below from dividing by 0.
    if (rowScale[0] == 0.0f || rowScale[1] == 0.0f || rowScale[2] == 0.0f) return false;

    // Starting from the identity keeps the translation out of the matrix handed to the quaternion
    // conversion.
    D3DXMATRIX normalised;
    D3DXMatrixIdentity(&normalised);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) normalised.m[r][c] = m[r][c] / rowScale[r];
    }
    D3DXQuaternionRotationMatrix(rotation, &normalised);
    return true;
}

}  // namespace vyr
