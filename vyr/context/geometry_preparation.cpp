#include "vyr/context/geometry_preparation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "vyr/context/geometry_shadow.h"
#include "vyr/math/float_math.h"

namespace vyr {

namespace {

constexpr float kPlaneTolerance = 0.01f;

// Two normalised planes are one unless one of their four numbers differs by the tolerance or
// more (a NaN difference does not part them).
bool SamePlane(const D3DXPLANE& a, const D3DXPLANE& b) {
    return !(std::fabs(a.a - b.a) >= kPlaneTolerance || std::fabs(a.b - b.b) >= kPlaneTolerance ||
             std::fabs(a.c - b.c) >= kPlaneTolerance || std::fabs(a.d - b.d) >= kPlaneTolerance);
}

// Gathers the planes of a unit's triangles one by one: the first becomes the unit's plane, and
// one that differs from it leaves the unit not planar. False once that happened: no later plane
// can change the answer.
bool JoinPlane(GEOMETRY_UNIT& unit, bool& havePlane, const D3DXPLANE& plane) {
    if (!havePlane) {
        unit.Plane = plane;
        havePlane = true;
        return true;
    }
    if (SamePlane(unit.Plane, plane)) return true;
    unit.bPlanar = 0;
    return false;
}

uint64_t Bytes(int64_t count, int64_t size) {
    return count > 0 && size > 0 ? static_cast<uint64_t>(count) * static_cast<uint64_t>(size) : 0;
}

D3DXVECTOR3 XYZ(const D3DXVECTOR4& p) {
    return {p.x, p.y, p.z};
}

// The weld's key of a position: its bits, with -0 taken as 0 so that equal floats meet.
struct PositionKey {
    uint32_t bits[4];

    explicit PositionKey(const D3DXVECTOR4& p) {
        const float values[4] = {p.x, p.y, p.z, p.w};
        for (int i = 0; i < 4; ++i) {
            bits[i] = values[i] == 0.0f ? 0u : std::bit_cast<uint32_t>(values[i]);
        }
    }
    bool operator==(const PositionKey& other) const {
        return std::memcmp(bits, other.bits, sizeof bits) == 0;
    }
    // Every bit of the position reaches the low bits that pick a slot: float bits of round
    // numbers end in zeros.
    uint64_t Hash() const {
        uint64_t h = (uint64_t{bits[0]} << 32 | bits[1]) * 0x9E3779B97F4A7C15ull;
        h ^= std::rotl((uint64_t{bits[2]} << 32 | bits[3]) * 0xC2B2AE3D27D4EB4Full, 31);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }
};

// The distinct positions met so far, each a group numbered in the order it was first met.
// Open addressing over a power-of-two table that doubles at half load: sized by the groups
// there are, not by the most there could be, it stays small enough for the caches.
class PositionGroups {
public:
    explicit PositionGroups(size_t expected) {
        m_Keys.reserve(expected);
        Rehash(std::bit_ceil(std::max<size_t>(expected / 4, 1024)));
    }

    // The group of the position, new when none is equal to it.
    int32_t Find(const D3DXVECTOR4& position) {
        const PositionKey key(position);
        for (size_t slot = key.Hash() & m_Mask;; slot = (slot + 1) & m_Mask) {
            const int32_t group = m_Slots[slot];
            if (group < 0) {
                const auto added = static_cast<int32_t>(m_Keys.size());
                m_Slots[slot] = added;
                m_Keys.push_back(key);
                if (2 * m_Keys.size() > m_Slots.size()) Rehash(2 * m_Slots.size());
                return added;
            }
            if (m_Keys[static_cast<size_t>(group)] == key) return group;
        }
    }
    size_t Count() const { return m_Keys.size(); }

private:
    void Rehash(size_t size) {
        m_Slots.assign(size, -1);
        m_Mask = size - 1;
        for (size_t group = 0; group < m_Keys.size(); ++group) {
            size_t slot = m_Keys[group].Hash() & m_Mask;
            while (m_Slots[slot] >= 0) slot = (slot + 1) & m_Mask;
            m_Slots[slot] = static_cast<int32_t>(group);
        }
    }

