/*
 * Passes each height-map and occluder call of a scene load or save on to the context's own pool
 * and list, which do the reading and writing. A replacing load starts from the reset here, while a
 * merge keeps what the scene holds and records new height-map IDs. Saving supplies the pool and
 * the list with node lookups, since neither knows the scene tree.
 */
#include "vyr/context/hmap_occluder_sections.h"

#include <unordered_set>
#include <vector>

#include "vyr/context/context.h"

namespace vyr {

namespace {

// The IDs of the nodes in the tree under the root: one walk serves every member of a save.
std::unordered_set<uint32_t> IDsInScene(CVYRNode& root) {
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack. The
    // root's own ID is in the set too.
    std::unordered_set<uint32_t> ids;
    std::vector<CVYRNode*> stack{&root};
    while (!stack.empty()) {
        CVYRNode* node = stack.back();
        stack.pop_back();
        ids.insert(node->GetID());
        for (const auto& child : node->Children()) stack.push_back(child.get());
    }
    return ids;
}

}  // namespace

void HMapOccluderSections::ResetForReplacingLoad() {
    m_Context.HMap_ClearHMapPool();
    // GetNewHMapID answers with the first pair of a file ID, so pairs left from an earlier load
    // would win over later ones.
    m_Context.m_HMapPool.IDMapping().clear();
    m_Context.m_OccluderList.Clear();
    m_Context.m_FrameOccluderList.clear();
}

int32_t HMapOccluderSections::FindEmptyHMap() const {
    return m_Context.m_HMapPool.FindEmpty();
}

bool HMapOccluderSections::IsHMapEmpty(int32_t id) const {
    const HMAP_UNIT* unit = m_Context.m_HMapPool.Find(id);
    return unit != nullptr && unit->NodeList.empty();
}

bool HMapOccluderSections::IsNodeInHMap(int32_t id, uint32_t nodeID) const {
    return m_Context.m_HMapPool.IsNodeIn(id, nodeID);
}

int32_t HMapOccluderSections::GetNewHMapID(int32_t fileID) const {
    return m_Context.m_HMapPool.GetNewID(fileID);
}

bool HMapOccluderSections::LoadHMapSection(io::Reader& reader, bool merge) {
    return m_Context.m_HMapPool.LoadSection(reader, merge);
}

bool HMapOccluderSections::SaveHMapSection(io::Writer& writer) {
    // Collected once, before any member is checked; the check holds it by reference, so it must
    // outlive SaveSection.
    const std::unordered_set<uint32_t> inScene = IDsInScene(m_Context);
    HeightMapPool::MemberCheck check;
    check.registered = [this](NODE_INFO& entry) {
        return m_Context.GetNodePtrByID(entry) != nullptr;
    };
    check.inScene = [&inScene](uint32_t id) { return inScene.contains(id); };
    return m_Context.m_HMapPool.SaveSection(writer, check);
}

bool HMapOccluderSections::LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t hmapID) {
    return m_Context.m_HMapPool.LoadLegacyRecord(reader, tag, hmapID);
}

bool HMapOccluderSections::LoadOccluderSection(io::Reader& reader, int32_t /*size*/, bool merge,
                                               bool keep) {
    if (!merge) m_Context.m_OccluderList.Clear();
    return m_Context.m_OccluderList.LoadSection(reader, keep);
}

bool HMapOccluderSections::SaveOccluderSection(io::Writer& writer) {
    // The cast turns -1 into 4294967295, which is kNoNodeID, an ID no counter hands out.
    return m_Context.m_OccluderList.SaveSection(writer, [this](int32_t nodeID) {
        return m_Context.GetNodePtrByID(static_cast<uint32_t>(nodeID)) != nullptr;
    });
}

}  // namespace vyr
