// The height-map section of the root record (tag 39) and the single height map of older files.
//
// Section: {39, 0} head, uint32 count, then per unit its uint32 ID and sub-records {tag, size,
// payload}: 22 node IDs (uint32 n, n uint32), 23 HUnitLength, 24 VUnitLength, 25 HVtxCount,
// 26 VVtxCount, 27 StartPoint, 28 heights (uint32 n, n float32), 29 GridUpOffset, 30 GridColor,
// ended by {40, 0}. bShown is not stored.

#include <cstddef>
#include <cstdint>

#include "vyr/context/height_map_pool.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

enum class HMapTag : int32_t {
    Nodes = 22,
    HUnitLength = 23,
    VUnitLength = 24,
    HVtxCount = 25,
    VVtxCount = 26,
    StartPoint = 27,
    Heights = 28,
    GridUpOffset = 29,
    GridColor = 30,
    UnitEnd = 40,
};

// Each unit holds at least its ID and its end record.
constexpr size_t kMinUnitBytes = 12;

enum class SubRecord { Read, Unknown, Failed };

// One sub-record's payload into the unit, by its own layout whatever the size field says.
SubRecord ReadSubRecord(io::Reader& reader, int32_t stored, HMAP_UNIT& unit) {
    const auto ok = [](bool read) { return read ? SubRecord::Read : SubRecord::Failed; };
    switch (static_cast<HMapTag>(stored)) {
        case HMapTag::Nodes: {
            uint32_t count = 0;
            std::vector<uint32_t> ids;
            if (!reader.ReadCount(count, sizeof(uint32_t)) || !reader.ReadArray(ids, count)) {
                return SubRecord::Failed;
            }
            unit.NodeList.clear();
            unit.NodeList.reserve(ids.size());
            for (const uint32_t id : ids) unit.NodeList.push_back(NODE_INFO{id, -1});
            return SubRecord::Read;
        }
        case HMapTag::HUnitLength: return ok(reader.Read(unit.HUnitLength));
        case HMapTag::VUnitLength: return ok(reader.Read(unit.VUnitLength));
        case HMapTag::HVtxCount: return ok(reader.Read(unit.HVtxCount));
        case HMapTag::VVtxCount: return ok(reader.Read(unit.VVtxCount));
        case HMapTag::StartPoint: return ok(reader.Read(unit.StartPoint));
        case HMapTag::Heights: {
            uint32_t count = 0;
            if (!reader.ReadCount(count, sizeof(float))) return SubRecord::Failed;
            unit.DiscardHeights();
            auto heights = SharedArray<float>::AllocateForOverwrite(count);
            if (heights.size() != count || !reader.Read(heights.data(), heights.size_bytes())) {
                return SubRecord::Failed;
            }
            unit.Heights = heights;
            unit.bGenerated = 1;
            return SubRecord::Read;
        }
        case HMapTag::GridUpOffset: return ok(reader.Read(unit.GridUpOffset));
        case HMapTag::GridColor: return ok(reader.Read(unit.GridColor));
        default: return SubRecord::Unknown;
    }
}

// Sub-records up to the unit's end record.
bool ReadUnit(io::Reader& reader, HMAP_UNIT& unit) {
    for (;;) {
        int32_t tag = 0;
        int32_t size = 0;
        if (!reader.Read(tag) || !reader.Read(size)) return false;
        if (tag == static_cast<int32_t>(HMapTag::UnitEnd)) break;
        switch (ReadSubRecord(reader, tag, unit)) {
            case SubRecord::Read: break;
            case SubRecord::Unknown:
                if (size < 0 || !reader.Skip(static_cast<size_t>(size))) return reader.Fail();
                break;
            case SubRecord::Failed: return reader.Fail();
        }
    }
    // Heights that do not fill the grid are not generated.
    if (!unit.HasHeights()) unit.DiscardHeights();
    return true;
}

template <class T>
void WriteSubRecord(io::Writer& writer, HMapTag tag, const T& value) {
    writer.Write(static_cast<int32_t>(tag));
    writer.Write(static_cast<int32_t>(sizeof(T)));
    writer.Write(value);
}

