#pragma once

#include <memory>

#include "platform/ui/node.h"

namespace platform {

// The root of what the director shows; it covers the design area from its lower left corner.
class Scene : public Node {
public:
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
};

// A node that groups others over a whole screen: it starts with the size of the visible area
// and, like every plain node, its anchor at the lower left corner.
class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
};

}  // namespace platform
