/*
 * Turns old IDs into new ones for node references, and keeps the list of lights reported to the
 * user. Lookups go through FindNewID, which uses the index of a living ScopedIDTableIndex built on
 * that same table object and otherwise scans the table. Scopes form a chain from the innermost
 * outward, so they must end in the reverse order of their start.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/types/light.h"

namespace vyr {

namespace {

// The innermost living index scope.
ScopedIDTableIndex* g_pInnermostIndex = nullptr;

std::optional<int32_t> FindNewID(const std::vector<ID_MAPPING>& table, int32_t oldID) {
    if (const IDPairIndex* index = ScopedIDTableIndex::Find(table)) return index->Find(oldID);
    const auto at = std::find_if(table.begin(), table.end(),
                                 [oldID](const ID_MAPPING& pair) { return pair.OldID == oldID; });
    if (at == table.end()) return std::nullopt;
    return at->NewID;
}

}  // namespace

IDPairIndex::IDPairIndex(const std::vector<ID_MAPPING>& table) : m_TableSize(table.size()) {
    m_NewIDs.reserve(table.size());
    // try_emplace keeps the first pair of a repeated old ID, as the linear scan does: with {5,9}
    // and {5,12}, both give 9 for 5.
    for (const ID_MAPPING& pair : table) m_NewIDs.try_emplace(pair.OldID, pair.NewID);
}

std::optional<int32_t> IDPairIndex::Find(int32_t oldID) const {
    const auto found = m_NewIDs.find(oldID);
    if (found == m_NewIDs.end()) return std::nullopt;
    return found->second;
}

ScopedIDTableIndex::ScopedIDTableIndex(const std::vector<ID_MAPPING>& table)
    : m_pTable(&table), m_Index(table), m_pOuter(g_pInnermostIndex) {
    g_pInnermostIndex = this;
}

ScopedIDTableIndex::~ScopedIDTableIndex() {
    g_pInnermostIndex = m_pOuter;
}

const IDPairIndex* ScopedIDTableIndex::Find(const std::vector<ID_MAPPING>& table) {
    for (const ScopedIDTableIndex* scope = g_pInnermostIndex; scope != nullptr;
         scope = scope->m_pOuter) {
        if (scope->m_pTable == &table) {
            // Tables are matched by address, so a changed size is the sign that pairs came or went
            // after indexing; null then sends the caller back to the scan.
            return scope->m_Index.TableSize() == table.size() ? &scope->m_Index : nullptr;
        }
    }
    return nullptr;
}

int32_t CVYR::RefreshID(const std::vector<ID_MAPPING>& table, int32_t id) {
    return FindNewID(table, id).value_or(id);
}

bool CVYR::RefreshID(const std::vector<ID_MAPPING>& table, NODE_INFO& ref) {
    const std::optional<int32_t> newID = FindNewID(table, static_cast<int32_t>(ref.ID));
    if (!newID) {
        return false;
    }
    ref.ID = static_cast<uint32_t>(*newID);
    ref.Idx = -1;
    return true;
}

bool CVYR::RefreshIDForList(const std::vector<ID_MAPPING>& table, std::vector<NODE_INFO>& list) {
    for (NODE_INFO& ref : list) {
        // A reference without a pair keeps its ID and index, and the list keeps its length.
        RefreshID(table, ref);
    }
    return true;
}

bool CVYR::IsReportedToUser(const CVYRLight* light) const {
    const uint32_t id = light->GetID();
    return std::any_of(m_ReportedLights.begin(), m_ReportedLights.end(),
                       [id](const NODE_INFO& entry) { return entry.ID == id; });
}

void CVYR::AddLightNodeToReportedList(const CVYRLight* light) {
    m_ReportedLights.push_back({light->GetID(), -1});
}

}  // namespace vyr
