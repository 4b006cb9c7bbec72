#pragma once

#include <cstdint>

namespace vyr {

// One entry of a merge load's ID tables: the ID a resource or node had in its file and the ID it
// took in the scene it joined.
struct ID_MAPPING {
    int32_t OldID = 0;
    int32_t NewID = 0;
};

}  // namespace vyr
