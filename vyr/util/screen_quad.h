#pragma once

#include <cstdint>

#include "vyr/math/matrix_types.h"

namespace vyr {

// A band of the given half width along a segment, turned to face the camera.

// out = p + s x row 0 of m + t x row 1 of m.
void ComputePoint(D3DXVECTOR3& out, float s, float t, const D3DXMATRIX& m, const D3DXVECTOR3& p);

// The view-space length at the point p that projects onto 1 / n of normalised device x.
float ComputeConstantScale(const D3DXVECTOR3& p, const D3DXMATRIX& view, const D3DXMATRIX& proj,
                           int n);

// Writes the four corners of the band from a to b, one stride apart, in triangle-strip order:
// the two at a, then the two at b. axes holds the camera's right and up directions (world) in
// rows 0 and 1. With constant set the width is in units of ComputeConstantScale, so the band
// keeps its size on screen. texcoords, when not null, gets (0, 1), (0, 0), (1, 1), (1, 0).
void ComputeScreenQuad(const D3DXMATRIX& axes, const D3DXMATRIX& view, const D3DXMATRIX& proj,
                       uint8_t* positions, uint8_t* texcoords, uint32_t stride,
                       const D3DXVECTOR3& a, const D3DXVECTOR3& b, float width, bool constant,
                       int n);

}  // namespace vyr
