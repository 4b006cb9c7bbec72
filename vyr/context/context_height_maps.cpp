// The scene context's height-map operations over its pool (height_map_pool.h).

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "vyr/context/context.h"

namespace vyr {

namespace {

// Refusals and warnings of these operations go to standard output.
void PrintRefusal(const char* operation) {
    // The name goes into the %s, so each caller passes its own method name as a literal and the
    // printed line tells which operation was refused.
    std::printf(
        "VYR ErrMsg: CVYR->%s() => Could not call this function when loading a scene graph file!\n",
        operation);
}

void PrintInvalidID(const char* operation) {
    std::printf("VYR WarnMsg: CVYR->%s() => Invalid HMap ID.\n", operation);
}

}  // namespace

// Guard for the operations that must not run while m_bLoading is set. True means refused and
// already reported, so a caller returns at once and prints nothing more. Operations without this
// guard either test m_bLoading quietly or work during loading as well.
bool CVYR::RefusedWhileLoading(const char* operation) const {
    if (!m_bLoading) return false;
    PrintRefusal(operation);
    return true;
}

bool CVYR::HMap_ClearHMapPool() {
    m_HMapPool.Clear();
    return true;
}

int32_t CVYR::HMap_GetIdxByID(int32_t id) const {
    return m_HMapPool.IdxByID(id);
}

// A negative slot means that no height map is free. It is passed on after the message, so the
// caller has to test it before using it as an index.
int32_t CVYR::HMap_FindEmptyHMap() {
    const int32_t slot = m_HMapPool.FindEmpty();
    if (slot < 0) std::puts("VYR ErrMsg: CVYR->HMap_FindEmptyHMap() => Can't find any empty HMap!");
    return slot;
}

bool CVYR::HMap_ClearHMap(int32_t id) {
    return m_HMapPool.ClearHMap(id);
}

int32_t CVYR::HMap_GetNewHMapID(int32_t fileID) const {
    return m_HMapPool.GetNewID(fileID);
}

// False has two meanings here: the pool holds units, or a scene is loading and the question was
// refused. Only true is a definite answer.
bool CVYR::HMap_IsPoolEmpty() const {
    if (RefusedWhileLoading("HMap_IsPoolEmpty")) return false;
    return m_HMapPool.Units().empty();
}

// Tests m_bLoading directly instead of calling RefusedWhileLoading, so asking during a load gives
// false without a line on standard output.
bool CVYR::HMap_IncludeValidData() const {
    return !m_bLoading && m_HMapPool.IncludeValidData();
}

// Fills the description from the unit with this ID. Both pointers are tested before the first
// write, so a false result leaves desc untouched.
bool CVYR::HMap_GetDesc(int32_t id, HMAP_DESC* desc) const {
    if (RefusedWhileLoading("HMap_GetDesc")) return false;
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr || desc == nullptr) return false;
    desc->ID = unit->ID;
    desc->bGenerated = unit->HasHeights();
    desc->bShown = unit->bShown != 0;
    desc->GridUpOffset = unit->GridUpOffset;
    desc->GridColor = unit->GridColor;
    // The nodes are appended, not assigned. A description that is passed in twice holds the
    // entries of both calls, so give a fresh one when only this unit's nodes are wanted.
    desc->NodeList.insert(desc->NodeList.end(), unit->NodeList.begin(), unit->NodeList.end());
    return true;
}

// Adds one description per unit, in pool order, behind whatever out already holds. An empty pool
// still gives true.
bool CVYR::HMap_GetAllDesc(std::vector<HMAP_DESC>& out) const {
    if (RefusedWhileLoading("HMap_GetAllDesc")) return false;
    out.reserve(out.size() + m_HMapPool.Units().size());
    for (const HMAP_UNIT& unit : m_HMapPool.Units()) {
        // Declared inside the loop because HMap_GetDesc appends to NodeList: a description shared
        // by all rounds would carry the nodes of earlier units into later ones.
        HMAP_DESC desc;
        HMap_GetDesc(unit.ID, &desc);
        out.push_back(std::move(desc));
    }
    return true;
}

