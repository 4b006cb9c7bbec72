/*
 * Gathers a subtree's nodes that pass the class check, parents before children.
 */
#include <vector>

#include "vyr/context/node_factory.h"
#include "vyr/node/node.h"

namespace vyr {

bool CVYRNode::SearchNodes(std::vector<CVYRNode*>& out, int code) {
    // Entries already in out stay: matches are only appended.
    if (VYR_VerifyClass(this, code)) out.push_back(this);
    for (const auto& child : m_Children) child->SearchNodes(out, code);
    return true;
}

}  // namespace vyr
