#pragma once

#include <cstdint>
#include <vector>

#include "vyr/context/geometry_pool.h"
#include "vyr/context/scene_sections.h"
#include "vyr/context/sound_pool.h"
#include "vyr/context/texture_pool.h"
#include "vyr/gl/texture_prep.h"

namespace vyr {

// The scene file's pool section read into and written from the context's geometry, texture and
// sound pools; the height maps and occluders are handed on.
class PoolSections final : public SceneSections {
public:
    PoolSections(GeometryPool& geometry, TexturePool& textures, SoundPool& sounds)
        : m_Geometry(geometry), m_Textures(textures), m_Sounds(sounds) {}

    // The height maps and occluders go to these sections (the context's own) once handed over;
    // until then they are read by their layout and dropped.
    void SetHMapSections(SceneSections* sections) { m_pHMaps = sections; }

    void ResetForReplacingLoad() override;
    int32_t FindEmptyHMap() const override { return HMaps().FindEmptyHMap(); }
    bool IsHMapEmpty(int32_t id) const override { return HMaps().IsHMapEmpty(id); }
    bool IsNodeInHMap(int32_t id, uint32_t nodeID) const override {
        return HMaps().IsNodeInHMap(id, nodeID);
    }
    int32_t GetNewHMapID(int32_t fileID) const override { return HMaps().GetNewHMapID(fileID); }
    void RemoveSound(SOUND_DESC& sound) override { m_Sounds.RemoveFile(sound); }
    void BeginSave() override;

    bool LoadHMapSection(io::Reader& reader, bool merge) override {
        return HMaps().LoadHMapSection(reader, merge);
    }
    bool SaveHMapSection(io::Writer& writer) override { return HMaps().SaveHMapSection(writer); }
    bool LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t hmapID) override {
        return HMaps().LoadLegacyHMapRecord(reader, tag, hmapID);
    }
    bool LoadOccluderSection(io::Reader& reader, int32_t size, bool merge, bool keep) override {
        return HMaps().LoadOccluderSection(reader, size, merge, keep);
    }
    bool SaveOccluderSection(io::Writer& writer) override {
        return HMaps().SaveOccluderSection(writer);
    }

    io::RecordResult LoadPoolRecord(io::Reader& reader, PoolTag tag, int32_t size,
                                    const PoolLoad& load) override;
    bool SavePoolSection(io::Writer& writer, SavedPositions& positions) override;

    // Filled by the context once GL is ready: what the pools' GL work needs.
    GeometryDevice m_Device;
    TexPixelProgram m_TexPixel;
    // One mark per pool index, cleared when a save begins: the mesh savers mark the units they
    // use, and only marked units are written.
    std::vector<uint8_t> m_bGeomSaved;
    std::vector<uint8_t> m_bTexSaved;

private:
    GeometryPool& m_Geometry;
    TexturePool& m_Textures;
    SoundPool& m_Sounds;
    SkippedSections m_Skipped;
    SceneSections* m_pHMaps = nullptr;
    SceneSections& HMaps() {
        if (m_pHMaps != nullptr) return *m_pHMaps;
        return m_Skipped;
    }
    const SceneSections& HMaps() const {
        if (m_pHMaps != nullptr) return *m_pHMaps;
        return m_Skipped;
    }
};

}  // namespace vyr
