#include "vyr/context/scene_sections.h"

#include <cstddef>
#include <cstdint>

namespace vyr {

namespace {

// Sub-record tags of a height-map unit, and the record that ends it.
constexpr int32_t kHMapNodes = 22;
constexpr int32_t kHMapHeights = 28;
constexpr int32_t kHMapUnitEnd = 40;

// The payload size of a fixed-size height-map record (tags 23 to 27, 29, 30); 0 for others.
constexpr size_t FixedHMapRecordSize(int32_t tag) {
    switch (tag) {
        case 23:
        case 24:
        case 25:
        case 26:
        case 29: return 4;
        case 27: return 12;  // a point
        case 30: return 16;  // a colour
        default: return 0;
    }
}

// A counted list of 4-byte values (node IDs, heights), passed over.
bool SkipCountedList(io::Reader& reader) {
    uint32_t count = 0;
    return reader.ReadCount(count, sizeof(uint32_t)) &&
           reader.Skip(static_cast<size_t>(count) * sizeof(uint32_t));
}

}  // namespace

bool SkippedSections::LoadHMapSection(io::Reader& reader, bool /*merge*/) {
    // Each unit is at least its ID and its end record.
    constexpr size_t kMinUnitBytes = 12;
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinUnitBytes)) return false;
    for (uint32_t unit = 0; unit < count; ++unit) {
        uint32_t id = 0;
        if (!reader.Read(id)) return false;
        for (;;) {
            int32_t tag = 0;
            int32_t size = 0;
            if (!reader.Read(tag) || !reader.Read(size)) return false;
            if (tag == kHMapUnitEnd) break;
            bool ok = true;
            if (tag == kHMapNodes || tag == kHMapHeights) {
                ok = SkipCountedList(reader);
            } else if (const size_t fixed = FixedHMapRecordSize(tag); fixed != 0) {
                ok = reader.Skip(fixed);
            } else {
                ok = size >= 0 && reader.Skip(static_cast<size_t>(size));
            }
            if (!ok) return reader.Fail();
        }
    }
    return true;
}

bool SkippedSections::SaveHMapSection(io::Writer& writer) {
    // A section without units.
    writer.Write(static_cast<int32_t>(RootTag::HMapPool));
    writer.Write(int32_t{0});
    writer.Write(uint32_t{0});
    return writer.Ok();
}

bool SkippedSections::LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t /*hmapID*/) {
    const auto stored = static_cast<int32_t>(tag);
    if (stored == kHMapNodes || stored == kHMapHeights) return SkipCountedList(reader);
    const size_t fixed = FixedHMapRecordSize(stored);
    return fixed != 0 ? reader.Skip(fixed) : reader.Fail();
}

bool SkippedSections::LoadOccluderSection(io::Reader& reader, int32_t size, bool /*merge*/,
                                          bool /*keep*/) {
    return size >= 0 && reader.Skip(static_cast<size_t>(size));
}

io::RecordResult SkippedSections::LoadPoolRecord(io::Reader& /*reader*/, PoolTag /*tag*/,
                                                 int32_t /*size*/, const PoolLoad& /*load*/) {
    return io::RecordResult::Unknown;
}

bool SkippedSections::SavePoolSection(io::Writer& writer, SavedPositions& positions) {
    positions.geometry = writer.Position();
    positions.textures = writer.Position();
    return writer.Ok();
}

}  // namespace vyr
