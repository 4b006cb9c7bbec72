#pragma once

#include <cstdint>

#include "vyr/context/pool_load.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"

namespace vyr {

struct SOUND_DESC;

// What a scene file holds of the context's resources, as the scene-file reader and writer reach
// it: the height maps and occluders inside the root record, and the pool section after the node
// tree. The context's pools provide it; until they are installed, SkippedSections stands in, so
// that a file's nodes can still be read.
class SceneSections {
public:
    virtual ~SceneSections() = default;

    // ---- Before and after a load ----
    // A replacing load is about to read a new scene, or one failed: empties the pools, the
    // occluders and every height map (128 empty ones remain).
    virtual void ResetForReplacingLoad() = 0;
    // The lowest height map without nodes; -1 when none is empty.
    virtual int32_t FindEmptyHMap() const = 0;
    virtual bool IsHMapEmpty(int32_t id) const = 0;
    virtual bool IsNodeInHMap(int32_t id, uint32_t nodeID) const = 0;
    // The ID a merge load gave to the file's height map; -1 when it has none.
    virtual int32_t GetNewHMapID(int32_t fileID) const = 0;
    // The background sound leaves the sound pool.
    virtual void RemoveSound(SOUND_DESC& sound) = 0;
    // A save begins: no pool entry is marked as used yet.
    virtual void BeginSave() = 0;

    // ---- Root record ----
    // The height-map section after its head {39, size}; the size field is not used.
    virtual bool LoadHMapSection(io::Reader& reader, bool merge) = 0;
    // Writes the whole section, head included.
    virtual bool SaveHMapSection(io::Writer& writer) = 0;
    // One record of an older file's single height map (tags 22 to 30), read by its own layout
    // into the height map hmapID; dropped when that is -1.
    virtual bool LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t hmapID) = 0;
    // The occluder section after its head {41, size}; keep false reads and drops it.
    virtual bool LoadOccluderSection(io::Reader& reader, int32_t size, bool merge, bool keep) = 0;
    // Writes the whole section, head included; nothing for no occluders.
    virtual bool SaveOccluderSection(io::Writer& writer) = 0;

    // ---- Pool section ----
    // The payload of one pool record after its head {tag, size}.
    virtual io::RecordResult LoadPoolRecord(io::Reader& reader, PoolTag tag, int32_t size,
                                            const PoolLoad& load) = 0;
    // Where the saver put the geometry and texture records, in bytes from the writer's start.
    struct SavedPositions {
        uint64_t geometry = 0;
        uint64_t textures = 0;
    };
    // Writes the geometry, texture and sound records (not the end record).
    virtual bool SavePoolSection(io::Writer& writer, SavedPositions& positions) = 0;
};

// Stands in for resources that are not there: height maps, occluders and pools are read by their
// layout and dropped, and an empty scene's sections are written. Every height map is empty.
class SkippedSections final : public SceneSections {
public:
    void ResetForReplacingLoad() override {}
    int32_t FindEmptyHMap() const override { return 0; }
    bool IsHMapEmpty(int32_t /*id*/) const override { return true; }
    bool IsNodeInHMap(int32_t /*id*/, uint32_t /*nodeID*/) const override { return false; }
    int32_t GetNewHMapID(int32_t /*fileID*/) const override { return -1; }
    void RemoveSound(SOUND_DESC& /*sound*/) override {}
    void BeginSave() override {}

    bool LoadHMapSection(io::Reader& reader, bool merge) override;
    bool SaveHMapSection(io::Writer& writer) override;
    bool LoadLegacyHMapRecord(io::Reader& reader, RootTag tag, int32_t hmapID) override;
    bool LoadOccluderSection(io::Reader& reader, int32_t size, bool merge, bool keep) override;
    bool SaveOccluderSection(io::Writer& /*writer*/) override { return true; }

    io::RecordResult LoadPoolRecord(io::Reader& reader, PoolTag tag, int32_t size,
                                    const PoolLoad& load) override;
    bool SavePoolSection(io::Writer& writer, SavedPositions& positions) override;
};

}  // namespace vyr
