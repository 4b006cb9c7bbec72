/*
 * Two helpers that share no state: a block read that also feeds the context's load count, and a
 * walk over a subtree's shown nodes.
 */
#include "vyr/context/node_utilities.h"

#include <cstdio>

#include "vyr/context/context.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"
#include "vyr/util/clamped_sum.h"

namespace vyr {

int VYR_ReadFileData(void* buffer, int length, void* file) {
    if (gpVYR != nullptr) {
        // Past 2 GiB read the count stays at its end.
        gpVYR->m_ReadCount = VYR_ClampedSum(gpVYR->m_ReadCount, length);
    }
    if (length <= 0 || buffer == nullptr || file == nullptr) {
        return 0;
    }
    // Asks for one item of length bytes, so fread returns 1 or 0 and a partial block counts as 0.
    const size_t read =
        std::fread(buffer, static_cast<size_t>(length), 1, static_cast<std::FILE*>(file));
    return read == 1 ? 1 : 0;
}

void VYR_GetShapeDescendants(CVYRNode* node, std::vector<CVYRShape*>& shapes) {
    std::vector<CVYRNode*> stack;
    if (node != nullptr && node->IsShowNode(false)) {
        stack.push_back(node);
    }
    // Children come off the stack last first: for children A and B the list gets B's subtree
    // before A's.
    while (!stack.empty()) {
        CVYRNode* current = stack.back();
        stack.pop_back();
        for (const auto& child : current->Children()) {
            if (child->IsShowNode(false)) {
                stack.push_back(child.get());
            }
        }
        if (auto* shape = dynamic_cast<CVYRShape*>(current)) {
            shapes.push_back(shape);
        }
    }
}

}  // namespace vyr
