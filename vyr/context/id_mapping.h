#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vyr {

// One entry of a merge load's ID tables: the ID a resource or node had in its file and the ID it
// took in the scene it joined.
struct ID_MAPPING {
    int32_t OldID = 0;
    int32_t NewID = 0;
};

// The first pair of each old ID of a table, as a front-to-back search finds it, so that a walk
// over many references costs one lookup each.
class IDPairIndex {
public:
    explicit IDPairIndex(const std::vector<ID_MAPPING>& table);
    std::optional<int32_t> Find(int32_t oldID) const;
    // Pairs of the table when the index was made.
    size_t TableSize() const { return m_TableSize; }

private:
    std::unordered_map<int32_t, int32_t> m_NewIDs;
    size_t m_TableSize = 0;
};

// While it lives, CVYR::RefreshID answers for this table from an index instead of searching it:
// for walks that remap every reference of a scene through one table, which must not change
// meanwhile (a table that grew or shrank is searched again). Scopes nest; GL thread only.
class ScopedIDTableIndex {
public:
    explicit ScopedIDTableIndex(const std::vector<ID_MAPPING>& table);
    ~ScopedIDTableIndex();
    ScopedIDTableIndex(const ScopedIDTableIndex&) = delete;
    ScopedIDTableIndex& operator=(const ScopedIDTableIndex&) = delete;

    // The index that a living scope keeps of this table; null when none does.
    static const IDPairIndex* Find(const std::vector<ID_MAPPING>& table);

private:
    const std::vector<ID_MAPPING>* m_pTable;
    IDPairIndex m_Index;
    ScopedIDTableIndex* m_pOuter;
};

}  // namespace vyr
