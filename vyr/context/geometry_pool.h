#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <span>

#include "vyr/context/enums.h"
#include "vyr/context/geometry_unit.h"
#include "vyr/context/id_pool.h"
#include "vyr/context/pool_load.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace vyr {

// The device support the pool's GL work depends on: the context's own flags, so that a test can
// clear one to run the fallback.
struct GeometryDevice {
    bool vertexArrays = false;  // vertex-array objects
    bool uintIndices = false;   // 32-bit element indices
};

// Scene-wide bound of subdivision: the subdivided triangles of all units together. A request
// that would pass it stops at the last level below it.
inline constexpr int64_t kMaxSubdividedTriangles = int64_t{1} << 21;

// The context's geometry pool: every mesh's vertices and indices once, with their GL buffers,
// shadow data, subdivided set and planarity. Mesh nodes hold a unit's ID and a cached pool index
// and look the index up again by ID when GetID(index) no longer gives their ID. GL thread.
//
// The pool owns its units' GL names and deletes them when a unit leaves it; copies of a unit
// handed out share its arrays (which outlive the pool entry) but not the right to its GL names.
class GeometryPool {
public:
    GeometryPool() = default;
    // GL objects are not deleted here: Clear() them while their context is current.
    ~GeometryPool() = default;
    GeometryPool(const GeometryPool&) = delete;
    GeometryPool& operator=(const GeometryPool&) = delete;

    // ---- Lookups (FindIdxFromGeomPool, GetIDFromGeomPool, ...) ----
    // -1 for a negative ID or none in the pool.
    int32_t FindIdx(int32_t id) const;
    // -1 outside the pool.
    int32_t GetID(int32_t index) const;
    // 0 outside the pool.
    GLuint GetVB(int32_t index) const;
    GLuint GetIB(int32_t index) const;
    // A copy sharing the unit's arrays; false outside the pool (the caller warns).
    bool GetUnit(int32_t index, GEOMETRY_UNIT& out) const;
    // Overwrites the unit at the index; false, changing nothing, outside the pool.
    bool SetUnit(int32_t index, GEOMETRY_UNIT unit);
    const GEOMETRY_UNIT* At(int32_t index) const { return m_Units.At(index); }
    size_t Size() const { return m_Units.Size(); }
    std::span<const GEOMETRY_UNIT> Units() const { return m_Units.Units(); }

    // ---- References ----
    // One more holder; false when no unit has the ID.
    bool AddRef(int32_t id);
    // One holder less; at exactly 0 the unit's GL objects are deleted and it leaves the pool
    // (a count below 0 keeps it). False when no unit has the ID.
    bool Remove(int32_t id);

    // ---- Preparation ----
    // Prepares a unit that has indices and no shadow data (weld, normals, plane) and appends
    // it; its pool index. A unit whose counts disagree with its arrays or whose indices pass
    // its vertices is refused with -1 and a log line.
    int32_t Register(GEOMETRY_UNIT unit);
    // Builds or changes the subdivided set of the unit at the index to the level (see
    // SubdivideGeometry); Failed outside the pool.
    HVYRRET Subdivide(int32_t index, int32_t level, const GeometryDevice& device);

    // ---- GL objects ----
    // Creates the unit's vertex-array object (with support), vertex buffer and index buffer;
    // none, and false, for 32-bit indices without device support. Names it held before are
    // not deleted (they belong to a context that is gone, or were never made).
    static bool CreateGLResources(GEOMETRY_UNIT& unit, const GeometryDevice& device);
    // Deletes the unit's GL objects, both sets, and zeroes their names.
    static void DeleteGLResources(GEOMETRY_UNIT& unit);
    // After the GL context was lost: forgets every name, drops the subdivided sets and creates
    // the buffers again.
    void RebuildGLResources(const GeometryDevice& device);
    // Deletes every unit's GL objects and empties the pool.
    void Clear();
    // Deletes the GL objects of the units from the pool index count on and drops them (a merge
    // that failed gives back what it added).
    void Truncate(size_t count);
    // Every unit's ID becomes its pool index.
    void RenumberByIndex() { m_Units.RenumberByIndex(); }

    // ---- Scene-file section (record tag 7) ----
    // Reads the section's payload. Unless merging, the pool is emptied first. Every read is
    // checked; a cut or damaged section, an unknown vertex or index format, or an index or
    // stored triangle beyond its vertices ends it with false and a log line: the units read
    // before stay in the pool.
    bool Load(io::Reader& reader, const PoolLoad& load, const GeometryDevice& device);
    // Writes the record {7, length} and the units whose mark is set (one mark per pool index).
    // False when a write failed or a unit cannot be stored.
    bool Save(io::Writer& writer, std::span<const uint8_t> referenced,
              const SaveProgress& progress = {}) const;

private:
    IdPool<GEOMETRY_UNIT> m_Units;
};

}  // namespace vyr
