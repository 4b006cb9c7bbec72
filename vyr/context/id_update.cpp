// ID updates of the context: its own node references (height-map lists, occluders), the meshes'
// pool references after a merge load, and the compaction of node, geometry and texture IDs.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/types/shape.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// Calls f(shape) for every mesh of the subtrees; the walk does not enter a mesh (a leaf).
template <class F>
void ForEachShape(std::span<CVYRNode* const> tops, F&& f) {
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack. The
    // tops themselves are taken from last to first.
    std::vector<CVYRNode*> pending(tops.begin(), tops.end());
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr) continue;
        if (auto* shape = dynamic_cast<CVYRShape*>(node)) {
            f(*shape);
            continue;
        }
        // Pushed in reverse, so that the first child is popped first and siblings are visited in
        // their own order.
        for (auto child = node->Children().rbegin(); child != node->Children().rend(); ++child) {
            pending.push_back(child->get());
        }
    }
}

// One texture slot of a mesh as member pointers, which lets a single loop treat the base, bump and
// environment maps alike.
struct MergedSlot {
    bool CVYRShape::*inUse;
    TEX_DESC CVYRShape::*desc;
    const char* missing;
};

constexpr MergedSlot kMergedSlots[] = {
    {&CVYRShape::m_bHasTexture, &CVYRShape::m_TexDesc,
     "VYR WanrMsg: CVYR->UpdateTexIDForLoadingMerge() => Can't find the texture index!"},
    {&CVYRShape::m_bHasBumpMap, &CVYRShape::m_BumpDesc,
     "VYR WanrMsg: CVYR->UpdateTexIDForLoadingMerge() => Can't find the bump map index!"},
    {&CVYRShape::m_bHasEnvMap, &CVYRShape::m_EnvDesc,
     "VYR WanrMsg: CVYR->UpdateTexIDForLoadingMerge() => Can't find the environment map index!"},
};

}  // namespace

// The qualified calls bypass virtual dispatch: the base class's references are updated first, then
// the context's own, and then each child takes its subtree.
bool CVYR::UpdateEntireNodeID() {
    CVYRNode::UpdateNodeID();
    CVYR::UpdateNodeID();
    for (const auto& child : Children()) child->UpdateEntireNodeID();
    return true;
}

// Remaps the context's own references in one of two ways. In a merge load only what the file
// brought in is touched, and a reference without a pair is given up; otherwise everything is
// visited and a reference without a pair keeps its ID.
bool CVYR::UpdateNodeID() {
    const IDPairIndex pairs(m_NodeIDMapping);
    if (m_bMergeLoading) {
        // The height maps this file filled and the occluders it appended; the scene's own keep
        // their references, whose IDs may well equal some of the file's.
        std::unordered_set<int32_t> filled;
        // A set, so that each height map is rewritten once even if its ID turns up twice. A second
        // pass would take new IDs for old ones: with pairs 3->7 and 7->9, an entry 3 would end as
        // 9.
        for (const ID_MAPPING& pair : m_HMapPool.IDMapping()) filled.insert(pair.NewID);
        if (m_LegacyHMapID >= 0) filled.insert(m_LegacyHMapID);  // an older file's one
        for (const int32_t id : filled) {
            m_HMapPool.RewriteEntries(id, [&pairs](NODE_INFO& entry) {
                const std::optional<int32_t> mapped = pairs.Find(static_cast<int32_t>(entry.ID));
                if (!mapped) return false;
                entry = NODE_INFO{static_cast<uint32_t>(*mapped), -1};
                return true;
            });
        }
        std::vector<OCCLUDER_UNIT>& units = m_OccluderList.Units();
        // Clamped because the start may lie past the end of the list: with a start of 5 and 3
        // units, first is 3 and nothing is visited.
        const size_t first = std::min(m_MergeOccluderStart, units.size());
        const auto dropped = std::remove_if(units.begin() + static_cast<std::ptrdiff_t>(first),
                                            units.end(), [&pairs](OCCLUDER_UNIT& unit) {
                                                const std::optional<int32_t> mapped =
                                                    pairs.Find(unit.NodeID);
                                                if (!mapped) return true;
                                                unit.NodeID = *mapped;
                                                return false;
                                            });
        units.erase(dropped, units.end());
        return true;
    }
    for (const HMAP_UNIT& unit : m_HMapPool.Units()) {
        m_HMapPool.RewriteEntries(unit.ID, [&pairs](NODE_INFO& entry) {
            if (const std::optional<int32_t> mapped = pairs.Find(static_cast<int32_t>(entry.ID))) {
                entry = NODE_INFO{static_cast<uint32_t>(*mapped), -1};
            }
            return true;
        });
    }
    for (OCCLUDER_UNIT& unit : m_OccluderList.Units()) {
        // A missing pair is no error here; only a negative result is. A unit holding -1 without a
        // pair stays -1 and disables the context, while the units before it have already been
        // rewritten.
        const int32_t mapped = pairs.Find(unit.NodeID).value_or(unit.NodeID);
        if (mapped < 0) {
            VYR_LOG_ERR(
                "VYR ErrMsg: CVYR->UpdateNodeID() => Update occluder ID error!!(Serious ERROR)");
            m_bDisabled = true;
            return false;
        }
        unit.NodeID = mapped;
    }
    return true;
}

