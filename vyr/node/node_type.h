#pragma once

#include <cstdint>

namespace vyr {

// Node class codes, as scene files store them ahead of each node and the factory takes them.
enum class NodeType : int32_t {
    Root = 0,  // CVYR, the scene context
    Light = 1,
    Node = 2,
    Object = 3,
    Shape = 4,
    Smoke = 5,
    Switch = 6,
    Water = 7,
    Lamp = 8,
    Points = 11,
};

}  // namespace vyr
