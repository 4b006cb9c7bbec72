#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vyr {

// The index of a resource pool whose entries carry an int32 ID: a growable array in which an
// entry's pool index is its position, with lookups by ID in constant time. Where two entries
// share an ID, the lower index wins.
//
// Removing an entry moves the later ones down by one, as holders of cached indices expect. The
// move is deferred: a removed entry only leaves a gap, and the gaps close before the next access
// by index, so that letting go of many units (a scene's teardown) costs one pass, not one per
// unit. Lookups by ID see through the gaps.
template <class Unit>
class IdPool {
public:
    size_t Size() const {
        Compact();
        return m_Units.size();
    }
    bool empty() const { return Size() == 0; }

    // The entry at a pool index; null outside the pool.
    Unit* At(int32_t index) {
        Compact();
        return index >= 0 && static_cast<size_t>(index) < m_Units.size()
                   ? &m_Units[static_cast<size_t>(index)]
                   : nullptr;
    }
    const Unit* At(int32_t index) const { return const_cast<IdPool*>(this)->At(index); }

    // The pool index of the first entry with the ID, or -1.
    int32_t FindIdx(int32_t id) const {
        Compact();
        const size_t slot = FindSlot(id);
        return slot == kNone ? -1 : static_cast<int32_t>(slot);
    }

    // The first entry with the ID, or null, without closing gaps.
    Unit* FindByID(int32_t id) {
        const size_t slot = FindSlot(id);
        return slot == kNone ? nullptr : &m_Units[slot];
    }

    // Appends; the new entry's pool index.
    int32_t Append(Unit unit) {
        Compact();
        const int32_t id = unit.ID;
        m_Units.push_back(std::move(unit));
        m_Dead.push_back(0);
        const size_t slot = m_Units.size() - 1;
        if (!m_Stale && !m_Slots.try_emplace(id, slot).second) m_MayShareIDs = true;
        return static_cast<int32_t>(slot);
    }

    // Overwrites the entry at a pool index; false outside the pool.
    bool Replace(int32_t index, Unit unit) {
        Unit* target = At(index);
        if (target == nullptr) return false;
        *target = std::move(unit);
        m_Stale = true;
        return true;
    }

    // Takes the first entry with the ID out of the pool; the caller has released what it held.
    // False when no entry has the ID.
    bool Erase(int32_t id) {
        const size_t slot = FindSlot(id);
        if (slot == kNone) return false;
        m_Dead[slot] = 1;
        ++m_DeadCount;
        m_Slots.erase(id);
        if (m_MayShareIDs) m_Stale = true;
        return true;
    }

    // Keeps the entries at pool indices [0, count); the caller has released what the others
    // held.
    void Truncate(size_t count) {
        Compact();
        if (count >= m_Units.size()) return;
        m_Units.resize(count);
        m_Dead.resize(count);
        Reindex();
    }

    // Every entry takes its pool index as its ID.
    void RenumberByIndex() {
        Compact();
        for (size_t slot = 0; slot < m_Units.size(); ++slot) {
            m_Units[slot].ID = static_cast<int32_t>(slot);
        }
        Reindex();
    }

    void Clear() {
        m_Units.clear();
        m_Dead.clear();
        m_Slots.clear();
        m_DeadCount = 0;
        m_Stale = false;
        m_MayShareIDs = false;
    }

    // Every entry in pool order.
    std::span<Unit> Units() {
        Compact();
        return m_Units;
    }
    std::span<const Unit> Units() const {
        Compact();
        return m_Units;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t FindSlot(int32_t id) const {
        if (m_Stale) Reindex();
        const auto found = m_Slots.find(id);
        return found == m_Slots.end() ? kNone : found->second;
    }

    // Closes the gaps left by Erase.
    void Compact() const {
        if (m_DeadCount == 0) return;
        size_t kept = 0;
        for (size_t slot = 0; slot < m_Units.size(); ++slot) {
            if (m_Dead[slot] != 0) continue;
            if (kept != slot) m_Units[kept] = std::move(m_Units[slot]);
            ++kept;
        }
        m_Units.resize(kept);
        m_Dead.assign(kept, 0);
        m_DeadCount = 0;
        Reindex();
    }

    void Reindex() const {
        m_Slots.clear();
        m_MayShareIDs = false;
        for (size_t slot = 0; slot < m_Units.size(); ++slot) {
            if (m_Dead[slot] == 0 && !m_Slots.try_emplace(m_Units[slot].ID, slot).second) {
                m_MayShareIDs = true;
            }
        }
        m_Stale = false;
    }

    // Mutable: closing gaps and reindexing change no entry and no pool index that any caller
    // can see.
    mutable std::vector<Unit> m_Units;
    mutable std::vector<uint8_t> m_Dead;  // 1 for an erased entry not yet moved out
    mutable size_t m_DeadCount = 0;
    mutable std::unordered_map<int32_t, size_t> m_Slots;  // first live slot of each ID
    mutable bool m_Stale = false;                         // m_Slots must be rebuilt before use
    mutable bool m_MayShareIDs = false;                   // some ID was seen twice
};

}  // namespace vyr