bool CVYR::VerifyID(std::vector<CVYRNode*>& bad) {
    bool sound = true;
    if (m_NextGeomID < 0 || m_NextTexID < 0) {
        bad.push_back(this);
        sound = false;
    }
    // The base check stands first in the expression so that it runs even when the counters have
    // failed, and bad collects the findings of both.
    return CVYRNode::VerifyID(bad) && sound;
}

void CVYR::UpdateGeomIDForLoadingMerge(CVYRNode* node) {
    UpdateGeomIDForLoadingMerge(std::span<CVYRNode* const>(&node, 1));
}

// Swaps the file's geometry IDs for the pool's and then finds the pool index by the new ID, so the
// mapping table must be complete and the units in the pool beforehand. Run it once per mesh and
// pass no overlapping subtrees: after 3->7, a second visit would look up 7 as if it were an old
// ID.
void CVYR::UpdateGeomIDForLoadingMerge(std::span<CVYRNode* const> nodes) {
    const IDPairIndex pairs(m_GeomIDMapping);
    ForEachShape(nodes, [&](CVYRShape& shape) {
        shape.m_GeomID = pairs.Find(shape.m_GeomID).value_or(-1);
        shape.m_GeomPoolIdx = FindIdxFromGeomPool(shape.m_GeomID);
        if (shape.m_GeomPoolIdx < 0) {
            VYR_LOG_ERR(
                "VYR WanrMsg: CVYR->UpdateGeomIDForLoadingMerge() => Can't find the geometry "
                "unit!");
        }
    });
}

void CVYR::UpdateTexIDForLoadingMerge(CVYRNode* node) {
    UpdateTexIDForLoadingMerge(std::span<CVYRNode* const>(&node, 1));
}

void CVYR::UpdateTexIDForLoadingMerge(std::span<CVYRNode* const> nodes) {
    const IDPairIndex pairs(m_TexIDMapping);
    ForEachShape(nodes, [&](CVYRShape& shape) {
        for (const MergedSlot& slot : kMergedSlots) {
            if (!(shape.*slot.inUse)) continue;
            TEX_DESC& desc = shape.*slot.desc;
            // Without a pair the ID becomes -1 and the pool is not searched; the mesh's in-use
            // flag stays set.
            desc.TexID = pairs.Find(desc.TexID).value_or(-1);
            desc.PoolIdx = desc.TexID >= 0 ? FindIdxFromTexPool(desc.TexID) : -1;
            if (desc.PoolIdx < 0) VYR_LOG_ERR("%s", slot.missing);
        }
    });
}