// Takes over only the shown flag, the grid colour and the grid offset. ID, bGenerated and NodeList
// of the description are ignored, so node membership has to change through HMap_AddNode and
// HMap_RemoveNode.
bool CVYR::HMap_SetDesc(int32_t id, const HMAP_DESC& desc) {
    if (RefusedWhileLoading("HMap_SetDesc")) return false;
    HMAP_UNIT* unit = m_HMapPool.FindForEdit(id);
    if (unit == nullptr) return false;
    unit->bShown = desc.bShown ? 1 : 0;
    unit->GridColor = desc.GridColor;
    unit->GridUpOffset = desc.GridUpOffset;
    return true;
}

// The offset and the colour are stored even when show is false, so hiding a grid also replaces the
// values it was last shown with.
bool CVYR::HMap_Show(int32_t id, bool show, float upOffset, D3DXCOLOR color) {
    if (RefusedWhileLoading("HMap_Show")) return false;
    HMAP_UNIT* unit = m_HMapPool.FindForEdit(id);
    if (unit == nullptr) return false;
    unit->bShown = show ? 1 : 0;
    unit->GridUpOffset = upOffset;
    unit->GridColor = color;
    return true;
}

// Lists a node in one height map. The checks come first and change nothing; only when all have
// passed are the list and the node's m_InsideHMapID written. The rule kept is that a node is not
// added while it or one of its ancestors is listed in the pool, since a listed node stands for its
// whole subtree.
bool CVYR::HMap_AddNode(int32_t id, CVYRNode* node) {
    if (RefusedWhileLoading("HMap_AddNode")) return false;
    if (node == nullptr) {
        std::puts(
            "VYR ErrMsg: CVYR->HMap_AddNode() => The input node's pointer is NULL!\nFunction "
            "terminated!");
        return false;
    }
    // The search covers the whole pool, so a node already listed in the target height map is
    // refused too. A negative result means that no height map lists it.
    if (const int32_t current = m_HMapPool.FindNodeHMap(node->GetID()); current >= 0) {
        std::printf(
            "VYR WarnMsg: CVYR->HMap_AddNode() => The node has existed in the another "
            "height-map(ID=%d)!\n",
            current);
        return false;
    }
    // Walks up to the root. With a chain A, B, C and A listed, adding C stops at A, because A's
    // entry already covers C.
    for (const CVYRNode* up = node->GetParent(); up != nullptr; up = up->GetParent()) {
        if (m_HMapPool.FindNodeHMap(up->GetID()) >= 0) {
            std::printf(
                "VYR WarnMsg: CVYR->HMap_AddNode() => The ancestor of this node has existed in "
                "the height-map(ID=%d)!\n",
                id);
            return false;
        }
    }
    if (node->GetNodeType() == NodeType::Water || node->GetNodeType() == NodeType::Smoke) {
        std::puts(
            "VYR WarnMsg: CVYR->HMap_AddNode() => Can't add water or smoke node into height-map "
            "object list!\nFunction terminated!");
        return false;
    }
    // An unknown ID ends here without a message. The test has to come before the entries are
    // dropped and the node is marked.
    if (m_HMapPool.Find(id) == nullptr) return false;
    // The node stands for its subtree: listed descendants give way to it, and keep their own
    // m_InsideHMapID.
    std::unordered_set<uint32_t> subtree;
    // Depth-first walk with its own stack, so a deep hierarchy does not use up the call stack. It
    // starts with the node itself, and the order of visits does not matter because only the set of
    // IDs is used.
    std::vector<const CVYRNode*> stack{node};
    while (!stack.empty()) {
        const CVYRNode* at = stack.back();
        stack.pop_back();
        subtree.insert(at->GetID());
        for (const auto& child : at->Children()) stack.push_back(child.get());
    }
    m_HMapPool.DropEntries(id, [&](NODE_INFO& entry) { return subtree.contains(entry.ID); });
    m_HMapPool.AppendNode(id, node->GetID());
    // HMap_RemoveNode finds the height map through this member, so it has to be set together with
    // the list entry.
    node->m_InsideHMapID = id;
    return true;
}

// Adds the nodes one by one and returns true only if every one was accepted; an empty vector gives
// true. Order matters: child before parent succeeds for both, and the parent's entry then replaces
// the child's, while parent before child refuses the child.
bool CVYR::HMap_AddNode(int32_t id, const std::vector<CVYRNode*>& nodes) {
    if (RefusedWhileLoading("HMap_AddNode")) return false;
    bool all = true;
    // The call stands left of && so that it still runs after an earlier failure. Nodes added
    // before or after a refused one stay added.
    for (CVYRNode* node : nodes) all = HMap_AddNode(id, node) && all;
    return all;
}

