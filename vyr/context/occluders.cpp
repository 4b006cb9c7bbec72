/*
 * Reads, filters and writes occluder units, and answers the questions asked of their nodes.
 * ReadUnit and SaveSection go through the fields in the same order, so a change to one needs its
 * counterpart in the other and in the minimum unit size. Saving prunes the list itself and fills
 * in the section's length last. The two node questions share only the visit counter; each
 * remembers its answers in its own map.
 */
#include "vyr/context/occluders.h"

#include <algorithm>
#include <cstddef>

#include "vyr/context/record_tags.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"

namespace vyr {

namespace {

constexpr size_t kPointBytes = 12;
// ID, two corners, the two counts, plane, point and the reserved block.
constexpr size_t kMinUnitBytes = 4 + 2 * kPointBytes + 4 + 4 + 16 + kPointBytes + 24;

bool ReadPoints(io::Reader& reader, std::vector<D3DXVECTOR3>& points) {
    uint32_t count = 0;
    return reader.ReadCount(count, kPointBytes) && reader.ReadArray(points, count);
}

void WritePoints(io::Writer& writer, const std::vector<D3DXVECTOR3>& points) {
    if (points.size() > UINT32_MAX) {
        writer.Fail();
        return;
    }
    writer.Write(static_cast<uint32_t>(points.size()));
    writer.Write(points.data(), points.size() * sizeof(D3DXVECTOR3));
}

bool ReadUnit(io::Reader& reader, OCCLUDER_UNIT& unit) {
    if (!reader.Read(unit.NodeID) || !reader.Read(unit.BoxCorner0) ||
        !reader.Read(unit.BoxCorner1) || !ReadPoints(reader, unit.Outline)) {
        return false;
    }
    // Each inner outline is at least its count.
    uint32_t inner = 0;
    if (!reader.ReadCount(inner, sizeof(uint32_t))) return false;
    unit.InnerOutlines.resize(inner);
    for (std::vector<D3DXVECTOR3>& outline : unit.InnerOutlines) {
        if (!ReadPoints(reader, outline)) return false;
    }
    return reader.Read(unit.Plane) && reader.Read(unit.Point) &&
           reader.Read(unit.Reserved.data(), unit.Reserved.size());
}

}  // namespace

// WritePoints writes a whole array as raw memory, so padding in the vector would shift every field
// after it.
static_assert(sizeof(D3DXVECTOR3) == kPointBytes && sizeof(D3DXPLANE) == 16);

bool OccluderList::EraseFirst(int32_t nodeID) {
    const auto found =
        std::find_if(m_Units.begin(), m_Units.end(),
                     [nodeID](const OCCLUDER_UNIT& u) { return u.NodeID == nodeID; });
    if (found == m_Units.end()) return false;
    m_Units.erase(found);
    return true;
}

void OccluderList::DropIf(const std::function<bool(const OCCLUDER_UNIT&)>& drop) {
    m_Units.erase(std::remove_if(m_Units.begin(), m_Units.end(), drop), m_Units.end());
}

bool OccluderList::LoadSection(io::Reader& reader, bool keep) {
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinUnitBytes)) return false;
    for (uint32_t n = 0; n < count; ++n) {
        OCCLUDER_UNIT unit;
        // A unit joins the list only once it is read whole. With keep false the parsing still
        // runs, which takes the reader past the units.
        if (!ReadUnit(reader, unit)) return reader.Fail();
        if (keep) m_Units.push_back(std::move(unit));
    }
    return true;
}

bool OccluderList::SaveSection(io::Writer& writer, const std::function<bool(int32_t)>& resolves) {
    if (m_Units.empty()) return writer.Ok();
    writer.Write(static_cast<int32_t>(RootTag::Occluders));
    const uint64_t lengthAt = writer.Position();
    writer.Write(int32_t{0});
    // Comes after the emptiness test: when no unit resolves, the section is still written, with
    // count 0 and length 4.
    DropIf([&](const OCCLUDER_UNIT& unit) { return !resolves(unit.NodeID); });
    writer.Write(static_cast<uint32_t>(m_Units.size()));
    for (const OCCLUDER_UNIT& unit : m_Units) {
        writer.Write(unit.NodeID);
        writer.Write(unit.BoxCorner0);
        writer.Write(unit.BoxCorner1);
        WritePoints(writer, unit.Outline);
        writer.Write(static_cast<uint32_t>(unit.InnerOutlines.size()));
        for (const std::vector<D3DXVECTOR3>& outline : unit.InnerOutlines) {
            WritePoints(writer, outline);
        }
        writer.Write(unit.Plane);
        writer.Write(unit.Point);
        writer.WriteZeros(unit.Reserved.size());
    }
    // Counts only what follows the length field. With lengthAt 100 and one unit without outlines,
    // the position is 100 + 4 + 4 + 88 = 196, so the length is 92.
    const uint64_t length = writer.Position() - lengthAt - sizeof(int32_t);
    if (length > static_cast<uint64_t>(INT32_MAX)) return writer.Fail();
    writer.PatchInt32(lengthAt, static_cast<int32_t>(length));
    return writer.Ok();
}

bool OccluderNodeTests::Shown(const CVYRNode& node) {
    if (const auto known = m_Shown.find(&node); known != m_Shown.end()) return known->second;
    ++m_Visits;
    const CVYRNode* parent = node.GetParent();
    // A hidden node is settled without asking its parent; otherwise the recursion climbs to a
    // known, hidden or root node. The first child of a shown root costs two visits, its sibling
    // one.
    const bool shown = node.m_bVisible && (parent == nullptr || Shown(*parent));
    m_Shown.emplace(&node, shown);
    return shown;
}

bool OccluderNodeTests::HoldsTransparency(const CVYRNode& node) {
    if (const auto known = m_Transparent.find(&node); known != m_Transparent.end()) {
        return known->second;
    }
    ++m_Visits;
    const auto* shape = dynamic_cast<const CVYRShape*>(&node);
    // A blended shape is settled without a look at its children, and any_of stops at the first
    // child that holds a blend.
    const bool holds = (shape != nullptr && shape->m_bBlend) ||
                       std::any_of(node.Children().begin(), node.Children().end(),
                                   [this](const auto& child) { return HoldsTransparency(*child); });
    m_Transparent.emplace(&node, holds);
    return holds;
}

}  // namespace vyr
