#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vyr/context/geometry_unit.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

// Reading a unit's shadow data in whichever form the unit holds it (geometry_unit.h), and moving
// it to and from scene files. No GL work.
namespace vyr {

// normalise((p1 - p0) x (p2 - p0)); (0, 0, 0) for a degenerate triangle. The one formula of the
// face normals, so that derived normals are those that were stored, bit for bit: the operations
// of D3DXVec3Cross and D3DXVec3Normalize in their order, here where a loop over a million
// triangles can keep them in registers.
inline D3DXVECTOR3 FaceNormal(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2) {
    const D3DXVECTOR3 a = p1 - p0;
    const D3DXVECTOR3 b = p2 - p0;
    const D3DXVECTOR3 cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float length = std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {cross.x / length, cross.y / length, cross.z / length};
}

// A view of a unit's shadow data; it holds no array, so the unit must outlive it. Every read is
// bounded by the unit's arrays: a triangle whose corner lies outside them has no corners, and a
// position outside them reads as (0, 0, 0).
class ShadowData {
public:
    explicit ShadowData(const GEOMETRY_UNIT& unit);

    // Whether the unit holds the weld's map rather than the arrays themselves.
    bool Derived() const { return m_Derived; }
    // The triangles and welded positions that can be read.
    size_t TriangleCount() const { return m_TriangleCount; }
    size_t PositionCount() const { return m_PositionCount; }

    // The welded corners of triangle t (t < TriangleCount()); false when one of them is not
    // below PositionCount().
    bool Corners(size_t t, int32_t (&corners)[3]) const;
    // Welded position j (j < PositionCount()).
    D3DXVECTOR3 Position(int32_t j) const;
    // Triangle t as it is stored: flag, corners and face normal.
    CTriangle Triangle(size_t t) const;
    // Position i of the stored 2N: the welded ones with w = 1, then the same with w = 0.
    D3DXVECTOR4 StoredPosition(size_t i) const;

    // Calls visit(a, b, c) with the welded positions of the corners of triangles 0 to count - 1
    // in order (count bounded by TriangleCount()), passing over a triangle whose corners lie
    // outside the positions, until visit returns false. The walk of picking and selection over a
    // million triangles: inline, with one loop for each form of the data whose pointers stay in
    // registers; for the identity it reads the indices and the vertices straight, as the GL reads
    // them.
    template <class Visit>
    void ForEachTriangle(size_t count, Visit&& visit) const;

private:
    uint32_t VertexOfCorner(size_t corner) const;

    const GEOMETRY_UNIT& m_Unit;
    bool m_Derived = false;
    bool m_Identity = false;

    size_t m_TriangleCount = 0;
    size_t m_PositionCount = 0;
};

namespace shadow_detail {

// The first three floats at p, each read on its own so that they go straight to registers.
[[gnu::always_inline]] inline D3DXVECTOR3 LoadPosition(const uint8_t* p) {
    float x;
    float y;
    float z;
    std::memcpy(&x, p, sizeof x);
    std::memcpy(&y, p + sizeof x, sizeof y);
    std::memcpy(&z, p + 2 * sizeof x, sizeof z);
    return {x, y, z};
}

// Index i of a block of indices of that type.
template <class Index>
[[gnu::always_inline]] inline uint32_t LoadIndex(const uint8_t* indices, size_t i) {
    Index value;
    std::memcpy(&value, indices + i * sizeof(Index), sizeof(Index));
    return value;
}

// The readers of the walk, one for each form of the data: Corners(t, out) gives triangle t's
// welded corners, false when one lies at or past the limit (a negative one wraps past it), and
// Positions(j) welded position j.

// The identity: the corners are the indices, the positions those of the vertices.
template <class Index>
struct IndexCorners {
    const uint8_t* indices;
    uint32_t limit;
    [[gnu::always_inline]] bool operator()(size_t t, uint32_t (&c)[3]) const {
        c[0] = LoadIndex<Index>(indices, 3 * t);
        c[1] = LoadIndex<Index>(indices, 3 * t + 1);
        c[2] = LoadIndex<Index>(indices, 3 * t + 2);
        return c[0] < limit && c[1] < limit && c[2] < limit;
    }
};
// Vertex j's position; the caller keeps j below the vertices that the bytes hold.
struct VertexPositions {
    const uint8_t* vertices;
    size_t stride;
    [[gnu::always_inline]] D3DXVECTOR3 operator()(uint32_t j) const {
        return LoadPosition(vertices + j * stride);
    }
};

// The map: each index's welded position, and the position of the vertex it was taken from.
template <class Index>
struct MappedCorners {
    const uint8_t* indices;
    const int32_t* weld;
    uint32_t weldCount;
    uint32_t limit;
    [[gnu::always_inline]] bool operator()(size_t t, uint32_t (&c)[3]) const {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = LoadIndex<Index>(indices, 3 * t + k);
            c[k] = v < weldCount ? static_cast<uint32_t>(weld[v]) : UINT32_MAX;
        }
        return c[0] < limit && c[1] < limit && c[2] < limit;
    }
};
// A key vertex outside the vertex bytes reads as (0, 0, 0).
struct KeyPositions {
    const uint8_t* vertices;
    size_t stride;
    size_t vertexBytes;
    const int32_t* keys;
    [[gnu::always_inline]] D3DXVECTOR3 operator()(uint32_t j) const {
        const int32_t key = keys[j];
        const uint64_t at = static_cast<uint64_t>(key) * stride;
        if (key < 0 || at + sizeof(D3DXVECTOR3) > vertexBytes) return {0.0f, 0.0f, 0.0f};
        return LoadPosition(vertices + at);
    }
};

// The arrays as stored.
struct StoredCorners {
    const CTriangle* triangles;
    uint32_t limit;
    [[gnu::always_inline]] bool operator()(size_t t, uint32_t (&c)[3]) const {
        c[0] = static_cast<uint32_t>(triangles[t].m_Vtx0);
        c[1] = static_cast<uint32_t>(triangles[t].m_Vtx1);
        c[2] = static_cast<uint32_t>(triangles[t].m_Vtx2);
        return c[0] < limit && c[1] < limit && c[2] < limit;
    }
};
struct StoredPositions {
    const D3DXVECTOR4* positions;
    [[gnu::always_inline]] D3DXVECTOR3 operator()(uint32_t j) const {
        return {positions[j].x, positions[j].y, positions[j].z};
    }
};

// The walk's one loop.
template <class Corners, class Positions, class Visit>
[[gnu::always_inline]] inline void WalkTriangles(size_t count, const Corners& corners,
                                                 const Positions& position, Visit& visit) {
    for (size_t t = 0; t < count; ++t) {
        uint32_t c[3];
        if (!corners(t, c)) continue;
        if (!visit(position(c[0]), position(c[1]), position(c[2]))) return;
    }
}

}  // namespace shadow_detail

