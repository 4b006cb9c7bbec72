#include "vyr/types/object.h"

#include <utility>

namespace vyr {

CVYRObj::CVYRObj() {
    m_NodeType = NodeType::Object;
}

CVYRObj::CVYRObj(std::string name) : CVYRObj() {
    SetName(std::move(name));
}

}  // namespace vyr
