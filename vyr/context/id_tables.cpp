#include <algorithm>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/types/light.h"

namespace vyr {

namespace {

const ID_MAPPING* FindPair(const std::vector<ID_MAPPING>& table, int32_t oldID) {
    const auto at = std::find_if(table.begin(), table.end(),
                                 [oldID](const ID_MAPPING& pair) { return pair.OldID == oldID; });
    return at != table.end() ? &*at : nullptr;
}

}  // namespace

int32_t CVYR::RefreshID(const std::vector<ID_MAPPING>& table, int32_t id) {
    const ID_MAPPING* pair = FindPair(table, id);
    return pair != nullptr ? pair->NewID : id;
}

bool CVYR::RefreshID(const std::vector<ID_MAPPING>& table, NODE_INFO& ref) {
    const ID_MAPPING* pair = FindPair(table, static_cast<int32_t>(ref.ID));
    if (pair == nullptr) {
        return false;
    }
    ref.ID = static_cast<uint32_t>(pair->NewID);
    ref.Idx = -1;
    return true;
}

bool CVYR::RefreshIDForList(const std::vector<ID_MAPPING>& table, std::vector<NODE_INFO>& list) {
    for (NODE_INFO& ref : list) {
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
