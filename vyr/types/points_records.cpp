// The point cloud's record list: the end record alone, after the node's and the mesh's lists.

#include <cstdint>

#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/points.h"

namespace vyr {

bool CVYRPoints::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<int32_t> records(writer);
    records.EndList();
    return writer.Ok();
}

bool CVYRPoints::LoadLocalData(io::Reader& reader) {
    // Records of later writers are skipped by their size.
    if (!io::ReadRecordList<int32_t>(
            reader, [](int32_t /*tag*/, int32_t /*size*/) { return io::RecordResult::Unknown; })) {
        return false;
    }
    // The mesh records named the unit; the pool section counts the file's reference on it.
    m_bGeomRegistered = true;
    return true;
}

// Each part's own list, from the node part down.
// NOLINTBEGIN(bugprone-parent-virtual-call): the node part's list, not the mesh's override of it.
bool CVYRPoints::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && CVYRShape::SaveLocalData(writer) &&
           SaveLocalData(writer);
}

bool CVYRPoints::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && CVYRShape::LoadLocalData(reader) &&
           LoadLocalData(reader);
}
// NOLINTEND(bugprone-parent-virtual-call)

}  // namespace vyr
