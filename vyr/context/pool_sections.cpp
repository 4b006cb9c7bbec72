#include "vyr/context/pool_sections.h"

namespace vyr {

void PoolSections::ResetForReplacingLoad() {
    m_Geometry.Clear();
    m_Textures.Clear();
    m_Sounds.Reset(
        "VYR ErrMsg: CVYR->LoadSceneGraphFile() => Delete sound temporary file failed.\n");
    HMaps().ResetForReplacingLoad();
}

void PoolSections::BeginSave() {
    m_bGeomSaved.assign(m_Geometry.Size(), 0);
    m_bTexSaved.assign(m_Textures.Size(), 0);
}

io::RecordResult PoolSections::LoadPoolRecord(io::Reader& reader, PoolTag tag, int32_t size,
                                              const PoolLoad& load) {
    // A tagged record that claims more than the file holds is damaged, whatever its payload
    // reads. The heads of the older fixed form carry no size to trust.
    if (load.fileVersion > kVersionOfFixedPools &&
        (size < 0 || static_cast<uint64_t>(size) > reader.Remaining())) {
        return io::RecordResult::Failed;
    }
    bool ok = false;
    switch (tag) {
        case PoolTag::Geometry: ok = m_Geometry.Load(reader, load, m_Device); break;
        case PoolTag::Textures: ok = m_Textures.Load(reader, load, m_TexPixel); break;
        case PoolTag::Sounds: ok = m_Sounds.Load(reader, load.merge, load.onEntryRead); break;
        default: return io::RecordResult::Unknown;
    }
    return ok ? io::RecordResult::Read : io::RecordResult::Failed;
}

bool PoolSections::SavePoolSection(io::Writer& writer, SavedPositions& positions) {
    positions.geometry = writer.Position();
    if (!m_Geometry.Save(writer, m_bGeomSaved)) return false;
    positions.textures = writer.Position();
    return m_Textures.Save(writer, m_bTexSaved) && m_Sounds.Save(writer);
}

}  // namespace vyr