    std::vector<int32_t> m_Slots;
    std::vector<PositionKey> m_Keys;
    size_t m_Mask = 0;
};

}  // namespace

bool IsGeometryUnitSound(const GEOMETRY_UNIT& unit) {
    if (unit.VtxCount < 0 || unit.IdxCount < 0 || unit.Stride < static_cast<int32_t>(12)) {
        return false;
    }
    if (unit.IdxFormat != _D3DFORMAT::Index16 && unit.IdxFormat != _D3DFORMAT::Index32) {
        return false;
    }
    if (unit.IdxSize != IndexSize(unit.IdxFormat)) return false;
    if (unit.Vertices.size() < Bytes(unit.VtxCount, unit.Stride) ||
        unit.Indices.size() < Bytes(unit.IdxCount, unit.IdxSize)) {
        return false;
    }
    const auto vertexCount = static_cast<uint32_t>(unit.VtxCount);
    for (int32_t i = 0; i < unit.IdxCount; ++i) {
        if (IndexAt(unit.Indices.data(), unit.IdxFormat, static_cast<size_t>(i)) >= vertexCount) {
            return false;
        }
    }
    return unit.bShadowReady == 0 || IsShadowDataSound(unit);
}

namespace {

// What the weld finds: each vertex's welded position (-1 for a vertex no triangle uses) and, for
// each welded position, the vertex it was first met at, in ascending order.
struct WeldMap {
    SharedArray<int32_t> weldOfVertex;
    SharedArray<int32_t> keys;
};

// The weld over corners given by index, each below vertexCount (checked by the caller), and
// positions given by vertex index.
template <class CornerAt, class PositionAt>
HVYRRET Weld(size_t vertexCount, size_t corners, CornerAt cornerAt, PositionAt positionAt,
             WeldMap& out) {
    try {
        // Going through the corners in order, a vertex's group is found once; a group's key
        // vertex is the vertex at which its position was first met. The vertices' groups
        // become their welded positions in place.
        auto weldOf = SharedArray<int32_t>::AllocateForOverwrite(vertexCount);
        if (vertexCount != 0 && !weldOf) return HVYRRET::OutOfMemory;
        std::fill(weldOf.begin(), weldOf.end(), -1);
        const size_t most = std::min(vertexCount, corners);
        std::vector<int32_t> keyVertex;
        {
            PositionGroups groups(most);
            keyVertex.reserve(most);
            for (size_t c = 0; c < corners; ++c) {
                const size_t v = cornerAt(c);
                int32_t& group = weldOf[v];
                if (group >= 0) continue;
                group = groups.Find(positionAt(v));
                if (static_cast<size_t>(group) == keyVertex.size()) {
                    keyVertex.push_back(static_cast<int32_t>(v));
                }
            }
        }

        // Welded positions take the order of their key vertices.
        const size_t weldedCount = keyVertex.size();
        auto keys = SharedArray<int32_t>::AllocateForOverwrite(weldedCount);
        if (weldedCount != 0 && !keys) return HVYRRET::OutOfMemory;
        std::vector<int32_t> weldedOfGroup(weldedCount, -1);
        int32_t next = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            const int32_t group = weldOf[v];
            if (group < 0 || keyVertex[static_cast<size_t>(group)] != static_cast<int32_t>(v)) {
                continue;
            }
            keys[static_cast<size_t>(next)] = static_cast<int32_t>(v);
            weldedOfGroup[static_cast<size_t>(group)] = next++;
        }
        for (int32_t& weld : weldOf) {
            if (weld >= 0) weld = weldedOfGroup[static_cast<size_t>(weld)];
        }
        out.weldOfVertex = std::move(weldOf);
        out.keys = std::move(keys);
    } catch (const std::bad_alloc&) {
        return HVYRRET::OutOfMemory;
    }
    return HVYRRET::Ok;
}

// Clears every form of shadow data the unit holds.
void ResetShadowData(GEOMETRY_UNIT& unit) {
    unit.bShadowReady = 0;
    unit.ShadowVtxCount = 0;
    unit.ShadowTriCount = 0;
    unit.ShadowVertices.Reset();
    unit.Triangles.Reset();
    unit.WeldOfVertex.Reset();
    unit.WeldKeys.Reset();
    unit.bWeldIdentity = 0;
}

// CalculatePlane for triangles whose normals are those of FaceNormal: the plane through a
// triangle's points has that normal, so only its distance is computed.
void CalculatePlaneFromNormals(GEOMETRY_UNIT& unit) {
    unit.bPlanar = 1;
    bool havePlane = false;
    const ShadowData shadow(unit);
    for (size_t t = 0; t < shadow.TriangleCount(); ++t) {
        const CTriangle triangle = shadow.Triangle(t);
        const D3DXVECTOR3& normal = triangle.m_Normal;
        if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) continue;
        const D3DXVECTOR3 p0 = shadow.Position(triangle.m_Vtx0);
        D3DXPLANE plane;
        D3DXPlaneFromPointNormal(&plane, &p0, &normal);
        // Normalising a plane whose normal is of length exactly 1 changes nothing.
        if (normal.x * normal.x + normal.y * normal.y + normal.z * normal.z != 1.0f) {
            D3DXPlaneNormalize(&plane, &plane);
        }
        if (!JoinPlane(unit, havePlane, plane)) return;
    }
}

}  // namespace

