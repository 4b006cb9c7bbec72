/*
 * Keeps a fixed row of height map slots, where a map's ID is its position, and answers height and
 * membership queries on them. Each slot pairs a list of nodes with a grid of sampled heights. A
 * reverse index from node ID to the set of slots listing it serves the membership queries; it is
 * built on demand, so edits of the node lists either update it or invalidate it. AppendNode and
 * EraseNode also discard the heights, which were sampled from the old list.
 */
#include "vyr/context/height_map_pool.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vyr {

// The counts are tested before the casts, so -2 by -3 can't pass as 6 cells. The size check is
// what lets GetHeight index Heights without a bounds test.
bool HMAP_UNIT::HasHeights() const {
    // Written so that NaN spacings fail too.
    if (bGenerated != 1 || !(HUnitLength > 0.0f) || !(VUnitLength > 0.0f) || HVtxCount < 1 ||
        VVtxCount < 1) {
        return false;
    }
    return Heights.size() == static_cast<size_t>(HVtxCount) * static_cast<size_t>(VVtxCount);
}

void HeightMapPool::Clear() {
    m_Units.assign(MAX_HMAP_COUNT, HMAP_UNIT{});
    for (int32_t slot = 0; slot < MAX_HMAP_COUNT; ++slot) {
        m_Units[static_cast<size_t>(slot)].ID = slot;
    }
    m_Index.clear();
    // All lists are empty, so the empty index is already right.
    m_bIndexValid = true;
}

int32_t HeightMapPool::IdxByID(int32_t id) const {
    // IDs equal slots: the pool never gives a slot another ID.
    return id >= 0 && id < static_cast<int32_t>(m_Units.size()) ? id : -1;
}

const HMAP_UNIT* HeightMapPool::Find(int32_t id) const {
    const int32_t slot = IdxByID(id);
    return slot >= 0 ? &m_Units[static_cast<size_t>(slot)] : nullptr;
}

// Handing out the unit leaves the index as it is: a caller that edits NodeList through it must
// call Invalidate.
HMAP_UNIT* HeightMapPool::FindForEdit(int32_t id) {
    const int32_t slot = IdxByID(id);
    return slot >= 0 ? &m_Units[static_cast<size_t>(slot)] : nullptr;
}

// A slot is free when its node list is empty, even if it still has heights; those are wiped here.
// Nothing reserves the slot, so a second call returns the same one until a node is appended.
int32_t HeightMapPool::FindEmpty() {
    for (size_t slot = 0; slot < m_Units.size(); ++slot) {
        if (m_Units[slot].NodeList.empty()) {
            m_Units[slot] = HMAP_UNIT{};
            m_Units[slot].ID = static_cast<int32_t>(slot);
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

bool HeightMapPool::ClearHMap(int32_t id) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return false;
    *unit = HMAP_UNIT{};
    unit->ID = id;
    Invalidate();
    return true;
}

bool HeightMapPool::ClearData(int32_t id) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return false;
    // Unlike ClearHMap, this doesn't reset the whole unit to its defaults.
    unit->NodeList.clear();
    unit->DiscardHeights();
    Invalidate();
    return true;
}

bool HeightMapPool::IncludeValidData() const {
    return std::any_of(m_Units.begin(), m_Units.end(),
                       [](const HMAP_UNIT& unit) { return !unit.NodeList.empty(); });
}

// Const, yet it rewrites the index, so lookups through a const pool may modify it.
void HeightMapPool::RebuildIndex() const {
    m_Index.clear();
    for (size_t slot = 0; slot < m_Units.size(); ++slot) {
        for (const NODE_INFO& entry : m_Units[slot].NodeList) {
            m_Index[entry.ID].set(slot);
        }
    }
    m_bIndexValid = true;
}

bool HeightMapPool::IsNodeIn(int32_t id, uint32_t nodeID) const {
    if (IdxByID(id) < 0) return false;
    if (!m_bIndexValid) RebuildIndex();
    const auto found = m_Index.find(nodeID);
    return found != m_Index.end() && found->second.test(static_cast<size_t>(id));
}

int32_t HeightMapPool::FindNodeHMap(uint32_t nodeID) const {
    if (!m_bIndexValid) RebuildIndex();
    const auto found = m_Index.find(nodeID);
    if (found == m_Index.end()) return -1;
    // From the top down: a node listed in slots 2 and 5 gives 5.
    for (int32_t slot = MAX_HMAP_COUNT - 1; slot >= 0; --slot) {
        if (found->second.test(static_cast<size_t>(slot))) return slot;
    }
    return -1;
}

size_t HeightMapPool::DropEntries(int32_t id, const std::function<bool(NODE_INFO&)>& drop) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return 0;
    const auto kept = std::remove_if(unit->NodeList.begin(), unit->NodeList.end(), drop);
    const auto dropped = static_cast<size_t>(unit->NodeList.end() - kept);
    // With nothing dropped the index stays valid, so drop must not change the ID of an entry it
    // keeps.
    if (dropped != 0) {
        unit->NodeList.erase(kept, unit->NodeList.end());
        Invalidate();
    }
    return dropped;
}

