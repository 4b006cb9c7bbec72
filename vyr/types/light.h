#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vyr/math/types.h"
#include "vyr/node/enums.h"
#include "vyr/node/node.h"
#include "vyr/types/light_block.h"

namespace vyr {

// A light node: it lights the nodes that list it (its users) and draws nothing. A leaf without a
// bound.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRLight : public virtual CVYRNode {
public:
    // ---- Construction and state: light.cpp -----------------------------------------------------
    // The block's defaults by type; the direction is normalised. The factory and copies make a
    // directional light at the origin pointing down.
    explicit CVYRLight(_VYRLIGHTTYPE type = _VYRLIGHTTYPE::Directional,
                       D3DXVECTOR3 position = D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                       D3DXVECTOR3 direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f));

    bool IsON() const { return m_bOn; }
    // Each tells the users when the state changes.
    void TurnON();
    void TurnOFF();
    bool DoesGenerateShadow() const { return m_bGenerateShadow; }
    // Tells the users' shadows; no light report.
    void GenerateShadow(bool on);
    _VYRLIGHTTYPE GetType() const { return m_LightType; }
    // Stores the engine type and brings the block's type (and a spot's angles) in line with it.
    void SetType(_VYRLIGHTTYPE type);

    bool GetIllumination(float* out) const;
    bool SetIllumination(float illumination);
    bool GetAttenuation(float* a0, float* a1, float* a2) const;
    bool SetAttenuation(float a0, float a1, float a2);
    void ShowIndicator(bool show, float size, uint32_t color);
    bool DrawIndicator() { return true; }

    // ---- Light block and world space: light.cpp ------------------------------------------------
    // Replaces the block (its direction normalised); the engine type stays.
    void SetD3DLight(const _D3DLIGHT9& light);
    // scaled: colours times the illumination, alpha included.
    _D3DLIGHT9* GetD3DLight(_D3DLIGHT9* out, bool scaled) const;
    // The block under the node's animated world matrix (times *extra when given): the position
    // as a point, the direction as a vector, not normalised.
    _D3DLIGHT9* GetD3DLightInWorldSpace(_D3DLIGHT9* out, bool scaled, const D3DXMATRIX* extra);
    // The mean diffuse colour times the attenuation at that distance and the illumination; 0
    // beyond the range. Where the attenuation sum is not positive the light is not weakened.
    float ComputeIntensity(float distance) const;
    // False for a directional block: it has no position.
    bool GetCenterInWorldSpace(D3DXVECTOR3& center, bool animated) override;
    bool InvalidateDeviceObjects() override;

    // A light of type 3 with this one's light data and users; enters (this ID, new ID) into the
    // context's node-ID table.
    CVYRNode* InternalClone(bool withGeometry) override;
    void CloneData(CVYRLight* target) const;

    // ---- Scene-file records: light_records.cpp -------------------------------------------------
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // ---- Users: light_users.cpp ----------------------------------------------------------------
    // False when the node is listed already.
    bool AddUser(CVYRNode* node);
    // Removes the first entry with the node's ID, resolved or not.
    bool RemoveUser(CVYRNode* node);
    // The users that still resolve, in list order.
    std::vector<uint32_t> GetUserList();
    void ReportLightChanged() override;
    // Upward as any node; then the users' subtrees, once per frame (the context's list of lights
    // that reported this frame).
    void ReportShadowChanged(int direction) override;
    // A light draws nothing and has no children to walk.
    bool InternalRender() override { return true; }
    // The node part, then the users: mapped through the context's node table, those inside the
    // ID-update root's subtree kept, those outside it connected again through their AddLight.
    bool UpdateNodeID() override;

    // ---- Data ----------------------------------------------------------------------------------
    bool m_bOn = true;
    _D3DLIGHT9 m_D3DLight;  // in the node's own space
    float m_fIllumination = 1.0f;
    bool m_bShowIndicator = false;  // stored only
    float m_fIndicatorSize = 1.0f;
    uint32_t m_IndicatorColor = 0xFFFFFFFF;
    _VYRLIGHTTYPE m_LightType = _VYRLIGHTTYPE::Directional;
    bool m_bGenerateShadow = true;

private:
    template <class Records>
    void DescribeRecords(Records& records);
    // Visit marks reset, then the light report.
    void NotifyLightChanged();

    // Calls f(user) for every user that resolves, dropping those that do not (kept while a file
    // loads: nodes read later are not registered yet). Keeps the order of the others.
    template <class F>
    void ForEachUser(F&& f);
    void TellUsersShadowChanged();
    void EraseEntry(size_t position);
    // Appends a user entry unless its ID is listed already.
    void AppendEntry(const NODE_INFO& entry);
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