// Goes by the node's own m_InsideHMapID rather than searching the pool, so -1 or the ID of a
// height map that is gone gives false without a message.
bool CVYR::HMap_RemoveNode(CVYRNode* node) {
    if (RefusedWhileLoading("HMap_RemoveNode")) return false;
    if (node == nullptr || node->m_InsideHMapID < 0 ||
        m_HMapPool.Find(node->m_InsideHMapID) == nullptr) {
        return false;
    }
    // A node whose entry gave way to an ancestor in HMap_AddNode still carries its old
    // m_InsideHMapID. It gets this far, is not found in the list, and keeps the member as it was.
    if (!m_HMapPool.EraseNode(node->m_InsideHMapID, node->GetID())) {
        std::puts(
            "VYR WarnMsg: CVYR->HMap_RemoveNode() => Can't found the node in the height map node "
            "list!");
        return false;
    }
    node->m_InsideHMapID = -1;
    return true;
}

bool CVYR::HMap_RemoveNode(const std::vector<CVYRNode*>& nodes) {
    if (RefusedWhileLoading("HMap_RemoveNode")) return false;
    bool all = true;
    // As in the adding overload, the call comes first so that one failure does not stop the
    // remaining removals.
    for (CVYRNode* node : nodes) all = HMap_RemoveNode(node) && all;
    return all;
}

// id is optional and is written only when the node is found; on false it keeps the caller's value.
// Only the node's own entry counts, not one of an ancestor.
bool CVYR::HMap_IsNodeInHMapPool(const CVYRNode* node, int32_t* id) const {
    if (RefusedWhileLoading("HMap_IsNodeInHMapPool")) return false;
    if (node == nullptr) return false;
    const int32_t found = m_HMapPool.FindNodeHMap(node->GetID());
    if (found < 0) return false;
    if (id != nullptr) *id = found;
    return true;
}

bool CVYR::HMap_IsNodeInHMap(int32_t id, const CVYRNode* node) const {
    return node != nullptr && m_HMapPool.IsNodeIn(id, node->GetID());
}

bool CVYR::HMap_GetNodeList(int32_t id, std::vector<uint32_t>& ids) const {
    if (RefusedWhileLoading("HMap_GetNodeList")) return false;
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr) return false;
    // IDs are added behind those already in the vector, so lists of several height maps can be
    // collected in one.
    for (const NODE_INFO& entry : unit->NodeList) ids.push_back(entry.ID);
    return true;
}

bool CVYR::HMap_ClearData(int32_t id) {
    if (RefusedWhileLoading("HMap_ClearData")) return false;
    return m_HMapPool.ClearData(id);
}

bool CVYR::HMap_GetHeight(int32_t id, float& height, float x, float z) const {
    if (RefusedWhileLoading("HMap_GetHeight")) return false;
    return m_HMapPool.GetHeight(id, height, x, z);
}

// Drops entries whose node can no longer be resolved in the scene graph. It does nothing while
// loading, when an entry that does not resolve yet would be lost.
void CVYR::HMap_VerifyNodeList(int32_t slot) {
    if (m_bLoading) return;
    m_HMapPool.DropEntries(slot,
                           [this](NODE_INFO& entry) { return GetNodePtrByID(entry) == nullptr; });
}

// ---- Field accessors ------------------------------------------------------------------------

namespace {

// Shared body of the field getters. T is deduced from both the member pointer and out, so a getter
// whose types differ does not compile. An unknown ID prints a warning; a null out gives false
// without one.
template <class T>
bool GetField(HeightMapPool& pool, int32_t id, T HMAP_UNIT::*field, T* out, const char* operation) {
    const HMAP_UNIT* unit = pool.FindForEdit(id);
    if (unit == nullptr) {
        PrintInvalidID(operation);
        return false;
    }
    if (out != nullptr) *out = unit->*field;
    return out != nullptr;
}

// The grid setters leave generated heights in place.
template <class T>
bool SetField(HeightMapPool& pool, int32_t id, T HMAP_UNIT::*field, T value,
              const char* operation) {
    HMAP_UNIT* unit = pool.FindForEdit(id);
    if (unit == nullptr) {
        PrintInvalidID(operation);
        return false;
    }
    unit->*field = value;
    return true;
}

}  // namespace