HVYRRET PrepareShadowData(GEOMETRY_UNIT& unit) {
    ResetShadowData(unit);
    const auto vertexCount = static_cast<size_t>(std::max(unit.VtxCount, 0));
    const auto triangleCount = static_cast<size_t>(std::max(unit.IdxCount / 3, 0));
    const uint8_t* indices = unit.Indices.data();
    const _D3DFORMAT format = unit.IdxFormat;
    if (unit.Indices.size() < Bytes(3 * static_cast<int64_t>(triangleCount), unit.IdxSize)) {
        return HVYRRET::Failed;
    }
    for (size_t c = 0; c < 3 * triangleCount; ++c) {
        if (IndexAt(indices, format, c) >= vertexCount) return HVYRRET::Failed;
    }
    // The positions are the first three floats of each vertex, read where they lie.
    const uint8_t* vertices = unit.Vertices.data();
    const auto stride = static_cast<size_t>(unit.Stride);
    WeldMap map;
    const HVYRRET welded = Weld(
        vertexCount, 3 * triangleCount, [=](size_t c) { return IndexAt(indices, format, c); },
        [=](size_t v) {
            float xyz[3];
            std::memcpy(xyz, vertices + v * stride, sizeof xyz);
            return D3DXVECTOR4(xyz[0], xyz[1], xyz[2], 1.0f);
        },
        map);
    if (welded != HVYRRET::Ok) return welded;
    if (vertexCount == 0) {
        // Nothing to derive from: the empty arrays say as much.
        unit.ShadowVtxCount = 0;
        unit.ShadowTriCount = 0;
    } else {
        unit.ShadowVtxCount = static_cast<int32_t>(map.keys.size());
        unit.ShadowTriCount = static_cast<int32_t>(triangleCount);
        KeepWeldMap(unit, std::move(map.weldOfVertex), std::move(map.keys));
    }
    unit.bShadowReady = 1;
    CalculatePlaneFromNormals(unit);
    return HVYRRET::Ok;
}

HVYRRET ProcessGeomForShadowVolume(GEOMETRY_UNIT& unit) {
    unit.bShadowReady = 0;
    const size_t vertexCount = std::min<size_t>(static_cast<size_t>(std::max(unit.VtxCount, 0)),
                                                unit.ShadowVertices.size());
    const size_t triangleCount = std::min<size_t>(
        static_cast<size_t>(std::max(unit.IdxCount / 3, 0)), unit.Triangles.size());
    CTriangle* triangles = unit.Triangles.data();
    for (size_t t = 0; t < triangleCount; ++t) {
        for (const int32_t v : {triangles[t].m_Vtx0, triangles[t].m_Vtx1, triangles[t].m_Vtx2}) {
            if (v < 0 || static_cast<size_t>(v) >= vertexCount) return HVYRRET::Failed;
        }
    }
    const SharedArray<D3DXVECTOR4> positions = unit.ShadowVertices;
    const auto cornerAt = [triangles](size_t c) {
        const CTriangle& triangle = triangles[c / 3];
        const int32_t vertices[3] = {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2};
        return static_cast<size_t>(vertices[c % 3]);
    };
    WeldMap map;
    const HVYRRET welded = Weld(
        vertexCount, 3 * triangleCount, cornerAt, [&positions](size_t v) { return positions[v]; },
        map);
    if (welded != HVYRRET::Ok) return welded;
    // The arrays themselves: the caller gave them and takes them back welded.
    const size_t weldedCount = map.keys.size();
    auto weldedPositions = SharedArray<D3DXVECTOR4>::AllocateForOverwrite(2 * weldedCount);
    if (weldedCount != 0 && !weldedPositions) return HVYRRET::OutOfMemory;
    for (size_t j = 0; j < weldedCount; ++j) {
        const D3DXVECTOR4& p = positions[static_cast<size_t>(map.keys[j])];
        weldedPositions[j] = p;
        weldedPositions[weldedCount + j] = D3DXVECTOR4(p.x, p.y, p.z, 0.0f);
    }
    for (size_t t = 0; t < triangleCount; ++t) {
        for (int32_t* v : {&triangles[t].m_Vtx0, &triangles[t].m_Vtx1, &triangles[t].m_Vtx2}) {
            *v = map.weldOfVertex[static_cast<size_t>(*v)];
        }
    }
    unit.WeldOfVertex.Reset();
    unit.WeldKeys.Reset();
    unit.bWeldIdentity = 0;
    unit.ShadowVertices = std::move(weldedPositions);
    unit.ShadowVtxCount = static_cast<int32_t>(weldedCount);
    unit.ShadowTriCount = static_cast<int32_t>(triangleCount);
    BuildNormals(unit);
    unit.bShadowReady = 1;
    return HVYRRET::Ok;
}

