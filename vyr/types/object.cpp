#include "vyr/types/object.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"

namespace vyr {

namespace {

// Some writers put a bare head with this tag into the object's list; its size field is not a
// payload length.
constexpr int32_t kBareHeadTag = 999;

}  // namespace

CVYRObj::CVYRObj() {
    m_NodeType = NodeType::Object;
}

CVYRObj::CVYRObj(std::string name) : CVYRObj() {
    SetName(std::move(name));
}

bool CVYRObj::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<int32_t> records(writer);
    records.EndList();
    return writer.Ok();
}

bool CVYRObj::LoadLocalData(io::Reader& reader) {
    return io::ReadRecordList<int32_t>(reader, [](int32_t tag, int32_t /*size*/) {
        return tag == kBareHeadTag ? io::RecordResult::Read : io::RecordResult::Unknown;
    });
}

bool CVYRObj::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && CVYRObj::SaveLocalData(writer);
}

bool CVYRObj::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRObj::LoadLocalData(reader);
}

CVYRNode* CVYRObj::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRObj>();
    BeginClone(copy.get());
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

}  // namespace vyr
