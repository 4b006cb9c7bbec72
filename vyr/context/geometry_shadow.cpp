/*
 * Gives one view of a unit's shadow data, whether the unit holds the arrays themselves, a weld
 * map, or just a mark that every vertex is its own welded position. In the last two forms corners
 * come from the index data, positions from the vertex bytes, and normals are computed on request.
 * Reading tests the stored data piece by piece against what a map would yield and falls back to
 * plain arrays at the first difference, so that writing can give the same positions, corners and
 * normals back. The unit's vertices and indices must therefore be loaded before its shadow data.
 */
#include "vyr/context/geometry_shadow.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "vyr/math/vector_functions.h"

namespace vyr {

namespace {

// Elements read or written at a time: what a stored block is moved through.
constexpr size_t kPiece = 4096;

D3DXVECTOR3 XYZ(const D3DXVECTOR4& p) {
    return {p.x, p.y, p.z};
}

// Stricter than ==: 0 and -0 differ, while a NaN matches itself. A derived value may replace a
// stored one only if it would be written back bit for bit.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

bool SameBits(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// The position of vertex v, the first three floats of its bytes; (0, 0, 0) outside them.
D3DXVECTOR3 VertexPosition(const GEOMETRY_UNIT& unit, uint64_t v) {
    D3DXVECTOR3 p(0.0f, 0.0f, 0.0f);
    // Multiplied in 64 bits, so a large index times the stride cannot wrap round and land inside
    // the array again.
    const uint64_t at = v * static_cast<uint64_t>(std::max(unit.Stride, 0));
    if (at + sizeof p <= unit.Vertices.size()) std::memcpy(&p, unit.Vertices.data() + at, sizeof p);
    return p;
}

// The index count limited to what the index bytes really hold; a unit without indices or index
// size gives 0 before the division.
size_t IndexCount(const GEOMETRY_UNIT& unit) {
    if (unit.IdxCount <= 0 || unit.IdxSize <= 0) return 0;
    return std::min(static_cast<size_t>(unit.IdxCount),
                    unit.Indices.size() / static_cast<size_t>(unit.IdxSize));
}

}  // namespace

// Picks the form and limits both counts to what the arrays behind it can supply, so that an
// accessor given a number below them stays inside the data. IsShadowDataSound relies on this to
// notice arrays that are too short.
ShadowData::ShadowData(const GEOMETRY_UNIT& unit)
    : m_Unit(unit),
      m_Derived(!unit.WeldOfVertex.empty() || unit.bWeldIdentity != 0),
      m_Identity(unit.bWeldIdentity != 0) {
    const auto triangles = static_cast<size_t>(std::max(unit.ShadowTriCount, 0));
    const auto positions = static_cast<size_t>(std::max(unit.ShadowVtxCount, 0));
    if (m_Derived) {
        // Trailing indices form no triangle: 7 indices allow 2.
        m_TriangleCount = std::min(triangles, IndexCount(unit) / 3);
        // For the identity, the vertices that the vertex bytes hold.
        const size_t held =
            m_Identity
                ? std::min(static_cast<size_t>(std::max(unit.VtxCount, 0)),
                           unit.Vertices.size() / static_cast<size_t>(std::max(unit.Stride, 12)))
                : unit.WeldKeys.size();
        m_PositionCount = std::min(positions, held);
    } else {
        m_TriangleCount = std::min(triangles, unit.Triangles.size());
        m_PositionCount = std::min(positions, unit.ShadowVertices.size());
    }
}

// The corner is not checked here; callers keep the triangle below TriangleCount(), which is
// derived from the index bytes.
uint32_t ShadowData::VertexOfCorner(size_t corner) const {
    return IndexAt(m_Unit.Indices.data(), m_Unit.IdxFormat, corner);
}

// Gives the welded positions of triangle t and returns whether the three exist. The corners are
// filled in even when the result is false, so callers must test it before using them as
// subscripts. With a weld map the way is corner, vertex, position: if corner 0 of the triangle is
// vertex 5 and WeldOfVertex[5] is 2, corners[0] becomes 2.
bool ShadowData::Corners(size_t t, int32_t (&corners)[3]) const {
    if (m_Identity) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = VertexOfCorner(3 * t + k);
            // Large 32-bit indices do not fit the signed result; they become -1, which the range
            // test below rejects.
            corners[k] = v <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                             ? static_cast<int32_t>(v)
                             : -1;
        }
    } else if (m_Derived) {
        const SharedArray<int32_t>& weld = m_Unit.WeldOfVertex;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = VertexOfCorner(3 * t + k);
            // The map itself can hold -1, for a vertex that no triangle uses.
            corners[k] = v < weld.size() ? weld[v] : -1;
        }
    } else {
        const CTriangle& triangle = m_Unit.Triangles[t];
        corners[0] = triangle.m_Vtx0;
        corners[1] = triangle.m_Vtx1;
        corners[2] = triangle.m_Vtx2;
    }
    const auto inRange = [this](int32_t j) {
        return j >= 0 && static_cast<size_t>(j) < m_PositionCount;
    };
    return inRange(corners[0]) && inRange(corners[1]) && inRange(corners[2]);
}

