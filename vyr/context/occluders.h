#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "vyr/math/plane_type.h"
#include "vyr/math/vector_types.h"

namespace vyr {

namespace io {
class Reader;
class Writer;
}  // namespace io

class CVYRNode;

// One occluder: a large flat node (a wall, a floor) that can hide what lies behind it. Units
// name their node by ID and resolve it through the registry when they need it.
struct OCCLUDER_UNIT {
    int32_t NodeID = -1;
    D3DXVECTOR3 BoxCorner0{-1e12f, -1e12f, -1e12f};  // world space
    D3DXVECTOR3 BoxCorner1{1e12f, 1e12f, 1e12f};
    std::vector<D3DXVECTOR3> Outline;
    std::vector<std::vector<D3DXVECTOR3>> InnerOutlines;
    D3DXPLANE Plane{0.0f, 0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Point{0.0f, 0.0f, 0.0f};  // the frame's list is ordered by its distance
    std::array<uint8_t, 24> Reserved{};   // kept and copied; zero in files

    // Units are one per node.
    friend bool operator==(const OCCLUDER_UNIT& a, const OCCLUDER_UNIT& b) {
        return a.NodeID == b.NodeID;
    }
};

// The context's occluder list, in file order, and its section of the root record (tag 41):
// {41, length} head, uint32 count, then per unit int32 node ID, two box corners, uint32 k and k
// outline points, uint32 m inner outlines (each uint32 j and j points), the plane, the point and
// 24 zero bytes; points are three float32, the plane four.
class OccluderList {
public:
    std::vector<OCCLUDER_UNIT>& Units() { return m_Units; }
    const std::vector<OCCLUDER_UNIT>& Units() const { return m_Units; }
    void Clear() { m_Units.clear(); }

    // Erases the first unit of the node; false when it has none.
    bool EraseFirst(int32_t nodeID);
    // Drops every unit for which drop(unit) holds.
    void DropIf(const std::function<bool(const OCCLUDER_UNIT&)>& drop);

    // The section after its head; keep false reads the units and drops them. False for a
    // damaged section, after which the units read before stay.
    bool LoadSection(io::Reader& reader, bool keep);
    // The whole section, head included; nothing at all for an empty list. resolves(nodeID) is
    // asked first and the units whose node is gone are dropped.
    bool SaveSection(io::Writer& writer, const std::function<bool(int32_t)>& resolves);

private:
    std::vector<OCCLUDER_UNIT> m_Units;
};

// What the frame's list asks of each unit's node: whether it and its ancestors are shown
// (IsShowNode(true)) and whether its subtree holds a blended mesh (IncludeTransparency()). Every
// node is worked out at most once per question, however many units name it or its relatives: a
// file may bring any number of units, and asked unit by unit the questions would cost the units
// times the tree's depth and size at every frame. For one build of the list: the tree must not
// change while it is used.
class OccluderNodeTests {
public:
    bool Shown(const CVYRNode& node);
    bool HoldsTransparency(const CVYRNode& node);
    // The nodes worked out so far, for either question.
    size_t Visits() const { return m_Visits; }

private:
    std::unordered_map<const CVYRNode*, bool> m_Shown;
    std::unordered_map<const CVYRNode*, bool> m_Transparent;
    size_t m_Visits = 0;
};

// A qsort comparison over OCCLUDER_UNIT entries by the distance of each unit's point from the
// current context's camera: -1 when the first is nearer, else 1, never 0. The frame's list is
// ordered nearest first by the same distance, with a stable sort.
int VYR_CallBackSortOccluder(const void* first, const void* second);

}  // namespace vyr
