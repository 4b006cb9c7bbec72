#pragma once

#include <string>
#include <vector>

namespace vyr {

class CVYRNode;
class CVYRWater;

// A water surface registered under its property name, unique in the context's list. Neither
// struct owns the nodes it names.
struct WATER_INFO {
    std::string Name;
    CVYRWater* pWater = nullptr;
};

// The nodes filed under one water name, in the order they were filed.
struct WATER_NODE_INFO {
    std::string WaterName;
    std::vector<CVYRNode*> Nodes;
};

}  // namespace vyr
