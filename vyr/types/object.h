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

    // ---- Scene-file record: object.cpp ---------------------------------------------------------
    // The object's own list holds nothing: just the end record.
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    // The node's list, then the object's.
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // ---- Copy: object.cpp ----------------------------------------------------------------------
    // An object with the node's data and a copy of every child, each by its own class.
    CVYRNode* InternalClone(bool withGeometry) override;
};

}  // namespace vyr
