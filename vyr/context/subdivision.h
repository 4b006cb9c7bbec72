#pragma once

#include <cstdint>
#include <vector>

#include "vyr/context/enums.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/context/geometry_unit.h"

namespace vyr {

// Appends the midpoint of vertices a and b of a vertex array in the format fvf and returns its
// index: every float the mean of the two, the packed colour channel by channel (rounded down).
// -1, appending nothing, for a format without a known layout or a vertex outside the array.
int AddMiddleVertex(int a, int b, int fvf, std::vector<unsigned char>& vertices);

// Builds the unit's subdivided set at the level: each pass splits every triangle of the set
// before it into four at its edge midpoints (an edge two triangles share gets one midpoint), and
// the set gets GL buffers of its own. A request for a lower level starts again from the base
// set. Results:
// - Ok: the set has the level (0: no set).
// - Failed: a negative level (the set is dropped), an unknown format or index, the device's
//   16-bit index limit, or more than maxTriangles subdivided triangles; the set keeps the last
//   level it reached, whole and usable.
// - OutOfMemory: likewise, for memory.
// The caller tells the meshes on the unit when the level changed.
HVYRRET SubdivideGeometry(GEOMETRY_UNIT& unit, int32_t level, const GeometryDevice& device,
                          int64_t maxTriangles);

// Drops the subdivided set's data (level 0); its GL objects stay for the next pass to replace.
void ResetSubdivision(GEOMETRY_UNIT& unit);

}  // namespace vyr