bool CVYR::HMap_GetStartPoint(int32_t id, D3DXVECTOR3* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::StartPoint, out, "HMap_GetStartPoint");
}
bool CVYR::HMap_GetHorizontalUnitLength(int32_t id, float* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::HUnitLength, out, "HMap_GetHorizontalUnitLength");
}
bool CVYR::HMap_SetHorizontalUnitLength(int32_t id, float value) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::HUnitLength, value, "HMap_SetHorizontalUnitLength");
}
bool CVYR::HMap_GetVerticalUnitLength(int32_t id, float* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::VUnitLength, out, "HMap_GetVerticalUnitLength");
}
bool CVYR::HMap_SetVerticalUnitLength(int32_t id, float value) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::VUnitLength, value, "HMap_SetVerticalUnitLength");
}
bool CVYR::HMap_GetHorizontalVertices(int32_t id, int32_t* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::HVtxCount, out, "HMap_GetHorizontalVertices");
}
bool CVYR::HMap_SetHorizontalVertices(int32_t id, int32_t value) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::HVtxCount, value, "HMap_SetHorizontalVertices");
}
bool CVYR::HMap_GetVerticalVertices(int32_t id, int32_t* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::VVtxCount, out, "HMap_GetVerticalVertices");
}
bool CVYR::HMap_SetVerticalVertices(int32_t id, int32_t value) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::VVtxCount, value, "HMap_SetVerticalVertices");
}
// Changes the offset alone, where HMap_Show and HMap_SetDesc also write the shown flag and colour.
// Like the other field accessors it is not refused while loading.
bool CVYR::HMap_SetGridUpOffset(int32_t id, float value) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::GridUpOffset, value, "HMap_SetGridUpOffset");
}
bool CVYR::HMap_GetGridUpOffset(int32_t id, float* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::GridUpOffset, out, "HMap_GetGridUpOffset");
}
bool CVYR::HMap_SetGridColor(int32_t id, D3DXCOLOR color) {
    return SetField(m_HMapPool, id, &HMAP_UNIT::GridColor, color, "HMap_SetGridColor");
}
bool CVYR::HMap_GetGridColor(int32_t id, D3DXCOLOR* out) {
    return GetField(m_HMapPool, id, &HMAP_UNIT::GridColor, out, "HMap_GetGridColor");
}

bool CVYR::HMap_GetListSize(int32_t id, int32_t* out) {
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr) {
        PrintInvalidID("HMap_GetListSize");
        return false;
    }
    if (out != nullptr) *out = static_cast<int32_t>(unit->NodeList.size());
    return out != nullptr;
}

// False means either that no heights exist or that the ID is unknown; only the second prints a
// warning.
bool CVYR::HMap_IsDataGenerated(int32_t id) {
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr) PrintInvalidID("HMap_IsDataGenerated");
    return unit != nullptr && unit->HasHeights();
}

bool CVYR::HMap_IsShown(int32_t id) {
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr) PrintInvalidID("HMap_IsShown");
    return unit != nullptr && unit->bShown != 0;
}

// An unknown ID gives false, so false alone does not prove that the height map has nodes.
bool CVYR::HMap_IsHMapEmpty(int32_t id) {
    const HMAP_UNIT* unit = m_HMapPool.Find(id);
    if (unit == nullptr) PrintInvalidID("HMap_IsHMapEmpty");
    return unit != nullptr && unit->NodeList.empty();
}

// Filter 0 takes all units, 1 those without nodes and 2 those with nodes; any other value leaves
// out unchanged. Results are appended.
void CVYR::HMap_GetHMapIDList(std::vector<int32_t>& out, int32_t filter) const {
    if (filter < 0 || filter > 2) return;
    const auto units = m_HMapPool.Units();
    for (size_t slot = 0; slot < units.size(); ++slot) {
        const bool empty = units[slot].NodeList.empty();
        // With filter 2, (filter == 1) is false, so it equals empty just for units that have
        // nodes. With filter 1 it is true and matches the empty ones.
        if (filter == 0 || (filter == 1) == empty) out.push_back(static_cast<int32_t>(slot));
    }
}

}  // namespace vyr
