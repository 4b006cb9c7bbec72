#pragma once

#include <string>

#include "vyr/node/node.h"

namespace vyr {

// A group node for one modelled object: a plain node that can be told apart from others (picking
// looks for objects among the nodes hit). Lamps, smoke and water nodes are objects too.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRObj : public virtual CVYRNode {
public:
    // ---- Life cycle: object.cpp ----------------------------------------------------------------
    CVYRObj();
    explicit CVYRObj(std::string name);
};

}  // namespace vyr
