#pragma once

#include "vyr/geom/vector2.h"

namespace geom {

// Recursive midpoint subdivision: appends 2^level points of the curve, ending with its last
// control point; the first control point itself is not appended.
void qbezier(const V2& p0, const V2& p1, const V2& p2, V2s& out, int level);
void cbezier(const V2& p0, const V2& p1, const V2& p2, const V2& p3, V2s& out, int level);

}  // namespace geom
