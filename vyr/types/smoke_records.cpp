// The smoke's record list and its copy.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/smoke.h"

namespace vyr {

namespace {

// Tags of the smoke's record list, by their stored values.
enum class SmokeTag : int32_t {
    DirectionX = 1,
    DirectionY = 2,
    DirectionZ = 3,
    StartSize = 4,
    GrowRate = 5,
    FrameCount = 6,
    Interval = 7,     // float32 ms
    Frames = 8,       // FrameCount x smoke_frame
    HasTexture = 9,   // uint8 into the mesh part's slot flag; read, never written
    SmokeColor = 10,  // uint32 0x00RRGGBB
};

}  // namespace

template <class Records>
void CVYRSmoke::DescribeRecords(Records& records) {
    records.Field(SmokeTag::DirectionX, m_Direction.x);
    records.Field(SmokeTag::DirectionY, m_Direction.y);
    records.Field(SmokeTag::DirectionZ, m_Direction.z);
    records.Field(SmokeTag::StartSize, m_fStartSize);
    records.Field(SmokeTag::GrowRate, m_fGrowRate);
    records.Field(SmokeTag::FrameCount, m_FrameCount);
    records.Field(SmokeTag::Interval, m_fInterval);
    if constexpr (Records::kWriting) {
        records.Bytes(SmokeTag::Frames, m_Frames.data(), m_Frames.size() * sizeof(smoke_frame));
    }
    records.Field(SmokeTag::SmokeColor, m_SmokeColor);
}

bool CVYRSmoke::SaveLocalData(io::Writer& writer) {
    // The stored count always describes the stored particles.
    m_FrameCount = static_cast<int32_t>(m_Frames.size());
    io::RecordWriter<SmokeTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    return writer.Ok();
}

bool CVYRSmoke::LoadLocalData(io::Reader& reader) {
    io::RecordFields<SmokeTag> fields;
    DescribeRecords(fields);
    const bool listRead = io::ReadRecordList<SmokeTag>(reader, [&](SmokeTag tag, int32_t size) {
        using io::RecordResult;
        if (tag == SmokeTag::HasTexture) {
            return reader.Read(m_bHasTexture) ? RecordResult::Read : RecordResult::Failed;
        }
        if (tag != SmokeTag::Frames) {
            return fields.Read(reader, tag);
        }
        // The count announced before the particles, but never more than the record holds: a
        // damaged count cannot read past the record into the lists that follow it.
        if (size < 0) {
            return RecordResult::Failed;
        }
        const auto held = static_cast<size_t>(size) / sizeof(smoke_frame);
        const size_t count = std::min(static_cast<size_t>(std::max(m_FrameCount, 0)), held);
        std::vector<smoke_frame> frames;
        if (!reader.ReadArray(frames, count) ||
            !reader.Skip(static_cast<size_t>(size) - count * sizeof(smoke_frame))) {
            return RecordResult::Failed;
        }
        m_Frames = std::move(frames);
        return RecordResult::Read;
    });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRSmoke->LoadLocalData() => damaged smoke record!\n");
        return false;
    }
    m_FrameCount = static_cast<int32_t>(m_Frames.size());
    m_bGeomRegistered = true;
    return true;
}

// NOLINTBEGIN(bugprone-parent-virtual-call): the node part's list, not the mesh's override.
bool CVYRSmoke::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && CVYRShape::SaveLocalData(writer) &&
           CVYRObj::SaveLocalData(writer) && CVYRSmoke::SaveLocalData(writer);
}

bool CVYRSmoke::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRShape::LoadLocalData(reader) &&
           CVYRObj::LoadLocalData(reader) && CVYRSmoke::LoadLocalData(reader);
}
// NOLINTEND(bugprone-parent-virtual-call)

CVYRNode* CVYRSmoke::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRSmoke>();
    BeginClone(copy.get());
    CVYRShape::CloneData(copy.get(), withGeometry);
    CloneData(copy.get());
    return copy.release();
}

void CVYRSmoke::CloneData(CVYRSmoke* target) const {
    target->m_TexName = m_TexName;
    target->m_fSize = m_fSize;
    target->m_bFirstUpdate = m_bFirstUpdate;
    target->m_LastUpdateTime = m_LastUpdateTime;
    target->m_Direction = m_Direction;
    target->m_fStartSize = m_fStartSize;
    target->m_fGrowRate = m_fGrowRate;
    target->m_FrameCount = m_FrameCount;
    target->m_fInterval = m_fInterval;
    target->m_Frames = m_Frames;
    target->m_SmokeColor = m_SmokeColor;
}

}  // namespace vyr
