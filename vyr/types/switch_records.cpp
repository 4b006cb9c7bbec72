// The switch's record list and its copy.

#include <cstdint>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/switch.h"

namespace vyr {

namespace {

// Tags of the switch's record list, by their stored values.
enum class SwitchTag : int32_t {
    ActiveChild = 1,  // int32; not compared with the child count
    Parameter = 2,    // float32
};

}  // namespace

// One description serves both directions: given a writer it stores the members, given a
// RecordFields it ties each tag to the member that receives it. A new field added here is
// therefore saved and loaded alike, but CloneData needs its own line.
template <class Records>
void CVYRSwitch::DescribeRecords(Records& records) {
    records.Field(SwitchTag::ActiveChild, m_FrameIdx);
    records.Field(SwitchTag::Parameter, m_fSwitchParam);
}

bool CVYRSwitch::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<SwitchTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    return writer.Ok();
}

bool CVYRSwitch::LoadLocalData(io::Reader& reader) {
    io::RecordFields<SwitchTag> fields;
    // The fields must be described before the list is read, since the callback below looks up the
    // target member by tag.
    DescribeRecords(fields);
    const bool listRead = io::ReadRecordList<SwitchTag>(
        reader, [&](SwitchTag tag, int32_t) { return fields.Read(reader, tag); });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRSwitch->LoadLocalData() => damaged switch record!\n");
    }
    return listRead;
}

bool CVYRSwitch::SaveEntireData(io::Writer& writer) {
    // The node's list comes before the switch's, and LoadEntireData reads in the same order;
    // change both together. The first failure stops the chain.
    return CVYRNode::SaveLocalData(writer) && CVYRSwitch::SaveLocalData(writer);
}

bool CVYRSwitch::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRSwitch::LoadLocalData(reader);
}

CVYRNode* CVYRSwitch::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRSwitch>();
    BeginClone(copy.get());
    CloneData(copy.get());
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

void CVYRSwitch::CloneData(CVYRSwitch* target) const {
    // The index is copied as it stands, even out of range, so it names the matching child only if
    // the copied children keep their order.
    target->m_FrameIdx = m_FrameIdx;
    target->m_fSwitchParam = m_fSwitchParam;
}

}  // namespace vyr
