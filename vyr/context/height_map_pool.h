#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "vyr/context/id_mapping.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/shared_array.h"
#include "vyr/math/color_types.h"
#include "vyr/math/vector_types.h"
#include "vyr/node/node_info.h"

namespace vyr {

namespace io {
class Reader;
class Writer;
}  // namespace io

inline constexpr int32_t MAX_HMAP_COUNT = 128;

// One height map: a grid of ground heights over the x-z plane, sampled from its member nodes.
// Sample (column c, row r) is Heights[r * HVtxCount + c] and lies at
// x = StartPoint.x + c * HUnitLength, z = StartPoint.z + r * VUnitLength (world units).
// Copies share the heights.
struct HMAP_UNIT {
    int32_t ID = 0;                            // always the slot's index in the pool
    std::vector<NODE_INFO> NodeList;           // the member nodes (the ground)
    float HUnitLength = 20.0f;                 // spacing along x
    float VUnitLength = 20.0f;                 // spacing along z
    int32_t HVtxCount = 10;                    // samples per row
    int32_t VVtxCount = 11;                    // rows
    D3DXVECTOR3 StartPoint{0.0f, 0.0f, 0.0f};  // y: the height the rays were cast from
    SharedArray<float> Heights;
    uint8_t bGenerated = 0;
    uint8_t bShown = 0;
    float GridUpOffset = 1.0f;
    D3DXCOLOR GridColor{1.0f, 1.0f, 0.0f, 1.0f};

    // The heights can be sampled: generated, filling the grid, with positive spacings. The grid
    // setters leave heights in place, so a grid changed after generation no longer qualifies.
    bool HasHeights() const;
    void DiscardHeights() {
        Heights.Reset();
        bGenerated = 0;
    }
};

// The public description of one height map.
struct HMAP_DESC {
    int32_t ID = 0;
    bool bGenerated = false;
    bool bShown = false;
    float GridUpOffset = 1.0f;
    D3DXCOLOR GridColor{1.0f, 1.0f, 0.0f, 1.0f};
    std::vector<NODE_INFO> NodeList;
};

// The context's MAX_HMAP_COUNT height maps; slot i holds the height map with ID i. A slot is
// empty when its node list is. Beside the slots an index maps each member node's ID to the
// height maps that list it, so that membership questions cost O(1).
class HeightMapPool {
public:
    HeightMapPool() { Clear(); }

    // MAX_HMAP_COUNT default height maps with IDs 0 to 127; the ID mapping list stays.
    void Clear();

    // The slot of the height map with this ID, or -1.
    int32_t IdxByID(int32_t id) const;
    const HMAP_UNIT* Find(int32_t id) const;
    // For the field accessors. Changing a node list through it goes by the methods below.
    HMAP_UNIT* FindForEdit(int32_t id);
    std::span<const HMAP_UNIT> Units() const { return m_Units; }

    // The lowest empty slot after resetting it to a default height map; -1 when none is empty.
    int32_t FindEmpty();
    // Resets the height map to a default one with its ID; false for an unknown ID.
    bool ClearHMap(int32_t id);
    // Empties the node list and discards the heights; the grid and display settings stay.
    bool ClearData(int32_t id);
    bool IncludeValidData() const;

    // Membership.
    bool IsNodeIn(int32_t id, uint32_t nodeID) const;
    // The highest ID of a height map that lists the node (the last in slot order), or -1.
    int32_t FindNodeHMap(uint32_t nodeID) const;
    // Drops from the list every entry for which drop(entry) holds; the heights stay (a save
    // leaves out the heights of a list that lost a member, HMap_AddNode discards them itself).
    // The number dropped.
    size_t DropEntries(int32_t id, const std::function<bool(NODE_INFO&)>& drop);
    // Rewrites every entry of the list in place by rewrite(entry) (an ID update), dropping those
    // for which it returns false; the heights stay. The number dropped.
    size_t RewriteEntries(int32_t id, const std::function<bool(NODE_INFO&)>& rewrite);
    // Appends the node and discards the heights.
    bool AppendNode(int32_t id, uint32_t nodeID);
    // Erases the node's first entry and discards the heights; false when it has none.
    bool EraseNode(int32_t id, uint32_t nodeID);

    // Bilinear height at (x, z), both in world units; false outside the grid or without heights.
    bool GetHeight(int32_t id, float& height, float x, float z) const;

    // Every height map as it stands (copies share the heights), and putting them back: a merge
    // that failed leaves the height maps as they were.
    std::vector<HMAP_UNIT> Snapshot() const { return m_Units; }
    void Restore(std::vector<HMAP_UNIT> units);

    // (ID in the file, ID here) of the height maps of a merge load.
    std::vector<ID_MAPPING>& IDMapping() { return m_IDMapping; }
    // The first mapped ID of a file's height map, or -1.
    int32_t GetNewID(int32_t fileID) const;

    // ---- The scene file's height-map section: height_map_section.cpp ----
    // The section after its head {39, size}. A merge puts each unit in the first empty slot and
    // maps its ID; with no empty slot left the remaining units are read and dropped. False for a
    // damaged section, after which the units read so far stay.
    bool LoadSection(io::Reader& reader, bool merge);
    // How a save checks the members: registered(entry) resolves the entry through the registry
    // (dropped silently when it does not); inScene(nodeID) finds it in the tree under the root
    // (dropped, and the heights not written, when it does not).
    struct MemberCheck {
        std::function<bool(NODE_INFO&)> registered;
        std::function<bool(uint32_t)> inScene;
    };
    // The whole section, head included.
    bool SaveSection(io::Writer& writer, const MemberCheck& check);
    // One record of an older file's single height map (tags 22 to 30) into the height map with
    // this ID; read and dropped when there is none.
    bool LoadLegacyRecord(io::Reader& reader, RootTag tag, int32_t id);

private:
    // Which height maps list a node.
    using Membership = std::bitset<MAX_HMAP_COUNT>;
    void RebuildIndex() const;
    void Invalidate() { m_bIndexValid = false; }

    std::vector<HMAP_UNIT> m_Units;
    std::vector<ID_MAPPING> m_IDMapping;
    mutable std::unordered_map<uint32_t, Membership> m_Index;
    mutable bool m_bIndexValid = false;
};

}  // namespace vyr
