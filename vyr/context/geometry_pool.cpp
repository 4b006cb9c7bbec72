/*
 * Keeps pooled geometry units and their GL objects in step, from checking and preparing a unit on
 * entry to deleting its buffers. Register makes no GL objects; CreateGLResources does that
 * separately and writes the names into the unit. Before units are dropped their GL names are
 * deleted, because the names are stored in the units. After a lost context, RebuildGLResources
 * makes the buffers again from the arrays each unit keeps.
 */
#include "vyr/context/geometry_pool.h"

#include <algorithm>
#include <utility>

#include "vyr/context/geometry_preparation.h"
#include "vyr/context/subdivision.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

int32_t GeometryPool::FindIdx(int32_t id) const {
    return id < 0 ? -1 : m_Units.FindIdx(id);
}

int32_t GeometryPool::GetID(int32_t index) const {
    const GEOMETRY_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->ID : -1;
}

GLuint GeometryPool::GetVB(int32_t index) const {
    const GEOMETRY_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->VBO : 0;
}

GLuint GeometryPool::GetIB(int32_t index) const {
    const GEOMETRY_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->IBO : 0;
}

bool GeometryPool::GetUnit(int32_t index, GEOMETRY_UNIT& out) const {
    const GEOMETRY_UNIT* unit = m_Units.At(index);
    if (unit == nullptr) return false;
    out = *unit;
    return true;
}

bool GeometryPool::SetUnit(int32_t index, GEOMETRY_UNIT unit) {
    return m_Units.Replace(index, std::move(unit));
}

bool GeometryPool::AddRef(int32_t id) {
    GEOMETRY_UNIT* unit = m_Units.FindByID(id);
    if (unit == nullptr) return false;
    ++unit->RefCount;
    return true;
}

// True means only that the ID was found; other holders may remain.
bool GeometryPool::Remove(int32_t id) {
    GEOMETRY_UNIT* unit = m_Units.FindByID(id);
    if (unit == nullptr) return false;
    if (--unit->RefCount == 0) {
        DeleteGLResources(*unit);
        // The arrays go with the last copy that shares them.
        m_Units.Erase(id);
        *unit = GEOMETRY_UNIT();
    }
    return true;
}

int32_t GeometryPool::Register(GEOMETRY_UNIT unit) {
    if (!IsGeometryUnitSound(unit)) {
        VYR_LOG_ERR(
            "VYR ErrMsg: CVYR->RegisterGeomUnit() => The geometry unit is damaged!(GUID=%d)",
            unit.ID);
        return -1;
    }
    // PrepareShadowData reads three floats at the start of each vertex and relies on the check
    // above for a stride of at least 12 and a vertex array that covers the count.
    if (unit.bShadowReady != 1 && unit.IdxCount >= 1) {
        // An unprepared unit still draws; only shadows and planarity need the data.
        PrepareShadowData(unit);
    }
    return m_Units.Append(std::move(unit));
}

HVYRRET GeometryPool::Subdivide(int32_t index, int32_t level, const GeometryDevice& device) {
    GEOMETRY_UNIT* unit = m_Units.At(index);
    if (unit == nullptr) return HVYRRET::Failed;
    // The budget is what the other units leave of the scene-wide limit. This unit's present set is
    // not counted, since the new level takes its place. If the others hold 1,100,000 triangles,
    // 2,097,152 - 1,100,000 = 997,152 remain.
    int64_t others = 0;
    for (const GEOMETRY_UNIT& other : m_Units.Units()) {
        if (&other != unit) others += other.SubdivIdxCount / 3;
    }
    return SubdivideGeometry(*unit, level, device, kMaxSubdividedTriangles - others);
}

bool GeometryPool::CreateGLResources(GEOMETRY_UNIT& unit, const GeometryDevice& device) {
    // Core OpenGL ES 2.0 draws with 8-bit or 16-bit indices only; 32-bit ones need device support.
    if (unit.IdxFormat != _D3DFORMAT::Index16 && !device.uintIndices) {
        unit.VAO = unit.VBO = unit.IBO = 0;
        unit.SubdivVAO = unit.SubdivVBO = unit.SubdivIBO = 0;
        return false;
    }
    // The smaller of the described and the held size is uploaded, so glBufferData does not read
    // past the array: 4096 described with 4000 held uploads 4000.
    const auto vertexBytes =
        static_cast<GLsizeiptr>(std::min<uint64_t>(unit.VBDesc.Size, unit.Vertices.size()));
    const auto indexBytes =
        static_cast<GLsizeiptr>(std::min<uint64_t>(unit.IBDesc.Size, unit.Indices.size()));

    gl::VertexArray vertexArray;
    if (device.vertexArrays) vertexArray = gl::VertexArray::Create();
    gl::Buffer vertices = gl::Buffer::Create();
    gl::Buffer indices = gl::Buffer::Create();
    {
        const gl::ScopedVertexArray boundArray(vertexArray.Get());
        const gl::ScopedBuffer boundVertices(GL_ARRAY_BUFFER, vertices.Get());
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, unit.Vertices.data(), GL_STATIC_DRAW);
        // The attribute pointers are recorded in the bound vertex-array object together with the
        // buffer bound at that moment, so both bindings must be in place here.
        if (vertexArray) VYR_SetGLVertexAttrib(unit.FVF);
    }
    VYR_CHECK_GL_ERROR();
    {
        // The element-array binding is part of vertex-array state, so this upload waits until the
        // scope of the new vertex array has closed.
        const gl::ScopedBuffer boundIndices(GL_ELEMENT_ARRAY_BUFFER, indices.Get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, unit.Indices.data(), GL_STATIC_DRAW);
    }
    // Release hands the names to the unit; otherwise the local owners would delete them on return.
    unit.VAO = vertexArray.Release();
    unit.VBO = vertices.Release();
    unit.IBO = indices.Release();
    return true;
}

// The exchange zeroes each field as its name is taken, so a second call on the same unit deletes
// nothing.
void GeometryPool::DeleteGLResources(GEOMETRY_UNIT& unit) {
    // Each owner deletes the name it takes over, when there is one.
    gl::VertexArray(std::exchange(unit.VAO, 0u)).Reset();
    gl::Buffer(std::exchange(unit.VBO, 0u)).Reset();
    gl::Buffer(std::exchange(unit.IBO, 0u)).Reset();
    gl::VertexArray(std::exchange(unit.SubdivVAO, 0u)).Reset();
    gl::Buffer(std::exchange(unit.SubdivVBO, 0u)).Reset();
    gl::Buffer(std::exchange(unit.SubdivIBO, 0u)).Reset();
}

void GeometryPool::RebuildGLResources(const GeometryDevice& device) {
    for (GEOMETRY_UNIT& unit : m_Units.Units()) {
        // The names are zeroed, not deleted: they came from the lost context, and the new one may
        // use the same numbers for other objects.
        unit.VAO = unit.VBO = unit.IBO = 0;
        unit.SubdivVAO = unit.SubdivVBO = unit.SubdivIBO = 0;
        ResetSubdivision(unit);
        CreateGLResources(unit, device);
    }
    VYR_CHECK_GL_ERROR();
}

void GeometryPool::Clear() {
    for (GEOMETRY_UNIT& unit : m_Units.Units()) DeleteGLResources(unit);
    m_Units.Clear();
}

// A count at or above the pool size leaves the loop with nothing to delete.
void GeometryPool::Truncate(size_t count) {
    const std::span<GEOMETRY_UNIT> units = m_Units.Units();
    for (size_t index = count; index < units.size(); ++index) DeleteGLResources(units[index]);
    m_Units.Truncate(count);
}

}  // namespace vyr
