// The node's base record list: the part of a scene file that every node writes first.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/height_map_pool.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_frame_file.h"
#include "vyr/node/node.h"
#include "vyr/node/record_tags.h"

namespace vyr {

namespace {

// What the load in progress says about how a node's records are read.
struct NodeLoad {
    bool merge = false;
    bool oldFile = false;  // carries one height map in its root record
    int32_t legacyHMapID = -1;
    SceneSections* sections = nullptr;
};

NodeLoad CurrentLoad() {
    NodeLoad load;
    if (gpVYR != nullptr) {
        load.merge = gpVYR->m_bMergeLoading;
        load.oldFile = gpVYR->m_bLoading && gpVYR->m_FileHeader.dwVersion <= kVersionOfOneHMap;
        load.legacyHMapID = gpVYR->m_LegacyHMapID;
        load.sections = &gpVYR->Sections();
    }
    return load;
}

// A list of node IDs: int32 k, then k uint32. The entries are appended unresolved.
bool ReadIDList(io::Reader& reader, std::vector<NODE_INFO>& list) {
    int32_t count = 0;
    std::vector<uint32_t> ids;
    if (!reader.ReadCount(count, sizeof(uint32_t)) ||
        !reader.ReadArray(ids, static_cast<size_t>(count))) {
        return false;
    }
    list.reserve(list.size() + ids.size());
    for (const uint32_t id : ids) {
        list.push_back(NODE_INFO{id, -1});
    }
    return true;
}

void WriteIDList(io::RecordWriter<NodeTag>& records, NodeTag tag,
                 const std::vector<uint32_t>& ids) {
    const auto open = records.Begin(tag);
    records.Out().Write(static_cast<int32_t>(ids.size()));
    records.Out().Write(ids.data(), ids.size() * sizeof(uint32_t));
    records.End(open);
}

// A height-map ID from a file: only 0 to 127 name one, any other value means none.
int32_t StoredHMapID(int32_t id, const NodeLoad& load) {
    if (id < 0 || id >= MAX_HMAP_COUNT) {
        return -1;
    }
    return load.merge && load.sections != nullptr ? load.sections->GetNewHMapID(id) : id;
}

}  // namespace

template <class Records>
void CVYRNode::DescribeRecords(Records& records) {
    // Records that are not plain fields are written here and read by LoadLocalData's handler.
    const auto special = [&](auto&& write) {
        if constexpr (Records::kWriting) {
            write(records);
        }
    };
    special([](auto& r) { r.Field(NodeTag::IDCount, m_IDCount); });
    special([this](auto& r) { r.Field(NodeTag::ID, m_ID); });
    special([this](auto& r) { r.Text(NodeTag::Name, m_Name); });
    records.Field(NodeTag::LocalMatrix, m_LocalMatrix);
    records.Field(NodeTag::bLeaf, m_bLeaf);
    special([this](auto& r) {
        std::vector<uint32_t> ids;
        ids.reserve(m_LightList.size());
        for (const NODE_INFO& light : m_LightList) {
            ids.push_back(light.ID);
        }
        WriteIDList(r, NodeTag::LightList, ids);
    });
    records.Field(NodeTag::ReflectTriCount, m_ReflectTriCount);
    records.Field(NodeTag::bBoundValid, m_bBoundValid);
    records.Field(NodeTag::bBoundDirty, m_bBoundDirty);
    records.Field(NodeTag::BoundBox, m_BoundBox);
    special([](auto& r) {
        r.Field(NodeTag::Unused11, uint8_t{0});
        r.Field(NodeTag::Unused12, uint8_t{0});
    });
    records.Field(NodeTag::BoundColor, m_BoundColor);
    records.Field(NodeTag::Param14, m_Param14);
    special([this](auto& r) { r.Bytes(NodeTag::UserData, m_UserData.data(), m_UserData.size()); });
    special([this](auto& r) { r.Field(NodeTag::ChildCount, m_ChildCount); });
    special([this](auto& r) {
        // A shadow on a height map without nodes has nothing to fall on.
        const bool dropped = m_bShadow &&
                             static_cast<ShadowType>(m_ShadowType) == ShadowType::HMap &&
                             gpVYR != nullptr && gpVYR->Sections().IsHMapEmpty(m_ShadowHMapID);
        r.Field(NodeTag::bShadow, m_bShadow && !dropped);
    });
    records.Field(NodeTag::ShadowTexWidth, m_ShadowTexWidth);
    records.Field(NodeTag::ShadowTexHeight, m_ShadowTexHeight);
    records.Field(NodeTag::ShadowProjScale, m_ShadowProjScale);
    records.Field(NodeTag::ShadowMeshLift, m_ShadowMeshLift);
    records.Field(NodeTag::ShadowIntensity, m_ShadowIntensity);
    records.Field(NodeTag::bShadowParam21, m_bShadowParam21);
    records.Field(NodeTag::bShadowFlatGrid, m_bShadowFlatGrid);
    records.Field(NodeTag::ShadowParam22, m_ShadowParam22);
    records.Field(NodeTag::bShadowFade, m_bShadowFade);
    special([this](auto& r) { r.Field(NodeTag::ShadowHMapID, m_ShadowHMapID); });
    special([this](auto& r) { r.Field(NodeTag::VirtualShadowLightDir, m_VirtualShadowLightDir); });
    records.Field(NodeTag::ShadowVector53, m_ShadowVector53);
    records.Field(NodeTag::VirtualShadowPlane, m_VirtualShadowPlane);
    records.Field(NodeTag::ShadowType, m_ShadowType);
    records.Field(NodeTag::ShadowColor, m_ShadowColor);
    records.Field(NodeTag::ShadowColorAlt, m_ShadowColorAlt);
    records.Field(NodeTag::bVisible, m_bVisible);
    records.Field(NodeTag::bPickable, m_bPickable);
    records.Field(NodeTag::bWaterShade, m_bWaterShade);
    records.Field(NodeTag::WaterShadeScale, m_WaterShadeScale);
    special([this](auto& r) { WriteKeyFrameListRecord(r.Out(), m_KeyFrames); });
    records.Field(NodeTag::AniMatrix, m_AniMatrix);
    records.Field(NodeTag::bAniPlaying, m_bAniPlaying);
    records.Field(NodeTag::bAniStartPending, m_bAniStartPending);
    records.Field(NodeTag::AniStartPos, m_AniStartPos);
    records.Field(NodeTag::AniCurTime, m_AniCurTime);
    records.Field(NodeTag::AniInitTime, m_AniInitTime);
    records.Field(NodeTag::AniPlayMode, m_AniPlayMode);
    records.Field(NodeTag::AniDirection, m_AniDirection);
    records.Field(NodeTag::bAniMuteReports, m_bAniMuteReports);
    records.Field(NodeTag::bKeyAlpha, m_bKeyAlpha);
    records.Field(NodeTag::KeyAlpha, m_KeyAlpha);
    records.Field(NodeTag::ShowMode, m_ShowMode);
    records.Field(NodeTag::ShowColor, m_ShowColor);
    records.Field(NodeTag::ShowWidth, m_ShowWidth);
    records.Field(NodeTag::AniPivot, m_AniPivot);
    records.Field(NodeTag::bTrigger, m_bTrigger);
    special([this](auto& r) { r.Field(NodeTag::InsideHMapID, m_InsideHMapID); });
    records.Field(NodeTag::bReflection, m_bReflection);
    special([this](auto& r) {
        // Each mirrored node once, in the order first listed.
        std::vector<uint32_t> ids;
        std::unordered_set<uint32_t> seen;
        for (const NODE_INFO& node : m_ReflectList) {
            if (seen.insert(node.ID).second) {
                ids.push_back(node.ID);
            }
        }
        WriteIDList(r, NodeTag::ReflectList, ids);
    });
    records.Field(NodeTag::ReflectionFactor, m_ReflectionFactor);
    records.Field(NodeTag::bReflectionInherited, m_bReflectionInherited);
    records.Field(NodeTag::bOccluder, m_bOccluder);
}

bool CVYRNode::SaveLocalData(io::Writer& writer) {
    m_ChildCount = static_cast<int32_t>(m_Children.size());
    // A height map that does not list the node no longer holds it.
    if (m_InsideHMapID >= 0 &&
        (gpVYR == nullptr || !gpVYR->Sections().IsNodeInHMap(m_InsideHMapID, m_ID))) {
        m_InsideHMapID = -1;
    }
    writer.Write(static_cast<int32_t>(m_NodeType));
    io::RecordWriter<NodeTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    return writer.Ok();
}

bool CVYRNode::LoadLocalData(io::Reader& reader) {
    const NodeLoad load = CurrentLoad();
    uint32_t storedID = m_ID;  // the node's ID in the file, which tag 2 gives
    io::RecordFields<NodeTag> fields;
    DescribeRecords(fields);

    const bool listRead = io::ReadRecordList<NodeTag>(reader, [&](NodeTag tag, int32_t size) {
        using io::RecordResult;
        const auto result = [](bool ok) { return ok ? RecordResult::Read : RecordResult::Failed; };
        switch (tag) {
            case NodeTag::IDCount: {
                uint32_t count = 0;
                if (!reader.Read(count)) return RecordResult::Failed;
                // A merge keeps counting from the scene's own counter.
                if (!load.merge) {
                    m_IDCount = count;
                }
                return RecordResult::Read;
            }
            case NodeTag::ID: {
                uint32_t id = 0;
                if (!reader.Read(id)) return RecordResult::Failed;
                storedID = id;
                if (!load.merge) {
                    SetID(id);
                } else if (m_NodeType != NodeType::Root && gpVYR != nullptr) {
                    // The node keeps the ID its constructor gave it.
                    gpVYR->m_NodeIDMapping.push_back(
                        ID_MAPPING{static_cast<int32_t>(id), static_cast<int32_t>(m_ID)});
                }
                return RecordResult::Read;
            }
            case NodeTag::Name:
                return result(size >= 0 && reader.ReadText(m_Name, static_cast<size_t>(size)));
            case NodeTag::LightList:
                if (!load.merge) {
                    m_LightList.clear();
                }
                return result(ReadIDList(reader, m_LightList));
            case NodeTag::Unused11:
            case NodeTag::Unused12: return result(reader.Skip(1));
            case NodeTag::UserData:
                return result(size >= 0 && reader.ReadBytes(m_UserData, static_cast<size_t>(size)));
            case NodeTag::ChildCount:
                // Bounded by the bytes left, so that the reservation cannot be made to exhaust
                // memory.
                if (!reader.ReadCount(m_ChildCount, kMinStoredNodeBytes)) {
                    return RecordResult::Failed;
                }
                m_Children.reserve(static_cast<size_t>(m_ChildCount));
                return RecordResult::Read;
            case NodeTag::bShadow:
                if (!reader.Read(m_bShadow)) return RecordResult::Failed;
                // Older files knew one height map; a node read fresh still has shadow type 0,
                // which comes later in the list.
                if (load.oldFile && m_bShadow &&
                    static_cast<ShadowType>(m_ShadowType) == ShadowType::HMap) {
                    m_ShadowHMapID = load.legacyHMapID;
                }
                return RecordResult::Read;
            case NodeTag::ShadowHMapID:
            case NodeTag::InsideHMapID: {
                // The file's own height-map IDs; the legacy one of tag 16 names this context's
                // height map already.
                int32_t id = -1;
                if (!reader.Read(id)) return RecordResult::Failed;
                (tag == NodeTag::ShadowHMapID ? m_ShadowHMapID : m_InsideHMapID) =
                    StoredHMapID(id, load);
                return RecordResult::Read;
            }
            case NodeTag::VirtualShadowLightDir:
                if (!reader.Read(m_VirtualShadowLightDir)) return RecordResult::Failed;
                m_ShadowVector53 = m_VirtualShadowLightDir;
                return RecordResult::Read;
            case NodeTag::KeyFrames: return result(ReadKeyFrameListRecord(reader, m_KeyFrames));
            case NodeTag::OldKeyFrames:
                return result(ReadOldKeyFrameListRecord(reader, m_KeyFrames));
            case NodeTag::ReflectList:
                m_ReflectList.clear();
                return result(ReadIDList(reader, m_ReflectList));
            default: return fields.Read(reader, tag);
        }
    });
    if (!listRead) {
        return false;
    }
    // Both are run-time states: a loaded node recomputes its box and poses before it plays.
    m_bBoundDirty = true;
    m_bAniStartPending = true;
    // The legacy height map lists the nodes by their IDs in the file.
    if (load.oldFile && load.legacyHMapID >= 0 &&
        load.sections->IsNodeInHMap(load.legacyHMapID, storedID)) {
        m_InsideHMapID = load.legacyHMapID;
    }
    return true;
}

bool CVYRNode::SaveEntireData(io::Writer& writer) {
    return SaveLocalData(writer);
}

bool CVYRNode::LoadEntireData(io::Reader& reader) {
    return LoadLocalData(reader);
}

}  // namespace vyr
