// The lamp's record list, its copy and the ID update of its two references.

#include <cstdint>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/lamp.h"

namespace vyr {

namespace {

// Tags of the lamp's record list, by their stored values.
enum class LampTag : int32_t {
    Light = 1,  // NODE_INFO of the light: node ID, registry slot (stored -1, never read)
    Shape = 2,  // NODE_INFO of the shape
};

static_assert(sizeof(NODE_INFO) == 8 && io::RawValue<NODE_INFO>);

std::unique_ptr<NODE_INFO> CopyOf(const std::unique_ptr<NODE_INFO>& info) {
    return info != nullptr ? std::make_unique<NODE_INFO>(*info) : nullptr;
}

// Maps a reference set through the node table; false when it has no pair there.
bool MapReference(std::unique_ptr<NODE_INFO>& info) {
    return info == nullptr || CVYR::RefreshID(gpVYR->m_NodeIDMapping, *info);
}

}  // namespace

bool CVYRLamp::SaveLocalData(io::Writer& writer) {
    // A slot belongs to the registry of the scene that cached it, and no reader takes it over:
    // stored unresolved, the same scene saves the same bytes whatever lookups ran before.
    io::RecordWriter<LampTag> records(writer);
    if (m_pLightInfo != nullptr) {
        records.Field(LampTag::Light, NODE_INFO{m_pLightInfo->ID, -1});
    }
    if (m_pShapeInfo != nullptr) {
        records.Field(LampTag::Shape, NODE_INFO{m_pShapeInfo->ID, -1});
    }
    records.EndList();
    return writer.Ok();
}

bool CVYRLamp::LoadLocalData(io::Reader& reader) {
    const bool listRead = io::ReadRecordList<LampTag>(reader, [&](LampTag tag, int32_t) {
        if (tag != LampTag::Light && tag != LampTag::Shape) {
            return io::RecordResult::Unknown;
        }
        NODE_INFO stored;
        if (!reader.Read(stored)) {
            return io::RecordResult::Failed;
        }
        // The stored slot belongs to the scene that wrote the file.
        auto info = std::make_unique<NODE_INFO>(NODE_INFO{stored.ID, -1});
        (tag == LampTag::Light ? m_pLightInfo : m_pShapeInfo) = std::move(info);
        return io::RecordResult::Read;
    });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRLamp->LoadLocalData() => damaged lamp record!\n");
    }
    return listRead;
}

// NOLINTBEGIN(bugprone-parent-virtual-call): the node part's list, not the object's override.
bool CVYRLamp::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && CVYRObj::SaveLocalData(writer) &&
           CVYRLamp::SaveLocalData(writer);
}

bool CVYRLamp::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRObj::LoadLocalData(reader) &&
           CVYRLamp::LoadLocalData(reader);
}
// NOLINTEND(bugprone-parent-virtual-call)

CVYRNode* CVYRLamp::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRLamp>();
    BeginClone(copy.get());
    CloneData(copy.get());
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

void CVYRLamp::CloneData(CVYRLamp* target) const {
    target->m_pLightInfo = CopyOf(m_pLightInfo);
    target->m_pShapeInfo = CopyOf(m_pShapeInfo);
}

bool CVYRLamp::UpdateNodeID() {
    const bool nodePart = CVYRNode::UpdateNodeID();
    if (gpVYR == nullptr) {
        return nodePart;
    }
    if (!MapReference(m_pLightInfo) || !MapReference(m_pShapeInfo)) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRLamp->UpdateNodeID() => Clone error!!(Serious ERROR)\n");
        m_bDisabled = true;
        return false;
    }
    return nodePart;
}

}  // namespace vyr