// A counted list of 4-byte values.
template <class T>
void WriteCounted(io::Writer& writer, HMapTag tag, const T* values, size_t count) {
    const size_t bytes = sizeof(uint32_t) + count * sizeof(T);
    if (count > UINT32_MAX || bytes > static_cast<size_t>(INT32_MAX)) {
        writer.Fail();
        return;
    }
    writer.Write(static_cast<int32_t>(tag));
    writer.Write(static_cast<int32_t>(bytes));
    writer.Write(static_cast<uint32_t>(count));
    writer.Write(values, count * sizeof(T));
}

}  // namespace

bool HeightMapPool::LoadSection(io::Reader& reader, bool merge) {
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinUnitBytes)) return false;
    bool full = false;  // a merge found no empty slot: the rest is read and dropped
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t fileID = 0;
        if (!reader.Read(fileID)) return false;
        if (fileID >= static_cast<uint32_t>(MAX_HMAP_COUNT)) return reader.Fail();
        int32_t slot = static_cast<int32_t>(fileID);
        if (merge && !full) {
            slot = FindEmpty();
            full = slot < 0;
            if (!full) m_IDMapping.push_back(ID_MAPPING{static_cast<int32_t>(fileID), slot});
        }
        if (merge && full) {
            HMAP_UNIT dropped;
            if (!ReadUnit(reader, dropped)) return false;
            continue;
        }
        HMAP_UNIT& unit = m_Units[static_cast<size_t>(slot)];
        unit.ID = slot;
        unit.DiscardHeights();
        Invalidate();
        if (!ReadUnit(reader, unit)) return false;
    }
    return true;
}

bool HeightMapPool::SaveSection(io::Writer& writer, const MemberCheck& check) {
    VYR_ASSERT(m_Units.size() == MAX_HMAP_COUNT);  // Clear and Restore keep every slot
    writer.Write(static_cast<int32_t>(RootTag::HMapPool));
    writer.Write(int32_t{0});  // the length: no reader uses it
    writer.Write(static_cast<uint32_t>(m_Units.size()));
    for (HMAP_UNIT& unit : m_Units) {
        writer.Write(static_cast<uint32_t>(unit.ID));
        DropEntries(unit.ID, [&](NODE_INFO& entry) { return !check.registered(entry); });
        // Heights sampled from a node that left the scene no longer describe it.
        const bool lost =
            DropEntries(unit.ID, [&](NODE_INFO& entry) { return !check.inScene(entry.ID); }) != 0;
        std::vector<uint32_t> ids;
        ids.reserve(unit.NodeList.size());
        for (const NODE_INFO& entry : unit.NodeList) ids.push_back(entry.ID);
        WriteCounted(writer, HMapTag::Nodes, ids.data(), ids.size());
        WriteSubRecord(writer, HMapTag::HUnitLength, unit.HUnitLength);
        WriteSubRecord(writer, HMapTag::VUnitLength, unit.VUnitLength);
        WriteSubRecord(writer, HMapTag::HVtxCount, unit.HVtxCount);
        WriteSubRecord(writer, HMapTag::VVtxCount, unit.VVtxCount);
        WriteSubRecord(writer, HMapTag::StartPoint, unit.StartPoint);
        // Only heights that fill the grid: the count written is the grid's.
        if (!lost && unit.HasHeights()) {
            WriteCounted(writer, HMapTag::Heights, unit.Heights.data(), unit.Heights.size());
        }
        WriteSubRecord(writer, HMapTag::GridUpOffset, unit.GridUpOffset);
        WriteSubRecord(writer, HMapTag::GridColor, unit.GridColor);
        writer.Write(static_cast<int32_t>(HMapTag::UnitEnd));
        writer.Write(int32_t{0});
    }
    return writer.Ok();
}

bool HeightMapPool::LoadLegacyRecord(io::Reader& reader, RootTag tag, int32_t id) {
    HMAP_UNIT dropped;
    HMAP_UNIT* unit = FindForEdit(id);
    if (unit == nullptr) unit = &dropped;
    const auto stored = static_cast<int32_t>(tag);
    if (stored < static_cast<int32_t>(HMapTag::Nodes) ||
        stored > static_cast<int32_t>(HMapTag::GridColor)) {
        return reader.Fail();
    }
    Invalidate();
    return ReadSubRecord(reader, stored, *unit) == SubRecord::Read;
}

}  // namespace vyr
