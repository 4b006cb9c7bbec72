#pragma once

#include <vector>

#include "vyr/util/polygon.h"

namespace vyr {

// Reduces idx, corners of pts in order (all of them or a chain), to those that turn the way
// the polygon runs; a corner on the straight way between its neighbours is kept. On success idx
// is closed by repeating its first entry. False, with idx unchanged, for fewer than three
// entries, an entry that names no corner of pts, or a degenerate polygon.
bool VYR_FindConvex(const Polygon& pts, std::vector<int>& idx);

// Replaces pts by the hull that cuts off its reflex corners, and appends each pocket cut off,
// closed, to pockets. False, with pts unchanged, for fewer than three corners or a degenerate
// polygon.
bool VYR_MakeConvexHull(Polygon& pts, std::vector<Polygon>& pockets);

}  // namespace vyr
