#pragma once

#include "vyr/geom/intersection.h"
#include "vyr/geom/vector3.h"

namespace geom {

// The parallel offset of a polyline in xy, appended to out. A positive offset lies to the left of
// the direction of travel, so it moves a counter-clockwise polygon inward. Corners are mitred; a
// corner whose offset collapses is trimmed back to where the next offset segment meets the offset
// built so far. Points within g_epsilon in xy of the one before are passed over, and so is a last
// point that repeats the first of a closed polyline. The result is false, with the polyline's own
// vertex or the start of the next offset segment standing in, when some corner got no proper
// offset vertex, and false with nothing appended for fewer than two distinct points.
bool buffer_2d(const Points& pline, float offset, Points& out, bool closed);

// The offset vertex of the corner at b between a to b and b to c: where the line through prev
// along b - a meets the corner's bisector through b, in xy. INTR_NONE when they do not meet or
// meet behind prev, INTR_OVERLAP when they coincide; v is written on INTR_POINT only, its z along
// the same line as its x and y.
Intersection compute_offset_vertex_2d(const V3& a, const V3& b, const V3& c, const V3& prev, V3& v);

}  // namespace geom
