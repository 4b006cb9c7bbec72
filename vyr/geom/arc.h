#pragma once

#include "vyr/geom/vector2.h"

// Circle arcs from bulge segments. A bulge is the tangent of a quarter of the arc's included
// angle: positive for a counter-clockwise arc, which lies to the right of the chord's direction;
// 1 is a half circle. Angles are radians, seen from the center.
namespace geom {

inline constexpr R ARC_STEP = PI / 16;
inline constexpr R FULL_TURN = 2 * PI;

// The arc from p0 to p1 with bulge b, which is not 0.
void get_arc_spec(const V2& p0, const V2& p1, R b, V2& center, R& radius, R& a0, R& a1, bool& ccw);

// Appends points every ARC_STEP from a0, then the point at a1, counter-clockwise when ccw. The
// first point is left out when out already ends there (within g_epsilon), and so is the end.
void arc(const V2& center, R radius, R a0, R a1, bool ccw, V2s& out);

// Appends the bulge segment from p0 to p1: the arc, or for b = 0 the straight segment without
// repeating out's last point. For b other than 0, p0 and p1 differ by more than g_epsilon.
void bulge(const V2& p0, const V2& p1, R b, V2s& out);

}  // namespace geom