size_t HeightMapPool::RewriteEntries(int32_t id, const std::function<bool(NODE_INFO&)>& rewrite) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return 0;
    const size_t before = unit->NodeList.size();
    std::erase_if(unit->NodeList, [&rewrite](NODE_INFO& entry) { return !rewrite(entry); });
    // Even when no entry goes, rewrite may have changed IDs in place.
    Invalidate();
    return before - unit->NodeList.size();
}

// The units must come in slot order, each ID equal to its position, because IdxByID never looks at
// the stored ID.
void HeightMapPool::Restore(std::vector<HMAP_UNIT> units) {
    m_Units = std::move(units);
    Invalidate();
}

bool HeightMapPool::AppendNode(int32_t id, uint32_t nodeID) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return false;
    unit->NodeList.push_back(NODE_INFO{nodeID, -1});
    unit->DiscardHeights();
    // Setting a bit twice is harmless, so a repeated node needs no rebuild.
    if (m_bIndexValid) m_Index[nodeID].set(static_cast<size_t>(id));
    return true;
}

bool HeightMapPool::EraseNode(int32_t id, uint32_t nodeID) {
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) return false;
    const auto found = std::find_if(unit->NodeList.begin(), unit->NodeList.end(),
                                    [nodeID](const NODE_INFO& e) { return e.ID == nodeID; });
    if (found == unit->NodeList.end()) return false;
    // Only the first matching entry goes.
    unit->NodeList.erase(found);
    unit->DiscardHeights();
    // A list may hold a node twice: the index is rebuilt when next asked.
    Invalidate();
    return true;
}

// Bilinear blend of the four samples around (x, z); height is untouched on failure.
bool HeightMapPool::GetHeight(int32_t id, float& height, float x, float z) const {
    const HMAP_UNIT* unit = Find(id);
    if (unit == nullptr || !unit->HasHeights()) return false;
    const float dx = x - unit->StartPoint.x;
    const float dz = z - unit->StartPoint.z;
    const auto lastCol = unit->HVtxCount - 1;
    const auto lastRow = unit->VVtxCount - 1;
    // The far borders are inside; NaN is outside.
    if (!(dx >= 0.0f && dx <= static_cast<float>(lastCol) * unit->HUnitLength && dz >= 0.0f &&
          dz <= static_cast<float>(lastRow) * unit->VUnitLength)) {
        return false;
    }
    // Rounding may put a point of the far border one cell further: clamped.
    const int32_t col = std::min(static_cast<int32_t>(dx / unit->HUnitLength), lastCol);
    const int32_t row = std::min(static_cast<int32_t>(dz / unit->VUnitLength), lastRow);
    // On the last column or row the neighbour is the sample itself.
    const int32_t col1 = std::min(col + 1, lastCol);
    const int32_t row1 = std::min(row + 1, lastRow);
    const auto at = [unit](int32_t c, int32_t r) {
        return unit->Heights[static_cast<size_t>(r) * static_cast<size_t>(unit->HVtxCount) +
                             static_cast<size_t>(c)];
    };
    // With spacing 2 and 4 columns, dx = 5 gives col 2 and fx 0.5, halfway between columns 2 and
    // 3.
    const float fx = (dx - static_cast<float>(col) * unit->HUnitLength) / unit->HUnitLength;
    const float fz = (dz - static_cast<float>(row) * unit->VUnitLength) / unit->VUnitLength;
    height = (1.0f - fz) * ((1.0f - fx) * at(col, row) + fx * at(col1, row)) +
             fz * ((1.0f - fx) * at(col, row1) + fx * at(col1, row1));
    return true;
}

// The first mapping wins if a file ID occurs twice; -1 when there is none.
int32_t HeightMapPool::GetNewID(int32_t fileID) const {
    const auto found = std::find_if(m_IDMapping.begin(), m_IDMapping.end(),
                                    [fileID](const ID_MAPPING& m) { return m.OldID == fileID; });
    return found != m_IDMapping.end() ? found->NewID : -1;
}

}  // namespace vyr