// A number out of range gives the origin. With a map, position j is read from the vertex bytes of
// its key, the vertex at which it was first met, so the vertex data must stay as it was when the
// map was made.
D3DXVECTOR3 ShadowData::Position(int32_t j) const {
    if (j < 0 || static_cast<size_t>(j) >= m_PositionCount) return {0.0f, 0.0f, 0.0f};
    if (!m_Derived) return XYZ(m_Unit.ShadowVertices[static_cast<size_t>(j)]);
    if (m_Identity) return VertexPosition(m_Unit, static_cast<uint64_t>(j));
    const int32_t key = m_Unit.WeldKeys[static_cast<size_t>(j)];
    return key < 0 ? D3DXVECTOR3(0.0f, 0.0f, 0.0f)
                   : VertexPosition(m_Unit, static_cast<uint64_t>(key));
}

// A derived triangle gets its normal from the same FaceNormal call that ReadShadowData compared
// the stored one with, so the bits agree. Unsound corners leave a zero normal.
CTriangle ShadowData::Triangle(size_t t) const {
    if (!m_Derived) return m_Unit.Triangles[t];
    CTriangle triangle;
    int32_t corners[3];
    const bool sound = Corners(t, corners);
    triangle.m_Vtx0 = corners[0];
    triangle.m_Vtx1 = corners[1];
    triangle.m_Vtx2 = corners[2];
    triangle.m_Normal =
        sound ? FaceNormal(Position(corners[0]), Position(corners[1]), Position(corners[2]))
              : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return triangle;
}

