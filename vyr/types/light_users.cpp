#include <algorithm>

#include "vyr/context/context.h"
#include "vyr/types/light.h"

namespace vyr {

namespace {

bool Lists(const CVYRNode& user, uint32_t lightID) {
    return std::any_of(user.m_LightList.begin(), user.m_LightList.end(),
                       [lightID](const NODE_INFO& entry) { return entry.ID == lightID; });
}

}  // namespace

template <class F>
void CVYRLight::ForEachUser(F&& f) {
    const bool keepUnresolved = IsLoading();
    // Indexing, not iterators, and no compaction until the walk ends: f may add or remove users.
    ++m_Walks;
    for (size_t i = 0; i < m_Users.size(); ++i) {
        if (m_Users[i].Idx == kErased) {
            continue;
        }
        if (CVYRNode* user = VYR_GetSafeNodePtr(m_Users[i])) {
            f(user);
        } else if (!keepUnresolved) {
            EraseEntry(i);
        }
    }
    --m_Walks;
    Compact();
}

bool CVYRLight::AddUser(CVYRNode* node) {
    if (node == nullptr) {
        return false;
    }
    const uint32_t id = node->GetID();
    if (const auto found = m_UserPos.find(id); found != m_UserPos.end()) {
        if (VYR_GetSafeNodePtr(m_Users[found->second]) != nullptr) {
            return false;
        }
        // The listed node is gone; the new one takes the end of the list.
        EraseEntry(found->second);
    }
    m_UserPos[id] = m_Users.size();
    m_Users.push_back({id, gpVYR != nullptr ? gpVYR->GetNodeIdxByID(id) : -1});
    Compact();
    return true;
}

bool CVYRLight::RemoveUser(CVYRNode* node) {
    if (node == nullptr) {
        return false;
    }
    const auto found = m_UserPos.find(node->GetID());
    if (found == m_UserPos.end()) {
        return false;
    }
    EraseEntry(found->second);
    Compact();
    return true;
}

std::vector<uint32_t> CVYRLight::GetUserList() {
    std::vector<uint32_t> ids;
    ForEachUser([&ids](CVYRNode* user) { ids.push_back(user->GetID()); });
    return ids;
}

void CVYRLight::ReportLightChanged() {
    if (IsVisited()) {
        return;
    }
    MarkVisited();
    ForEachUser([](CVYRNode* user) { user->ReportLightChanged(); });
}

void CVYRLight::ReportShadowChanged(int direction) {
    m_bShadowChanged = true;
    if ((direction == 0 || direction == 2) && !m_bShadowReportedUp) {
        if (GetParent() != nullptr) {
            GetParent()->ReportShadowChanged(0);
        }
        m_bShadowReportedUp = true;
    }
    // Without a context there is no list to end a cycle through the users' subtrees.
    if (gpVYR == nullptr) {
        return;
    }
    if (gpVYR->IsReportedToUser(this)) {
        return;
    }
    gpVYR->AddLightNodeToReportedList(this);
    TellUsersShadowChanged();
}

void CVYRLight::TellUsersShadowChanged() {
    ForEachUser([](CVYRNode* user) { user->ReportShadowChanged(1); });
}

bool CVYRLight::UpdateNodeID() {
    const bool nodePart = CVYRNode::UpdateNodeID();
    if (gpVYR == nullptr) {
        return nodePart;
    }
    std::vector<NODE_INFO> taken;
    taken.reserve(m_Users.size());
    for (const NODE_INFO& entry : m_Users) {
        if (entry.Idx != kErased) {
            taken.push_back(entry);
        }
    }
    CVYR::RefreshIDForList(gpVYR->m_NodeIDMapping, taken);
    m_Users.clear();
    m_UserPos.clear();
    m_Holes = 0;
    const bool keepUnresolved = IsLoading();
    const CVYRNode* updateRoot = gpVYR->m_IDUpdateRoot;
    for (NODE_INFO& entry : taken) {
        CVYRNode* user = VYR_GetSafeNodePtr(entry);
        if (user == nullptr) {
            if (keepUnresolved) {
                AppendEntry(entry);
            }
            continue;
        }
        // A user outside the updated subtree is connected again. One that lists this light
        // already (the subtree's own top, which is no descendant of itself, or any user while a
        // file loads) is refused by AddLight, yet stays a user.
        const bool inside = updateRoot != nullptr && user->IsDescendantOf(updateRoot);
        if (inside || (!user->AddLight(this) && Lists(*user, GetID()))) {
            AppendEntry(entry);
        }
    }
    return nodePart;
}

void CVYRLight::AppendEntry(const NODE_INFO& entry) {
    if (const auto found = m_UserPos.find(entry.ID);
        found != m_UserPos.end() && m_Users[found->second].Idx != kErased) {
        return;  // listed once
    }
    m_UserPos[entry.ID] = m_Users.size();
    m_Users.push_back(entry);
}

void CVYRLight::EraseEntry(size_t position) {
    NODE_INFO& entry = m_Users[position];
    if (entry.Idx == kErased) {
        return;
    }
    if (const auto found = m_UserPos.find(entry.ID);
        found != m_UserPos.end() && found->second == position) {
        m_UserPos.erase(found);
    }
    entry.Idx = kErased;
    ++m_Holes;
}

void CVYRLight::Compact() {
    // Amortised O(1): the holes are swept once they make up half the list.
    if (m_Walks > 0 || m_Holes == 0 || m_Holes * 2 < m_Users.size()) {
        return;
    }
    std::erase_if(m_Users, [](const NODE_INFO& entry) { return entry.Idx == kErased; });
    m_Holes = 0;
    m_UserPos.clear();
    for (size_t i = 0; i < m_Users.size(); ++i) {
        m_UserPos[m_Users[i].ID] = i;
    }
}

}  // namespace vyr
