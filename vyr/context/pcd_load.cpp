// Loading a PCD point cloud into the scene.

#include <memory>
#include <string>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/pcd_reader.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/points.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

CVYRNode* CVYR::LoadPCDFile(const std::string& path, bool /*option*/, bool merge,
                            CVYRNode* parent) {
    if (!m_bInitialized) {
        OutputErrMsg("VYR ErrMsg: CVYR->LoadObj() => Should call CVYR->Init() first!\n");
        return nullptr;
    }
    if (m_bLoading) {
        OutputErrMsg(
            "VYR ErrMsg: CVYR->LoadFile() => Could not call this function when loading a scene "
            "graph file!\n");
        return nullptr;
    }
    // A new scene replaces every node but the root: no other parent would outlive it.
    if (!merge && parent != nullptr && parent != this) {
        OutputErrMsg("VYR ErrMsg: CVYR->LoadPCDFile() => A new scene is read into the root!\n");
        return nullptr;
    }
    if (VYR_MeshPools().geometry == nullptr) {
        OutputErrMsg("VYR ErrMsg: CVYR->LoadPCDFile() => no geometry pool!\n");
        return nullptr;
    }

    // Everything that can refuse the file runs before the scene changes.
    PCD_READ_RESULT pcd = VYR_ReadPCDFile(path);
    VYR_PrintPCDHeader(pcd.Header);
    if (!pcd.Ok()) {
        OutputErrMsg(pcd.Error);
        return nullptr;
    }
    if (!pcd.Warning.empty()) {
        OutputErrMsg(pcd.Warning);
    }
    GEOMETRY_UNIT unit;
    {
        SaveGLStates();
        const ScopeExit restore([this] { RestoreGLStates(); });
        // The unit keeps the parsed array itself: the points are never copied in memory.
        if (!CVYRPoints::MakeUnit(std::move(pcd.Cloud.Vertices), pcd.Cloud.VtxCount,
                                  StoredFvf(pcd.Cloud.Fvf), unit)) {
            return nullptr;
        }
    }

    // Whatever the tables held belongs to an earlier load or clone.
    m_HMapPool.IDMapping().clear();
    // A load starts the water registrations afresh, as a scene file's does: without a merge the
    // nodes they point at are about to go.
    m_WaterList.clear();
    m_AboveWaterList.clear();
    m_UnderWaterList.clear();
    if (merge) {
        ResetIDMappingTable(m_NodeIDMapping);
        ResetIDMappingTable(m_GeomIDMapping);
        ResetIDMappingTable(m_TexIDMapping);
    } else {
        ResetStatusForNonMergeLoading();
        // The cloud is placed by its own coordinates, not by the previous model's root matrix.
        m_LocalMatrix = Identity();
        m_bBoundDirty = true;
    }
    auto node = std::make_unique<CVYRPoints>();
    {
        const ScopedValue loading(m_bLoading, true);
        const ScopedValue merging(m_bMergeLoading, merge);
        if (!node->AdoptUnit(std::move(unit), pcd.Cloud.BoxMax, pcd.Cloud.BoxMin)) {
            return nullptr;
        }
    }
    node->ReportBoundChangedAndRecalculate();
    if (parent != nullptr) {
        if (!parent->AddChild(node.get())) {
            return nullptr;
        }
    }
    return node.release();
}

}  // namespace vyr
