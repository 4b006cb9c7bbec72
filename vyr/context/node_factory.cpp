/*
 * Creates nodes from type codes, tests nodes against those codes and names them by their dynamic
 * type. The three functions share no state, only the class list, so a new class needs a case in
 * both switches and, for a name of its own, a test ahead of those for its base classes.
 */
#include "vyr/context/node_factory.h"

#include "vyr/context/context.h"
#include "vyr/node/node.h"
#include "vyr/node/node_type.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"
#include "vyr/types/smoke.h"
#include "vyr/types/switch.h"
#include "vyr/types/water.h"

namespace vyr {

CVYRNode* VYR_CreateNewNode(int32_t code) {
    // NOLINTBEGIN(cppcoreguidelines-owning-memory): the caller owns the new node.
    switch (static_cast<NodeType>(code)) {
        case NodeType::Root: return new CVYR();
        case NodeType::Light: {
            // Directional, at the origin, pointing along -y: the light's own defaults.
            return new CVYRLight(_VYRLIGHTTYPE::Directional);
        }
        case NodeType::Node: return new CVYRNode();
        case NodeType::Object: return new CVYRObj();
        case NodeType::Shape: return new CVYRShape();
        case NodeType::Smoke: return new CVYRSmoke();
        case NodeType::Switch: return new CVYRSwitch();
        case NodeType::Lamp: return new CVYRLamp();
        case NodeType::Water: return new CVYRWater();
        case NodeType::Points: return new CVYRPoints();
        // A code that matches no case is an ordinary outcome, which the caller must check for
        // before using the node.
        default: return nullptr;
    }
    // NOLINTEND(cppcoreguidelines-owning-memory)
}

// A null node fails every cast and so comes out as "Node".
std::string VYR_GetNodeName(const CVYRNode* node) {
    // Water and smoke nodes are objects and meshes, lamps are objects: the first test that holds
    // decides.
    if (dynamic_cast<const CVYR*>(node) != nullptr) return "VYR";
    if (dynamic_cast<const CVYRWater*>(node) != nullptr) return "Water";
    if (dynamic_cast<const CVYRSmoke*>(node) != nullptr) return "Smoke";
    if (dynamic_cast<const CVYRLamp*>(node) != nullptr) return "Lamp";
    if (dynamic_cast<const CVYRObj*>(node) != nullptr) return "Object";
    if (dynamic_cast<const CVYRLight*>(node) != nullptr) return "Light";
    if (const auto* shape = dynamic_cast<const CVYRShape*>(node)) {
        // One slot in use is enough: the condition of ?: takes in all three tests joined by ||.
        return shape->HasTexture() || shape->HasBumpMap() || shape->HasEnvMap() ? "TexShape"
                                                                                : "Shape";
    }
    if (dynamic_cast<const CVYRSwitch*>(node) != nullptr) return "Switch";
    return "Node";
}

// Unlike the naming above, the order of the cases does not matter, since the code picks a single
// test. A lamp passes for both the Lamp and the Object code, because a cast to a base class
// succeeds too. Null fails every code but Node.
bool VYR_VerifyClass(const CVYRNode* node, int32_t code) {
    switch (static_cast<NodeType>(code)) {
        case NodeType::Root: return dynamic_cast<const CVYR*>(node) != nullptr;
        case NodeType::Light: return dynamic_cast<const CVYRLight*>(node) != nullptr;
        case NodeType::Node: return true;
        case NodeType::Object: return dynamic_cast<const CVYRObj*>(node) != nullptr;
        case NodeType::Shape: return dynamic_cast<const CVYRShape*>(node) != nullptr;
        case NodeType::Smoke: return dynamic_cast<const CVYRSmoke*>(node) != nullptr;
        case NodeType::Switch: return dynamic_cast<const CVYRSwitch*>(node) != nullptr;
        case NodeType::Water: return dynamic_cast<const CVYRWater*>(node) != nullptr;
        case NodeType::Lamp: return dynamic_cast<const CVYRLamp*>(node) != nullptr;
        default: return false;
    }
}

}  // namespace vyr
