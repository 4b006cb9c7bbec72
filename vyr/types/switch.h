#pragma once

#include <cstdint>
#include <vector>

#include "vyr/math/types.h"
#include "vyr/node/node.h"

namespace vyr {

// A group node of which one child, the active one chosen by an index, counts: bounds, picking
// and silhouettes look at it alone. A switch draws nothing, and nothing below it is drawn: the
// render walk reaches children only through their parent's InternalRender. Its subtree is still
// loaded, saved, copied and bounded. The index comes from scene files and copies only; any value
// outside 0 .. child count - 1 means no active child.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRSwitch : public virtual CVYRNode {
public:
    // ---- Life cycle and bounds: switch.cpp ------------------------------------------------------
    CVYRSwitch();

    int32_t GetFrameIdx() const { return m_FrameIdx; }
    // The active child; null when the index names none.
    CVYRNode* GetActiveChild() const;

    bool InternalRender() override { return true; }

    // The node versions restricted to the active child; false when the index names none. The
    // stored box is the active child's box in the switch's frame.
    bool ReportChildrenBoundChanged() override;
    // 1 when the active child is a mesh or bounds something; the switch's own flag stays.
    int JudgeBound() override;
    bool CalculateBound(bool force, bool skipOwnMatrix) override;
    bool GetBoundBox(BOUNDBOX& box, bool local) override;
    bool GetBoundBoxInWorldSpace(BOUNDBOX& box) override;
    bool GetBoundMaxMinVtx(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum, bool local) override;
    bool GetBoundMaxMinVtxInWorldSpace(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum) override;
    bool GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light, bool inWorld,
                       bool visibleOnly) override;
    // The node walk from the active child alone, under the switch's animated matrix: false
    // when disabled or without an active child, !partial when hidden. The node walk itself
    // (the four-argument form) goes through every child.
    using CVYRNode::FenceSelect;
    bool FenceSelect(std::vector<CVYRNode*>& list, bool inside, bool partial);

    // ---- Scene-file record and copy: switch_records.cpp -----------------------------------------
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;
    // All children are copied, not only the active one.
    CVYRNode* InternalClone(bool withGeometry) override;
    void CloneData(CVYRSwitch* target) const;

    // ---- Data ----------------------------------------------------------------------------------
    int32_t m_FrameIdx = 0;
    float m_fSwitchParam = 0.03f;  // stored, loaded and copied; read by nothing

private:
    template <class Records>
    void DescribeRecords(Records& records);
    // The active child's box in the switch's frame into m_BoundBox; false for no active child
    // or a switch that bounds nothing now (disabled, hidden, or its bound flag clear).
    bool RefreshStoredBox();
    // An active child, and the switch shown and taking part in bounds. Unlike RefreshStoredBox
    // it leaves the bound-dirty flag alone.
    bool ShowsBound() const;
};

}  // namespace vyr
