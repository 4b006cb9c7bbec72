#pragma once

#include <cstdint>

namespace vyr {

// A persistent reference to a node: its ID and the registry slot where it was last found. Lists
// that outlive the frame (lights, reflections, height maps, occluders, water) hold these instead
// of pointers, and resolve them through VYR_GetSafeNodePtr.
struct NODE_INFO {
    uint32_t ID = 0;
    int32_t Idx = -1;  // -1: not resolved yet

    friend bool operator==(const NODE_INFO&, const NODE_INFO&) = default;
};

}  // namespace vyr
