#pragma once

#include <cstdint>

#include "vyr/math/matrix_types.h"

namespace vyr {

// Transform count points read and written with byte strides, as (x, y, z, 1) x m keeping x, y
// and z: no division by w. out may be in when both strides agree.
void VYR_TransformCoordArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* in,
                             uint32_t inStride, const D3DXMATRIX* m, uint32_t count);
// The same for directions, (x, y, z, 0) x m, not renormalised.
void VYR_TransformNormalArray(D3DXVECTOR3* out, uint32_t outStride, const D3DXVECTOR3* in,
                              uint32_t inStride, const D3DXMATRIX* m, uint32_t count);

// True when no element differs by more than the tolerance.
bool VYR_CompareMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance);

// True when a and b differ by less than the tolerance.
bool compare(float a, float b, float tolerance);

}  // namespace vyr