template <class Visit>
void ShadowData::ForEachTriangle(size_t count, Visit&& visit) const {
    namespace detail = shadow_detail;
    count = std::min(count, m_TriangleCount);
    const auto limit = static_cast<uint32_t>(std::min<size_t>(m_PositionCount, UINT32_MAX));
    const uint8_t* indices = m_Unit.Indices.data();
    const uint8_t* vertices = m_Unit.Vertices.data();
    const auto stride = static_cast<size_t>(std::max(m_Unit.Stride, 0));
    const bool narrow = m_Unit.IdxFormat == _D3DFORMAT::Index16;
    if (m_Identity) {
        // PositionCount() vertices lie within the vertex bytes.
        const detail::VertexPositions positions{vertices, stride};
        if (narrow) {
            detail::WalkTriangles(count, detail::IndexCorners<uint16_t>{indices, limit}, positions,
                                  visit);
        } else {
            detail::WalkTriangles(count, detail::IndexCorners<uint32_t>{indices, limit}, positions,
                                  visit);
        }
    } else if (m_Derived) {
        const int32_t* weld = m_Unit.WeldOfVertex.data();
        const auto weldCount =
            static_cast<uint32_t>(std::min<size_t>(m_Unit.WeldOfVertex.size(), UINT32_MAX));
        // PositionCount() keys are held.
        const detail::KeyPositions positions{vertices, stride, m_Unit.Vertices.size(),
                                             m_Unit.WeldKeys.data()};
        if (narrow) {
            detail::WalkTriangles(count,
                                  detail::MappedCorners<uint16_t>{indices, weld, weldCount, limit},
                                  positions, visit);
        } else {
            detail::WalkTriangles(count,
                                  detail::MappedCorners<uint32_t>{indices, weld, weldCount, limit},
                                  positions, visit);
        }
    } else {
        detail::WalkTriangles(count, detail::StoredCorners{m_Unit.Triangles.data(), limit},
                              detail::StoredPositions{m_Unit.ShadowVertices.data()}, visit);
    }
}

// Reads stored shadow data, from its count N on (N, 2N positions, M, M triangles), into a unit
// whose vertices, indices and index format are read. When it is what the weld gives for them
// (each vertex met always as the same welded position, each welded position that of the vertex
// it was first met at, w 1 then 0, flags 0, normals as FaceNormal makes them) the unit keeps the
// weld's map, else the arrays as read. The arrays are read piece by piece: no more than the N
// welded positions are held beside the map while it is checked. False when the stream fails.
bool ReadShadowData(io::Reader& reader, GEOMETRY_UNIT& unit);

// Gives the unit the weld's map (and no arrays): the identity flag in place of the two arrays
// when every vertex is its own welded position.
void KeepWeldMap(GEOMETRY_UNIT& unit, SharedArray<int32_t> weldOfVertex, SharedArray<int32_t> keys);

// Writes the shadow data from its count N on, as ReadShadowData reads it, from either form.
void WriteShadowData(io::Writer& writer, const GEOMETRY_UNIT& unit);

// Whether the unit's shadow data, in the form it holds, fits its arrays: the counts within the
// arrays, every triangle's corners below the welded count (for the identity, where the corners
// are the indices, IsGeometryUnitSound checks them).
bool IsShadowDataSound(const GEOMETRY_UNIT& unit);

}  // namespace vyr