// Element i of the array as files hold it: first the positions with w = 1, then the same ones with
// w = 0. With 3 positions, i = 4 is position 1 with w = 0.
D3DXVECTOR4 ShadowData::StoredPosition(size_t i) const {
    if (!m_Derived) {
        return i < m_Unit.ShadowVertices.size() ? m_Unit.ShadowVertices[i]
                                                : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const bool extruded = i >= m_PositionCount;
    const D3DXVECTOR3 p = Position(static_cast<int32_t>(extruded ? i - m_PositionCount : i));
    return {p.x, p.y, p.z, extruded ? 0.0f : 1.0f};
}

// Takes over the two maps and drops the stored arrays, so that a unit does not carry both forms.
// ShadowVtxCount and ShadowTriCount are left to the caller.
void KeepWeldMap(GEOMETRY_UNIT& unit, SharedArray<int32_t> weldOfVertex,
                 SharedArray<int32_t> keys) {
    unit.ShadowVertices.Reset();
    unit.Triangles.Reset();
    // Every vertex its own key: then each vertex's weld is itself too, since a key's weld is
    // the position it is key of.
    bool identity = keys.size() == static_cast<size_t>(std::max(unit.VtxCount, 0));
    // With 3 vertices, the keys 0, 1, 2 make the identity and both maps can go; the keys 0, 2 fail
    // on the size alone and keep them.
    for (size_t j = 0; j < keys.size() && identity; ++j) {
        identity = keys[j] == static_cast<int32_t>(j);
    }
    if (identity) {
        unit.bWeldIdentity = 1;
        unit.WeldOfVertex.Reset();
        unit.WeldKeys.Reset();
        return;
    }
    unit.bWeldIdentity = 0;
    unit.WeldOfVertex = std::move(weldOfVertex);
    unit.WeldKeys = std::move(keys);
}

// The array sizes are tested first and the corners of each triangle last, as the corner test goes
// through ShadowData, which would quietly lower counts that are too large.
bool IsShadowDataSound(const GEOMETRY_UNIT& unit) {
    if (unit.ShadowVtxCount < 0 || unit.ShadowTriCount < 0) return false;
    const auto positions = static_cast<size_t>(unit.ShadowVtxCount);
    const auto triangles = static_cast<size_t>(unit.ShadowTriCount);
    if (unit.bWeldIdentity != 0) {
        // The corners are the indices, which IsGeometryUnitSound finds below VtxCount.
        return unit.ShadowVtxCount == unit.VtxCount && IndexCount(unit) / 3 >= triangles;
    }
    if (unit.WeldOfVertex.empty()) {
        // Twice the positions, because the half with w = 0 is stored as well.
        if (unit.ShadowVertices.size() < 2 * positions || unit.Triangles.size() < triangles) {
            return false;
        }
    } else {
        const auto vertices = static_cast<size_t>(std::max(unit.VtxCount, 0));
        if (unit.WeldKeys.size() != positions || unit.WeldOfVertex.size() < vertices ||
            IndexCount(unit) / 3 < triangles) {
            return false;
        }
        // Position() goes from a welded position straight to its key's vertex, so every key has to
        // name one.
        for (const int32_t key : unit.WeldKeys) {
            if (key < 0 || static_cast<size_t>(key) >= vertices) return false;
        }
    }
    const ShadowData shadow(unit);
    // ShadowData has cut the counts down to what the arrays hold; any difference means that the
    // unit claims more than it has.
    if (shadow.TriangleCount() != triangles || shadow.PositionCount() != positions) return false;
    int32_t corners[3];
    for (size_t t = 0; t < triangles; ++t) {
        if (!shadow.Corners(t, corners)) return false;
    }
    return true;
}

namespace {

// The stored arrays of a unit whose stored shadow data the weld's map cannot stand for, made
// from what was read: the parts that matched the map are made again from it.
struct RawShadow {
    // Empty until the fallback is needed, which the code below uses as the sign that it has not
    // been made yet.
    SharedArray<D3DXVECTOR4> positions;
    SharedArray<CTriangle> triangles;
};

}  // namespace

// Starts out assuming that a map can stand for the stored data and tests each piece as it arrives.
// At the first mismatch the parts already matched are rebuilt, the current piece is copied, and
// the rest is read directly into the arrays. This avoids holding the full stored arrays for units
// that do not need them. The unit is not touched until its counts are set near the end.
bool ReadShadowData(io::Reader& reader, GEOMETRY_UNIT& unit) {
    uint32_t welded = 0;
    // Half the int32 range, since 2N elements follow and their number should still fit.
    if (!reader.ReadCount(welded, 2 * sizeof(D3DXVECTOR4)) ||
        welded > static_cast<uint32_t>(std::numeric_limits<int32_t>::max() / 2)) {
        return reader.Fail();
    }
    const size_t n = welded;
    auto first = SharedArray<D3DXVECTOR4>::AllocateForOverwrite(n);
    if (n != 0 && !first) return reader.Fail();
    if (!reader.Read(first.data(), first.size_bytes())) return false;

    // Whether the data read so far is what the map gives; once not, the arrays are kept.
    bool derivable =
        std::all_of(first.begin(), first.end(), [](const D3DXVECTOR4& p) { return p.w == 1.0f; });
    RawShadow raw;
    // Makes the full array of 2N from the first half, together with the first extrudedMatched
    // elements of the second, which are known to equal the first half with w = 0. The caller fills
    // in the rest.
    const auto keepRawPositions = [&](size_t extrudedMatched) {
        raw.positions = SharedArray<D3DXVECTOR4>::AllocateForOverwrite(2 * n);
        if (n != 0 && !raw.positions) return false;
        std::copy(first.begin(), first.end(), raw.positions.begin());
        for (size_t j = 0; j < extrudedMatched; ++j) {
            const D3DXVECTOR4& p = first[j];
            raw.positions[n + j] = D3DXVECTOR4(p.x, p.y, p.z, 0.0f);
        }
        return true;
    };

    if (!derivable && !keepRawPositions(0)) return reader.Fail();

    // The extruded half: the same positions with w = 0.
    std::array<D3DXVECTOR4, kPiece> piece;
    for (size_t at = 0; at < n;) {
        const size_t count = std::min(kPiece, n - at);
        if (!derivable) {
            // After a mismatch there is nothing left to compare, so the data goes straight to its
            // final place.
            if (!reader.Read(raw.positions.data() + n + at, count * sizeof(D3DXVECTOR4)))
                return false;
            at += count;
            continue;
        }
        if (!reader.Read(piece.data(), count * sizeof(D3DXVECTOR4))) return false;
        for (size_t i = 0; i < count && derivable; ++i) {
            const D3DXVECTOR4& p = first[at + i];
            // Compared by bits, so even a w of -0 forces the stored form.
            derivable = SameBits(piece[i], D3DXVECTOR4(p.x, p.y, p.z, 0.0f));
        }
        if (!derivable) {
            // If the piece at 4096 differs, elements 0 to 4095 of this half are rebuilt and the
            // whole current piece is copied, including those of its elements that did match.
            if (!keepRawPositions(at)) return reader.Fail();
            std::copy_n(piece.begin(), count,
                        raw.positions.begin() + static_cast<ptrdiff_t>(n + at));
        }
        at += count;
    }

    uint32_t stored = 0;
    if (!reader.ReadCount(stored, sizeof(CTriangle)) ||
        stored > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return reader.Fail();
    }
    const size_t m = stored;
    const size_t vertices = static_cast<size_t>(std::max(unit.VtxCount, 0));
    // A map yields exactly one triangle per three indices, so any other number cannot be derived.
    derivable = derivable && m == IndexCount(unit) / 3;
    auto weld = SharedArray<int32_t>::AllocateForOverwrite(derivable ? vertices : 0);
    auto keys = SharedArray<int32_t>::AllocateForOverwrite(derivable ? n : 0);
    if (derivable && ((vertices != 0 && !weld) || (n != 0 && !keys))) return reader.Fail();
    // -1 stands for not met yet, in both directions.
    std::fill(weld.begin(), weld.end(), -1);
    std::fill(keys.begin(), keys.end(), -1);

    // The triangles before `upTo` as the map gives them, which matched what was stored.
    const auto keepRawTriangles = [&](size_t upTo) {
        // The two arrays are kept together: stored triangles index stored positions, so these must
        // exist as well.
        if (raw.positions.empty() && !keepRawPositions(n)) return false;
        raw.triangles = SharedArray<CTriangle>::AllocateForOverwrite(m);
        if (m != 0 && !raw.triangles) return false;
        // Rebuilding works because a weld entry, once set, is not changed again. Entries added by
        // the piece that failed fill vertices not met before, so they do not disturb earlier
        // triangles.
        for (size_t t = 0; t < upTo; ++t) {
            CTriangle& triangle = raw.triangles[t];
            triangle = CTriangle();
            int32_t* corners[3] = {&triangle.m_Vtx0, &triangle.m_Vtx1, &triangle.m_Vtx2};
            for (size_t k = 0; k < 3; ++k) {
                *corners[k] = weld[IndexAt(unit.Indices.data(), unit.IdxFormat, 3 * t + k)];
            }
            triangle.m_Normal = FaceNormal(XYZ(first[static_cast<size_t>(triangle.m_Vtx0)]),
                                           XYZ(first[static_cast<size_t>(triangle.m_Vtx1)]),
                                           XYZ(first[static_cast<size_t>(triangle.m_Vtx2)]));
        }
        return true;
    };

    // Each triangle checked against the map as it grows: a vertex keeps one welded position,
    // and a welded position is first met at the vertex whose position it holds.
    const auto cornersMatch = [&](const CTriangle& triangle, size_t t) {
        // The map has no place for a flag, so a triangle that carries one has to be stored.
        if (triangle.m_Flag != 0) return false;
        const int32_t corners[3] = {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2};
        for (size_t k = 0; k < 3; ++k) {
            const int32_t j = corners[k];
            const uint32_t v = IndexAt(unit.Indices.data(), unit.IdxFormat, 3 * t + k);
            // Checked before the three arrays are subscripted, as both the corner and the index
            // come from the file.
            if (j < 0 || static_cast<size_t>(j) >= n || v >= vertices) return false;
            // The first use of a vertex fixes its position. If vertex 5 is met with corner 2, a
            // later triangle that gives vertex 5 corner 3 is a mismatch.
            if (weld[v] < 0) {
                weld[v] = j;
                if (keys[static_cast<size_t>(j)] < 0) {
                    keys[static_cast<size_t>(j)] = static_cast<int32_t>(v);
                    // Just the key's vertex is compared, since derived positions are read from no
                    // other. Further vertices welded to j may differ in their bits, such as 0
                    // against -0.
                    if (!SameBits(XYZ(first[static_cast<size_t>(j)]), VertexPosition(unit, v)))
                        return false;
                }
            } else if (weld[v] != j) {
                return false;
            }
        }
        return true;
    };
    // The normals of a piece whose corners matched, in a loop of their own: no branch but the
    // loop's, so that the square roots and divisions of one triangle overlap the next's.
    const auto normalsMatch = [&first](const CTriangle* piece, size_t count) {
        // Collects differing bits of the normals instead of returning early; it stays 0 only if
        // every component matched. The corners are used as subscripts unchecked, so cornersMatch
        // must have accepted the whole piece.
        uint32_t differ = 0;
        for (size_t i = 0; i < count; ++i) {
            const CTriangle& triangle = piece[i];
            const D3DXVECTOR3 normal = FaceNormal(XYZ(first[static_cast<size_t>(triangle.m_Vtx0)]),
                                                  XYZ(first[static_cast<size_t>(triangle.m_Vtx1)]),
                                                  XYZ(first[static_cast<size_t>(triangle.m_Vtx2)]));
            differ |=
                (std::bit_cast<uint32_t>(normal.x) ^ std::bit_cast<uint32_t>(triangle.m_Normal.x)) |
                (std::bit_cast<uint32_t>(normal.y) ^ std::bit_cast<uint32_t>(triangle.m_Normal.y)) |
                (std::bit_cast<uint32_t>(normal.z) ^ std::bit_cast<uint32_t>(triangle.m_Normal.z));
        }
        return differ == 0;
    };

    std::vector<CTriangle> triangles(std::min(kPiece, m));
    for (size_t at = 0; at < m;) {
        const size_t count = std::min(kPiece, m - at);
        // While the map still holds, a piece goes to the scratch buffer; afterwards it is read in
        // place.
        CTriangle* into = derivable ? triangles.data() : raw.triangles.data() + at;
        // Reached when the positions or the triangle count had already ruled the map out, so no
        // triangle has been read and none needs rebuilding.
        if (!derivable && raw.triangles.empty()) {
            if (!keepRawTriangles(0)) return reader.Fail();
            into = raw.triangles.data() + at;
        }
        if (!reader.Read(into, count * sizeof(CTriangle))) return false;
        for (size_t i = 0; i < count; ++i) {
            // Reserved bytes take no part in the comparison and are not kept from the file in
            // either form.
            std::memset(into[i].m_Reserved, 0, sizeof into[i].m_Reserved);
        }
        if (derivable) {
            size_t i = 0;
            while (i < count && cornersMatch(into[i], at + i)) ++i;
            // The order matters: normals are computed only when every corner in the piece has been
            // found in range.
            if (i < count || !normalsMatch(into, count)) {
                // The map stands for the triangles before this piece; this one is kept as read.
                derivable = false;
                if (!keepRawTriangles(at)) return reader.Fail();
                std::copy_n(into, count, raw.triangles.begin() + static_cast<ptrdiff_t>(at));
            }
        }
        at += count;
    }
    if (!derivable && raw.triangles.empty() && !keepRawTriangles(0)) return reader.Fail();
    // A welded position that no triangle reaches has no vertex to be taken from.
    if (derivable && std::any_of(keys.begin(), keys.end(), [](int32_t key) { return key < 0; })) {
        // With 4 stored positions and triangles that use only 0 to 2, keys[3] is still -1. The
        // triangles themselves all matched, so the m of them are rebuilt from the map.
        derivable = false;
        if (!keepRawTriangles(m)) return reader.Fail();
    }

    unit.ShadowVtxCount = static_cast<int32_t>(n);
    unit.ShadowTriCount = static_cast<int32_t>(m);
    // Without vertices there is nothing to derive from, and nothing stored either.
    if (derivable && !weld.empty()) {
        KeepWeldMap(unit, std::move(weld), std::move(keys));
    } else {
        // ShadowData chooses the form by this mark and by WeldOfVertex, so both must be cleared
        // for the stored arrays to be used.
        unit.bWeldIdentity = 0;
        if (raw.positions.empty() && !keepRawPositions(n)) return reader.Fail();
        unit.WeldOfVertex.Reset();
        unit.WeldKeys.Reset();
        unit.ShadowVertices = std::move(raw.positions);
        unit.Triangles = std::move(raw.triangles);
    }
    return true;
}

// Writes the layout that ReadShadowData expects, whichever form the unit has. The unit must have
// passed IsShadowDataSound, as Save makes sure, because the stored form is written by its counts
// without a look at the array sizes.
void WriteShadowData(io::Writer& writer, const GEOMETRY_UNIT& unit) {
    const auto n = static_cast<size_t>(std::max(unit.ShadowVtxCount, 0));
    const auto m = static_cast<size_t>(std::max(unit.ShadowTriCount, 0));
    writer.Write(static_cast<uint32_t>(n));
    if (!ShadowData(unit).Derived()) {
        writer.Write(unit.ShadowVertices.data(), 2 * n * sizeof(D3DXVECTOR4));
        writer.Write(static_cast<uint32_t>(m));
        writer.Write(unit.Triangles.data(), m * sizeof(CTriangle));
        return;
    }
    const ShadowData shadow(unit);
    std::array<D3DXVECTOR4, kPiece> positions;
    // Runs over both halves in one go, StoredPosition switching to w = 0 at n. For n = 5000 the
    // 10000 elements leave in pieces of 4096, 4096 and 1808.
    for (size_t at = 0; at < 2 * n && writer.Ok(); at += kPiece) {
        const size_t count = std::min(kPiece, 2 * n - at);
        for (size_t i = 0; i < count; ++i) positions[i] = shadow.StoredPosition(at + i);
        writer.Write(positions.data(), count * sizeof(D3DXVECTOR4));
    }
    writer.Write(static_cast<uint32_t>(m));
    std::vector<CTriangle> triangles(std::min(kPiece, m));
    for (size_t at = 0; at < m && writer.Ok(); at += kPiece) {
        const size_t count = std::min(kPiece, m - at);
        // Each normal is computed again here, so saving a derived unit costs one FaceNormal per
        // triangle.
        for (size_t i = 0; i < count; ++i) triangles[i] = shadow.Triangle(at + i);
        writer.Write(triangles.data(), count * sizeof(CTriangle));
    }
}

}  // namespace vyr
