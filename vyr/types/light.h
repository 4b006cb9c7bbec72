#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vyr/node/enums.h"
#include "vyr/node/node.h"

namespace vyr {

// A light node: it lights the nodes that list it (its users) and draws nothing. A leaf without a
// bound.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRLight : public virtual CVYRNode {
public:
    // ---- Construction and state: light.cpp -----------------------------------------------------
    explicit CVYRLight(_VYRLIGHTTYPE type = _VYRLIGHTTYPE::Directional);

    bool IsON() const { return m_bOn; }
    // Each tells the users when the state changes.
    void TurnON();
    void TurnOFF();
    bool DoesGenerateShadow() const { return m_bGenerateShadow; }
    _VYRLIGHTTYPE GetType() const { return m_LightType; }

    // ---- Users: light_users.cpp ----------------------------------------------------------------
    // False when the node is listed already.
    bool AddUser(CVYRNode* node);
    // Removes the first entry with the node's ID, resolved or not.
    bool RemoveUser(CVYRNode* node);
    // The users that still resolve, in list order.
    std::vector<uint32_t> GetUserList();
    void ReportLightChanged() override;

    // ---- Data ----------------------------------------------------------------------------------
    bool m_bOn = true;
    float m_fIllumination = 1.0f;
    bool m_bShowIndicator = false;  // stored only
    float m_fIndicatorSize = 1.0f;
    uint32_t m_IndicatorColor = 0xFFFFFFFF;
    _VYRLIGHTTYPE m_LightType = _VYRLIGHTTYPE::Directional;
    bool m_bGenerateShadow = true;

private:
    // Calls f(user) for every user that resolves, dropping those that do not (kept while a file
    // loads: nodes read later are not registered yet). Keeps the order of the others.
    template <class F>
    void ForEachUser(F&& f);
    void TellUsersShadowChanged();
    void EraseEntry(size_t position);
    void Compact();

    // In list order. An erased entry stays as a hole (Idx kErased) until the next compaction, so
    // that erasing costs O(1) and order is kept.
    static constexpr int32_t kErased = -2;
    std::vector<NODE_INFO> m_Users;
    // ID -> position of its newest entry in m_Users: finding a user costs O(1).
    std::unordered_map<uint32_t, size_t> m_UserPos;
    size_t m_Holes = 0;
    int m_Walks = 0;  // walks over the users in progress
};

}  // namespace vyr
