#pragma once

#include <cstdint>
#include <string>

namespace vyr {

class CVYRNode;

// The class table: one type code per node class (NodeType), as scene files store it ahead of
// each node.

// A new, unattached node of the class of the code, registered with the current context; the
// caller owns it. Code 0 makes a new scene context, which becomes the current one. Null for a
// code without a class.
CVYRNode* VYR_CreateNewNode(int32_t code);
// The class name: "VYR", "Water", "Smoke", "Lamp", "Object", "Light", "Shape" ("TexShape" with a
// texture slot in use), "Switch" or "Node"; the first that holds, in this order, since water and
// smoke nodes are also objects and meshes.
std::string VYR_GetNodeName(const CVYRNode* node);
// An is-a test by code; code 2 (a plain node) holds for every node, null included.
bool VYR_VerifyClass(const CVYRNode* node, int32_t code);

}  // namespace vyr
