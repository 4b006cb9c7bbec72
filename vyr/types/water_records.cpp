// The water's record list (after the node's, the mesh's and the object's lists), its clone and
// the remapping of its lists' node IDs.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/water.h"

namespace vyr {

namespace {

// The water's record tags, by their stored values.
enum class WaterTag : int32_t {
    // These numbers are in saved files, so renumbering one would send an old file's record to
    // another member. A new record needs a number not used here, 12 included, since files may
    // still carry it.
    WaterFlag = 1,
    Amplitude = 2,
    Frequency = 3,
    WaveCenter = 4,
    bReflection = 5,
    bRefraction = 6,
    AboveWaterObjs = 7,
    UnderWaterObjs = 8,
    TexWidth = 9,
    TexHeight = 10,
    WaterOption = 11,
    OldBlendFactor = 12,  // read only: the alpha byte of the colour, from older writers
    WaterBumpMatrix = 13,
    WaterPlane = 14,
    WaterColor = 15,
    TargetClearColor = 16,
};

// Stored as a count and then the node IDs; the cached slots are not stored.
void WriteList(io::RecordWriter<WaterTag>& records, WaterTag tag,
               const std::vector<NODE_INFO>& list) {
    const auto open = records.Begin(tag);
    // The cast fixes the count at four bytes whatever the size of size_t, matching the uint32_t
    // that ReadList takes. Three listed nodes give 4 + 3 * 4 = 16 bytes of data.
    records.Out().Write(static_cast<uint32_t>(list.size()));
    for (const NODE_INFO& entry : list) {
        records.Out().Write(entry.ID);
    }
    records.End(open);
}

// Every entry is resolved when first used; the count is refused when its IDs can't be there.
bool ReadList(io::Reader& reader, std::vector<NODE_INFO>& list) {
    uint32_t count = 0;
    std::vector<uint32_t> ids;
    // The IDs go into a local array first, so a failed read leaves the list as it was.
    if (!reader.ReadCount(count, sizeof(uint32_t)) || !reader.ReadArray(ids, count)) {
        return false;
    }
    list.clear();
    list.reserve(ids.size());
    for (const uint32_t id : ids) {
        // With -1 as the slot, the node has to be found by its ID. Nothing is looked up here
        // because the listed node may not be loaded yet.
        list.push_back(NODE_INFO{id, -1});
    }
    return true;
}

}  // namespace

// One field list serves both directions, so a member added here is both saved and loaded. When
// writing, the order of the calls is the order in the file; when reading, the tag of each record
// picks the member.
template <class Records>
void CVYRWater::DescribeRecords(Records& records) {
    records.Field(WaterTag::WaterFlag, m_bWaterFlag);
    records.Field(WaterTag::Amplitude, m_fAmplitude);
    records.Field(WaterTag::Frequency, m_fFrequency);
    records.Field(WaterTag::WaveCenter, m_WaveCenter);
    records.Field(WaterTag::bReflection, m_bReflection);
    records.Field(WaterTag::bRefraction, m_bRefraction);
    // The lists are not plain fields: only the writing side handles them here, and LoadLocalData
    // reads them in its own switch.
    if constexpr (Records::kWriting) {
        WriteList(records, WaterTag::AboveWaterObjs, m_AboveWaterObjs);
        WriteList(records, WaterTag::UnderWaterObjs, m_UnderWaterObjs);
    }
    records.Field(WaterTag::TexWidth, m_TexWidth);
    records.Field(WaterTag::TexHeight, m_TexHeight);
    records.Field(WaterTag::WaterOption, m_WaterOption);
    records.Field(WaterTag::WaterBumpMatrix, m_WaterBumpMatrix);
    records.Field(WaterTag::WaterPlane, m_WaterPlane);
    records.Field(WaterTag::WaterColor, m_WaterColor);
    records.Field(WaterTag::TargetClearColor, m_TargetClearColor);
}

bool CVYRWater::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<WaterTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    return writer.Ok();
}

