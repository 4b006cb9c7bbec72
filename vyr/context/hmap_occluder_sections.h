#pragma once

#include <cstdint>

#include "vyr/context/scene_sections.h"

namespace vyr {

class CVYR;

// The height-map and occluder parts of a scene file, read into and written from the context's
// own height maps and occluder list. The pool parts are read by their layout and dropped, as
// SkippedSections does; PoolSections hands its height-map and occluder parts to one of these.
class HMapOccluderSections final : public SceneSections {
public:
    explicit HMapOccluderSections(CVYR& context) : m_Context(context) {}

    // Empties the occluders, the height maps (128 empty ones remain) and their ID mapping.
    void ResetForReplacingLoad() override;
    // Resets the slot it finds to a default height map.
    int32_t FindEmptyHMap() const override;
    // False for an ID that names no height map.
    bool IsHMapEmpty(int32_t id) const override;
    bool IsNodeInHMap(int32_t id, uint32_t nodeID) const override;
    int32_t GetNewHMapID(int32_t fileID) const override;
    void RemoveSound(SOUND_DESC& /*sound*/) override {}
    void BeginSave() override {}

    bool LoadHMapSection(io::Reader& reader, bool merge) override;
    // Members that no longer resolve, or have left the tree, are dropped first.
    bool SaveHMapSection(io::Writer& writer) override;
    bool LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t hmapID) override;
    // A replacing load empties the list first.
    bool LoadOccluderSection(io::Reader& reader, int32_t size, bool merge, bool keep) override;
    bool SaveOccluderSection(io::Writer& writer) override;

    io::RecordResult LoadPoolRecord(io::Reader& reader, PoolTag tag, int32_t size,
                                    const PoolLoad& load) override {
        return m_Skipped.LoadPoolRecord(reader, tag, size, load);
    }
    bool SavePoolSection(io::Writer& writer, SavedPositions& positions) override {
        return m_Skipped.SavePoolSection(writer, positions);
    }

private:
    CVYR& m_Context;
    SkippedSections m_Skipped;
};

}  // namespace vyr
