// The scene context's occluder operations over its list (occluders.h), and the frame's list.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/view_volume.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/projection.h"

namespace vyr {

namespace {

// The frame's list is ordered by it, nearest first.
float CameraDistance(const OCCLUDER_UNIT& unit, const D3DXMATRIX& camera) {
    // The fourth row of the camera matrix holds its translation, which is the camera position.
    const D3DXVECTOR3 offset = unit.Point - D3DXVECTOR3(camera._41, camera._42, camera._43);
    return D3DXVec3Length(&offset);
}

}  // namespace

// Comparison callback in the style of qsort, which passes no user data. The camera therefore comes
// from gpVYR, which must not be null during the sort.
int VYR_CallBackSortOccluder(const void* first, const void* second) {
    const D3DXMATRIX& camera = gpVYR->m_CameraMat;
    const float a = CameraDistance(*static_cast<const OCCLUDER_UNIT*>(first), camera);
    const float b = CameraDistance(*static_cast<const OCCLUDER_UNIT*>(second), camera);
    return a < b ? -1 : 1;
}

// Rebuilds m_FrameOccluderList from the full list for the current camera and returns its size.
// m_OccluderList itself stays unchanged.
uint32_t CVYR::BuildOccluderList() {
    float zNear = 0.0f;
    float zFar = 0.0f;
    // Only zNear is used below, as the least value the plane test accepts. With zNear = 1, a
    // camera 0.5 in front of an occluder's plane rules that occluder out.
    VYR_GetNearFarDistance(m_ProjMat, zNear, zFar);
    m_FrameOccluderList.clear();
    const D3DXVECTOR3 camera(m_CameraMat._41, m_CameraMat._42, m_CameraMat._43);
    OccluderNodeTests tests;
    for (const OCCLUDER_UNIT& unit : m_OccluderList.Units()) {
        CVYRNode* node = GetNodePtrByID(static_cast<uint32_t>(unit.NodeID));
        if (node == nullptr || !tests.Shown(*node) || tests.HoldsTransparency(*node)) continue;
        // The camera on the front side, at least the near distance away.
        if (D3DXPlaneDotCoord(&unit.Plane, &camera) < zNear) continue;
        const BOUNDBOX box = VYR_MakeBoundBox(unit.BoxCorner0, unit.BoxCorner1);
        // The box is clipped with an identity matrix on top of the stack, so no leftover object
        // transform applies to its corners. Nothing may leave the loop between Push and Pop, or
        // the stack would stay one level too deep.
        m_MatrixStack.Push();
        m_MatrixStack.LoadIdentity();
        const ClipResult clip = VYR_Clip(box);
        m_MatrixStack.Pop();
        // Boxes partly in view are kept too.
        if (clip != ClipResult::Outside) m_FrameOccluderList.push_back(unit);
    }
    // Nearest first; equal distances keep the list's order.
    std::stable_sort(m_FrameOccluderList.begin(), m_FrameOccluderList.end(),
                     [this](const OCCLUDER_UNIT& a, const OCCLUDER_UNIT& b) {
                         return CameraDistance(a, m_CameraMat) < CameraDistance(b, m_CameraMat);
                     });
    return static_cast<uint32_t>(m_FrameOccluderList.size());
}

void CVYR::VerifyOccluderList() {
    if (m_bLoading) return;
    m_OccluderList.DropIf([this](const OCCLUDER_UNIT& unit) {
        return GetNodePtrByID(static_cast<uint32_t>(unit.NodeID)) == nullptr;
    });
}

// Succeeds for every non-null node, listed or not: the result of EraseFirst is ignored and the
// flag is cleared either way.
bool CVYR::RemoveOccluder(CVYRNode* node) {
    if (node == nullptr) return false;
    m_OccluderList.EraseFirst(static_cast<int32_t>(node->GetID()));
    node->m_bOccluder = false;
    return true;
}

bool CVYR::RemoveOccluder(int32_t nodeID) {
    CVYRNode* node = GetNodePtrByID(static_cast<uint32_t>(nodeID));
    if (node == nullptr) {
        std::puts("VYR ErrMsg: CVYR->AddOccluder() => Can't find the node!");
        return false;
    }
    return RemoveOccluder(node);
}

bool CVYR::RemoveAllOccluders() {
    // The flags are cleared before the list, because the list is what tells which nodes carry
    // them. IDs that no longer resolve are skipped.
    for (const OCCLUDER_UNIT& unit : m_OccluderList.Units()) {
        if (CVYRNode* node = GetNodePtrByID(static_cast<uint32_t>(unit.NodeID)); node != nullptr) {
            node->m_bOccluder = false;
        }
    }
    m_OccluderList.Clear();
    return true;
}

// Refreshes an entry by erasing it and adding the node again. A node that was not listed is not
// added. If AddOccluder then fails, the old entry is already gone.
bool CVYR::UpdateOccluder(int32_t nodeID) {
    if (!m_OccluderList.EraseFirst(nodeID)) return false;
    return AddOccluder(nodeID);
}

bool CVYR::UpdateOccluder(CVYRNode* node) {
    if (node == nullptr || !m_OccluderList.EraseFirst(static_cast<int32_t>(node->GetID()))) {
        return false;
    }
    return AddOccluder(node);
}

}  // namespace vyr