void BuildNormals(GEOMETRY_UNIT& unit) {
    // The weld's map derives its normals.
    if (ShadowData(unit).Derived()) return;
    const size_t positions = unit.ShadowVertices.size();
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(unit.ShadowTriCount, 0)),
                                          unit.Triangles.size());
    for (size_t t = 0; t < count; ++t) {
        CTriangle& triangle = unit.Triangles[t];
        const auto i0 = static_cast<size_t>(triangle.m_Vtx0);
        const auto i1 = static_cast<size_t>(triangle.m_Vtx1);
        const auto i2 = static_cast<size_t>(triangle.m_Vtx2);
        if (i0 >= positions || i1 >= positions || i2 >= positions) {
            triangle.m_Normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
            continue;
        }
        triangle.m_Normal = FaceNormal(XYZ(unit.ShadowVertices[i0]), XYZ(unit.ShadowVertices[i1]),
                                       XYZ(unit.ShadowVertices[i2]));
    }
}

void CalculatePlane(GEOMETRY_UNIT& unit) {
    unit.bPlanar = 1;
    const ShadowData shadow(unit);
    bool havePlane = false;
    int32_t corners[3];
    for (size_t t = 0; t < shadow.TriangleCount(); ++t) {
        if (!shadow.Corners(t, corners)) continue;
        const D3DXVECTOR3 p0 = shadow.Position(corners[0]);
        const D3DXVECTOR3 p1 = shadow.Position(corners[1]);
        const D3DXVECTOR3 p2 = shadow.Position(corners[2]);
        D3DXPLANE plane;
        D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
        D3DXPlaneNormalize(&plane, &plane);
        if (plane.a == 0.0f && plane.b == 0.0f && plane.c == 0.0f) continue;
        if (!JoinPlane(unit, havePlane, plane)) return;
    }
}

bool SearchEdges(GEOMETRY_UNIT& unit) {
    const ShadowData shadow(unit);
    const size_t count = shadow.TriangleCount();
    try {
        std::vector<CEdge> edges;
        edges.reserve(3 * count);
        // The first edge of each direction, by the key first << 32 | second.
        std::unordered_map<uint64_t, size_t> firstOf;
        firstOf.reserve(3 * count);
        const auto key = [](int32_t first, int32_t second) {
            return uint64_t{static_cast<uint32_t>(first)} << 32 | static_cast<uint32_t>(second);
        };
        for (size_t t = 0; t < count; ++t) {
            const CTriangle triangle = shadow.Triangle(t);
            const int32_t corners[3] = {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2};
            for (int k = 0; k < 3; ++k) {
                const int32_t a = corners[k];
                const int32_t b = corners[(k + 1) % 3];
                const auto reverse = firstOf.find(key(b, a));
                if (reverse != firstOf.end()) {
                    edges[reverse->second].m_Face1 = static_cast<int32_t>(t);
                    continue;
                }
                firstOf.try_emplace(key(a, b), edges.size());
                edges.push_back({a, b, static_cast<int32_t>(t), -1});
            }
        }
        auto table = SharedArray<CEdge>::Allocate(edges.size());
        if (!edges.empty() && !table) return false;
        std::copy(edges.begin(), edges.end(), table.begin());
        unit.Edges = std::move(table);
        unit.EdgeCount = static_cast<int32_t>(edges.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vyr
