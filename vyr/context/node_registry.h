#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vyr {

class CVYRNode;

// The scene context's table of live nodes. A node keeps its slot for life; an emptied slot stays
// empty and is never reused, so slots count in creation order. Beside the slots a hash index maps
// each node ID to the slots that hold it, lowest first, so that a lookup by ID costs O(1) and still
// answers with the lowest slot when two nodes share an ID.
//
// The index is keyed by the IDs the nodes had when they were entered: a node whose ID changes
// reports it through Reindex (CVYRNode::SetID does).
class NodeRegistry {
public:
    NodeRegistry();

    // Appends the node and returns its slot; -1 for null.
    int32_t Register(CVYRNode* node);
    // Empties the slot; false for a slot outside the table.
    bool Unregister(int32_t slot);
    // The node in the slot; null for an empty slot or one outside the table.
    CVYRNode* At(int32_t slot) const;
    // The lowest slot holding a node with this ID; -1 when none.
    int32_t FindSlot(uint32_t id) const;
    // The node in the slot changed its ID from oldID to its current one.
    void Reindex(int32_t slot, uint32_t oldID);
    // Keeps slots [0, count) and forgets the others (a new scene keeps only its root).
    void Truncate(size_t count);

    size_t Size() const { return m_Slots.size(); }

    // Calls f(node) for every node in a non-empty slot, in slot order.
    template <class F>
    void ForEach(F&& f) const {
        for (CVYRNode* node : m_Slots) {
            if (node != nullptr) {
                f(node);
            }
        }
    }

private:
    // The slots of one ID in ascending order; nearly always a single one.
    struct Slots {
        int32_t lowest = -1;
        std::vector<int32_t> others;
    };

    void AddToIndex(uint32_t id, int32_t slot);
    void RemoveFromIndex(uint32_t id, int32_t slot);

    std::vector<CVYRNode*> m_Slots;
    std::unordered_map<uint32_t, Slots> m_Index;
};

}  // namespace vyr