bool CVYRWater::LoadLocalData(io::Reader& reader) {
    io::RecordFields<WaterTag> fields;
    // This only ties tags to members; the values arrive record by record below. A tag the file
    // lacks leaves its member unchanged.
    DescribeRecords(fields);
    const bool listRead = io::ReadRecordList<WaterTag>(reader, [&](WaterTag tag, int32_t /*size*/) {
        using io::RecordResult;
        switch (tag) {
            case WaterTag::AboveWaterObjs:
                return ReadList(reader, m_AboveWaterObjs) ? RecordResult::Read
                                                          : RecordResult::Failed;
            case WaterTag::UnderWaterObjs:
                return ReadList(reader, m_UnderWaterObjs) ? RecordResult::Read
                                                          : RecordResult::Failed;
            case WaterTag::OldBlendFactor: {
                uint8_t alpha = 0;
                if (!reader.Read(alpha)) {
                    return RecordResult::Failed;
                }
                // Only the top byte of the colour changes: 0x80FFFFFF with a stored alpha of 0x40
                // becomes 0x40FFFFFF. A WaterColor record that comes later replaces all four
                // bytes.
                SetBlendFactor(alpha);
                return RecordResult::Read;
            }
            default: return fields.Read(reader, tag);
        }
    });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRWater->LoadLocalData() => damaged water record!\n");
        // Records read before the damage stay in their members, but the finishing steps below are
        // not run.
        return false;
    }
    // The geometry and the plane come from the file as they are.
    m_bBlend = true;
    // Has to follow the records: the target sides and the ripple texture are made from the values
    // just read.
    Init();
    m_bGeomRegistered = true;
    return true;
}

// NOLINTBEGIN(bugprone-parent-virtual-call): each part's own list, not an override of it.
bool CVYRWater::SaveEntireData(io::Writer& writer) {
    // The qualified names bypass virtual dispatch; a plain call would write the water's own list
    // each time. The chain stops at the first list that fails.
    return CVYRNode::SaveLocalData(writer) && CVYRShape::SaveLocalData(writer) &&
           CVYRObj::SaveLocalData(writer) && CVYRWater::SaveLocalData(writer);
}

// The lists follow one another in the stream, so this order must match SaveEntireData. The water's
// own list stays last because reading it also finishes the node.
bool CVYRWater::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRShape::LoadLocalData(reader) &&
           CVYRObj::LoadLocalData(reader) && CVYRWater::LoadLocalData(reader);
}
// NOLINTEND(bugprone-parent-virtual-call)

// ---- Clone and IDs ---------------------------------------------------------------------------

CVYRNode* CVYRWater::InternalClone(bool withGeometry) {
    // The pointer owns the copy until release() hands it to the caller, so an exception on the way
    // frees it.
    auto copy = std::make_unique<CVYRWater>();
    BeginClone(copy.get());
    CVYRShape::CloneData(copy.get(), withGeometry);
    CloneData(copy.get());
    return copy.release();
}

bool CVYRWater::CloneData(CVYRWater* target) const {
    target->m_bWaterFlag = m_bWaterFlag;
    target->m_fAmplitude = m_fAmplitude;
    target->m_fFrequency = m_fFrequency;
    target->m_WaveCenter = m_WaveCenter;
    target->m_bReflection = m_bReflection;
    target->m_bRefraction = m_bRefraction;
    // The entries are copied with the source's IDs and cached slots; UpdateNodeID later moves them
    // to the new nodes.
    target->m_AboveWaterObjs = m_AboveWaterObjs;
    target->m_UnderWaterObjs = m_UnderWaterObjs;
    target->m_TexWidth = m_TexWidth;
    target->m_TexHeight = m_TexHeight;
    target->m_WaterOption = m_WaterOption;
    target->m_WaterBumpMatrix = m_WaterBumpMatrix;
    target->m_WaterPlane = m_WaterPlane;
    target->m_WaterColor = m_WaterColor;
    target->m_TargetClearColor = m_TargetClearColor;
    // Comes last because the GL objects are built from the copied values. Run earlier, it would
    // give the clone of a water with 512 x 512 targets the default 256 x 256 ones.
    target->Init();
    return true;
}

bool CVYRWater::UpdateNodeID() {
    // The result is kept rather than returned at once, so both lists are remapped even when the
    // node part reports false.
    const bool nodePart = CVYRShape::UpdateNodeID();
    if (gpVYR != nullptr) {
        const std::vector<ID_MAPPING>& table = gpVYR->m_NodeIDMapping;
        CVYR::RefreshIDForList(table, m_AboveWaterObjs);
        CVYR::RefreshIDForList(table, m_UnderWaterObjs);
    }
    return nodePart;
}

}  // namespace vyr
