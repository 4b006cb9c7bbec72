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

    // The read of picking and selection over a million triangles, inline: the welded corners
    // of triangle t (t < TriangleCount()), false when one lies outside the positions, and the
    // positions. A copy of the reader holds the few pointers it reads through, so that a loop
    // keeps them in registers; for the identity it reads the indices and the vertices straight,
    // as the GL reads them.
    class Reader {
    public:
        bool Corners(size_t t, uint32_t (&corners)[3]) const {
            if (!m_Identity) return MappedCorners(*m_Shadow, t, corners);
            if (m_Index16) {
                uint16_t narrow[3];
                std::memcpy(narrow, m_Indices + 6 * t, sizeof narrow);
                corners[0] = narrow[0];
                corners[1] = narrow[1];
                corners[2] = narrow[2];
            } else {
                std::memcpy(corners, m_Indices + 12 * t, sizeof corners);
            }
            return corners[0] < m_Positions && corners[1] < m_Positions && corners[2] < m_Positions;
        }
        D3DXVECTOR3 Position(uint32_t j) const {
            if (!m_Identity) return m_Shadow->Position(static_cast<int32_t>(j));
            // m_Positions vertices lie within the vertex bytes.
            D3DXVECTOR3 p;
            std::memcpy(&p, m_Vertices + j * m_Stride, sizeof p);
            return p;
        }

    private:
        friend class ShadowData;
        static bool MappedCorners(const ShadowData& shadow, size_t t, uint32_t (&corners)[3]);

        const ShadowData* m_Shadow = nullptr;
        const uint8_t* m_Indices = nullptr;
        const uint8_t* m_Vertices = nullptr;
        size_t m_Stride = 0;
        size_t m_Positions = 0;
        bool m_Identity = false;
        bool m_Index16 = false;
    };
    Reader MakeReader() const {
        Reader reader;
        reader.m_Shadow = this;
        reader.m_Indices = m_Unit.Indices.data();
        reader.m_Vertices = m_Unit.Vertices.data();
        reader.m_Stride = static_cast<size_t>(std::max(m_Unit.Stride, 0));
        reader.m_Positions = m_PositionCount;
        reader.m_Identity = m_Identity;
        reader.m_Index16 = m_Unit.IdxFormat == _D3DFORMAT::Index16;
        return reader;
    }

private:
    uint32_t VertexOfCorner(size_t corner) const;

    const GEOMETRY_UNIT& m_Unit;
    bool m_Derived = false;
    bool m_Identity = false;

    size_t m_TriangleCount = 0;
    size_t m_PositionCount = 0;
};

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
