/*
 * Keeps nodes in numbered slots, with an index from node ID to the slots that hold it, so that
 * several nodes may share an ID. Slot numbers stay fixed because Unregister empties a slot without
 * closing the gap; only Truncate shortens the array. After a node's ID changes, Reindex must run
 * with the old ID, since the index does not notice the change itself.
 */
#include "vyr/context/node_registry.h"

#include <algorithm>

#include "vyr/node/node.h"

namespace vyr {

namespace {
// Scenes of tens of thousands of nodes are common; the table grows past this when it must.
constexpr size_t kReservedSlots = 60000;
}  // namespace

NodeRegistry::NodeRegistry() {
    m_Slots.reserve(kReservedSlots);
}

int32_t NodeRegistry::Register(CVYRNode* node) {
    if (node == nullptr) {
        return -1;
    }
    const auto slot = static_cast<int32_t>(m_Slots.size());
    m_Slots.push_back(node);
    AddToIndex(node->GetID(), slot);
    return slot;
}

bool NodeRegistry::Unregister(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_Slots.size()) {
        return false;
    }
    if (CVYRNode* node = m_Slots[slot]) {
        // Reads the ID from the node, so the node must still be alive and indexed under its
        // current ID.
        RemoveFromIndex(node->GetID(), slot);
        m_Slots[slot] = nullptr;
    }
    return true;
}

CVYRNode* NodeRegistry::At(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= m_Slots.size()) {
        return nullptr;
    }
    return m_Slots[slot];
}

int32_t NodeRegistry::FindSlot(uint32_t id) const {
    const auto found = m_Index.find(id);
    return found == m_Index.end() ? -1 : found->second.lowest;
}

void NodeRegistry::Reindex(int32_t slot, uint32_t oldID) {
    CVYRNode* node = At(slot);
    if (node == nullptr || node->GetID() == oldID) {
        return;
    }
    RemoveFromIndex(oldID, slot);
    AddToIndex(node->GetID(), slot);
}

void NodeRegistry::Truncate(size_t count) {
    if (count >= m_Slots.size()) {
        return;
    }
    m_Slots.resize(count);
    m_Index.clear();
    for (size_t slot = 0; slot < count; ++slot) {
        // Emptied slots stay empty and are not indexed.
        if (CVYRNode* node = m_Slots[slot]) {
            AddToIndex(node->GetID(), static_cast<int32_t>(slot));
        }
    }
}

void NodeRegistry::AddToIndex(uint32_t id, int32_t slot) {
    Slots& slots = m_Index[id];
    // A new entry starts with a negative lowest. The rest stay sorted in others: adding slot 1 to
    // lowest 2 and others {5} gives lowest 1 and others {2, 5}.
    if (slots.lowest < 0) {
        slots.lowest = slot;
    } else if (slot < slots.lowest) {
        slots.others.insert(slots.others.begin(), slots.lowest);
        slots.lowest = slot;
    } else {
        // Registration appends, so this is nearly always the end.
        slots.others.insert(std::upper_bound(slots.others.begin(), slots.others.end(), slot), slot);
    }
}

void NodeRegistry::RemoveFromIndex(uint32_t id, int32_t slot) {
    const auto found = m_Index.find(id);
    if (found == m_Index.end()) {
        return;
    }
    Slots& slots = found->second;
    if (slots.lowest == slot) {
        if (slots.others.empty()) {
            // The entry goes with its last slot, so that FindSlot reports -1 for the ID.
            m_Index.erase(found);
            return;
        }
        // Since others is sorted, its front is the next lowest slot.
        slots.lowest = slots.others.front();
        slots.others.erase(slots.others.begin());
        return;
    }
    const auto at = std::lower_bound(slots.others.begin(), slots.others.end(), slot);
    if (at != slots.others.end() && *at == slot) {
        slots.others.erase(at);
    }
}

}  // namespace vyr