// Renumbers nodes consecutively after the root, and geometry and texture units by their pool
// position. The order matters: meshes find their units by the old pool IDs, so the pools are
// renumbered last, and node references are remapped only once the pair table is complete.
void CVYR::SimplifyID(std::vector<ID_MAPPING>& table) {
    // The root keeps its ID, which a file gave it, and the others follow it: every new ID must be
    // one that the allocator could hand out.
    size_t others = 0;
    m_NodeRegistry.ForEach([&](const CVYRNode* node) { others += node != this ? 1 : 0; });
    // Counted in 64 bits so that the sum cannot wrap. A root ID of 10 with 5 other nodes needs IDs
    // up to 15, which must lie below kIDLimit. The check precedes every change, so a refusal
    // leaves the scene as it was and only empties the caller's table.
    if (uint64_t{GetID()} + others >= static_cast<uint64_t>(kIDLimit)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->SimplifyID() => No node ID is left after the root's (%u)!",
                    GetID());
        table.clear();
        return;
    }
    const auto rootID = static_cast<int32_t>(GetID());
    ResetIDMappingTable(m_NodeIDMapping);
    AddIDIntoMappingTable(m_NodeIDMapping, {rootID, rootID});
    std::vector<CVYRNode*> renumbered;
    m_NodeRegistry.ForEach([&](CVYRNode* node) {
        // The root by identity: a node that shares its ID is renumbered like any other.
        if (node == this) return;
        const auto oldID = static_cast<int32_t>(node->GetID());
        // The table already holds the root's pair, so its size is the next offset: with root ID 4,
        // the first node gets 4 + 1 = 5 and the second 4 + 2 = 6.
        const int32_t newID = rootID + static_cast<int32_t>(m_NodeIDMapping.size());
        node->SetID(static_cast<uint32_t>(newID));
        AddIDIntoMappingTable(m_NodeIDMapping, {oldID, newID});
        renumbered.push_back(node);
    });

    // Pool indices become the units' IDs below; a reference to a unit that is gone names none,
    // since its old ID may become another unit's.
    struct Slot {
        bool CVYRShape::*inUse;
        TEX_DESC CVYRShape::*desc;
        bool CVYRShape::*valid;
        const char* name;
    };
    constexpr Slot kSlots[] = {
        {&CVYRShape::m_bHasTexture, &CVYRShape::m_TexDesc, &CVYRShape::m_bTexValid, "base"},
        {&CVYRShape::m_bHasBumpMap, &CVYRShape::m_BumpDesc, &CVYRShape::m_bBumpValid, "bump"},
        {&CVYRShape::m_bHasEnvMap, &CVYRShape::m_EnvDesc, &CVYRShape::m_bEnvValid, "environment"},
    };
    for (size_t n = 0; n < renumbered.size(); ++n) {
        auto* shape = dynamic_cast<CVYRShape*>(renumbered[n]);
        if (shape == nullptr) continue;
        // The root's pair takes entry 0 and is not in renumbered, hence the shift by one.
        const ID_MAPPING& ids = m_NodeIDMapping[n + 1];
        // The stored index is tried first, and the pool is searched only when the unit there
        // carries another ID.
        if (GetIDFromGeomPool(shape->m_GeomPoolIdx) != shape->m_GeomID) {
            shape->m_GeomPoolIdx = FindIdxFromGeomPool(shape->m_GeomID);
        }
        // The index becomes the ID, matching RenumberByIndex below: a mesh whose unit has ID 12 at
        // index 3 now refers to ID 3. A missing unit leaves -1 in both fields.
        shape->m_GeomID = shape->m_GeomPoolIdx;
        if (shape->m_GeomPoolIdx < 0) {
            shape->m_bGeomValid = false;
            VYR_LOG_ERR(
                "VYR ErrMsg: CVYR->SimplifyID() => Can't find geometry unit.(OldID=%d, NewID=%d)",
                ids.OldID, ids.NewID);
        }
        for (const Slot& slot : kSlots) {
            if (!(shape->*slot.inUse)) continue;
            TEX_DESC& desc = shape->*slot.desc;
            if (GetIDFromTexPool(desc.PoolIdx) != desc.TexID) {
                desc.PoolIdx = FindIdxFromTexPool(desc.TexID);
            }
            desc.TexID = desc.PoolIdx;
            if (desc.PoolIdx < 0) {
                shape->*slot.valid = false;
                VYR_LOG_ERR(
                    "VYR ErrMsg: CVYR->SimplifyID() => Can't find %s texture unit.(OldID=%d, "
                    "NewID=%d)",
                    slot.name, ids.OldID, ids.NewID);
            }
        }
    }
    // New IDs rise in table order, so the last pair holds the highest; with the root alone, the
    // count becomes its ID plus one.
    m_IDCount = static_cast<uint32_t>(m_NodeIDMapping.back().NewID) + 1;

    {
        const ScopedValue<CVYRNode*> root(m_IDUpdateRoot, this);
        // Every reference of the scene is remapped through the one table.
        const ScopedIDTableIndex index(m_NodeIDMapping);
        UpdateEntireNodeID();
    }
    m_GeomPool.RenumberByIndex();
    // IDs now run from 0 to size - 1, so the size is the next free one.
    m_NextGeomID = static_cast<int32_t>(m_GeomPool.Size());
    m_TexPool.RenumberByIndex();
    m_NextTexID = static_cast<int32_t>(m_TexPool.Size());
    table = m_NodeIDMapping;
}

}  // namespace vyr
