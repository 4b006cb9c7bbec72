#include "vyr/context/geometry_preparation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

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
    if (unit.bShadowReady == 0) return true;
    if (unit.ShadowVtxCount < 0 || unit.ShadowTriCount < 0 ||
        unit.ShadowVertices.size() < 2 * static_cast<uint64_t>(unit.ShadowVtxCount) ||
        unit.Triangles.size() < static_cast<uint64_t>(unit.ShadowTriCount)) {
        return false;
    }
    const auto welded = static_cast<uint32_t>(unit.ShadowVtxCount);
    for (int32_t t = 0; t < unit.ShadowTriCount; ++t) {
        const CTriangle& triangle = unit.Triangles[static_cast<size_t>(t)];
        if (static_cast<uint32_t>(triangle.m_Vtx0) >= welded ||
            static_cast<uint32_t>(triangle.m_Vtx1) >= welded ||
            static_cast<uint32_t>(triangle.m_Vtx2) >= welded) {
            return false;
        }
    }
    return true;
}

namespace {

// The weld over positions given by vertex index. The triangles hold unwelded indices below
// vertexCount (checked by the caller).
template <class PositionAt>
HVYRRET Weld(GEOMETRY_UNIT& unit, size_t vertexCount, size_t triangleCount, PositionAt positionAt) {
    CTriangle* triangles = unit.Triangles.data();
    try {
        // Going through the corners in order, a vertex's group is found once; a group's key
        // vertex is the vertex at which its position was first met.
        std::vector<int32_t> groupOfVertex(vertexCount, -1);
        const size_t most = std::min(vertexCount, 3 * triangleCount);
        PositionGroups groups(most);
        std::vector<int32_t> keyVertex;
        keyVertex.reserve(most);
        // A corner's index, corners counted through the triangles in order.
        const auto cornerAt = [triangles](size_t c) {
            const CTriangle& triangle = triangles[c / 3];
            const int32_t vertices[3] = {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2};
            return static_cast<size_t>(vertices[c % 3]);
        };
        const size_t corners = 3 * triangleCount;
        for (size_t c = 0; c < corners; ++c) {
            const size_t v = cornerAt(c);
            int32_t& group = groupOfVertex[v];
            if (group >= 0) continue;
            group = groups.Find(positionAt(v));
            if (static_cast<size_t>(group) == keyVertex.size()) {
                keyVertex.push_back(static_cast<int32_t>(v));
            }
        }

        // Welded positions take the order of their key vertices.
        const size_t weldedCount = groups.Count();
        auto welded = SharedArray<D3DXVECTOR4>::AllocateForOverwrite(2 * weldedCount);
        auto copy = SharedArray<D3DXVECTOR4>::AllocateForOverwrite(2 * weldedCount);
        if (weldedCount != 0 && (!welded || !copy)) return HVYRRET::OutOfMemory;
        std::vector<int32_t> weldedOfGroup(weldedCount, -1);
        int32_t next = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            const int32_t group = groupOfVertex[v];
            if (group < 0 || keyVertex[static_cast<size_t>(group)] != static_cast<int32_t>(v)) {
                continue;
            }
            const D3DXVECTOR4 p = positionAt(v);
            welded[static_cast<size_t>(next)] = p;
            welded[weldedCount + static_cast<size_t>(next)] = D3DXVECTOR4(p.x, p.y, p.z, 0.0f);
            weldedOfGroup[static_cast<size_t>(group)] = next++;
        }
        for (size_t t = 0; t < triangleCount; ++t) {
            for (int32_t* v : {&triangles[t].m_Vtx0, &triangles[t].m_Vtx1, &triangles[t].m_Vtx2}) {
                *v = weldedOfGroup[static_cast<size_t>(groupOfVertex[static_cast<size_t>(*v)])];
            }
        }
        std::memcpy(copy.data(), welded.data(), welded.size_bytes());
        unit.ShadowVertices = std::move(welded);
        unit.ShadowVerticesCopy = std::move(copy);
        unit.ShadowVtxCount = static_cast<int32_t>(weldedCount);
        unit.ShadowTriCount = static_cast<int32_t>(triangleCount);
    } catch (const std::bad_alloc&) {
        return HVYRRET::OutOfMemory;
    }
    BuildNormals(unit);
    unit.bShadowReady = 1;
    return HVYRRET::Ok;
}

// CalculatePlane for triangles whose normals BuildNormals has just set: the plane through a
// triangle's points has that normal, so only its distance is computed.
void CalculatePlaneFromNormals(GEOMETRY_UNIT& unit) {
    unit.bPlanar = 1;
    bool havePlane = false;
    const size_t count = static_cast<size_t>(unit.ShadowTriCount);
    for (size_t t = 0; t < count; ++t) {
        const CTriangle& triangle = unit.Triangles[t];
        const D3DXVECTOR3& normal = triangle.m_Normal;
        if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) continue;
        const D3DXVECTOR3 p0 = XYZ(unit.ShadowVertices[static_cast<size_t>(triangle.m_Vtx0)]);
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
    unit.bShadowReady = 0;
    const auto vertexCount = static_cast<size_t>(unit.VtxCount);
    const auto triangleCount = static_cast<size_t>(unit.IdxCount / 3);
    auto triangles = SharedArray<CTriangle>::AllocateForOverwrite(triangleCount);
    if (triangleCount != 0 && !triangles) return HVYRRET::OutOfMemory;
    const uint8_t* indices = unit.Indices.data();
    for (size_t t = 0; t < triangleCount; ++t) {
        CTriangle& triangle = triangles[t];
        triangle = CTriangle();
        triangle.m_Vtx0 = static_cast<int32_t>(IndexAt(indices, unit.IdxFormat, 3 * t));
        triangle.m_Vtx1 = static_cast<int32_t>(IndexAt(indices, unit.IdxFormat, 3 * t + 1));
        triangle.m_Vtx2 = static_cast<int32_t>(IndexAt(indices, unit.IdxFormat, 3 * t + 2));
        for (const int32_t v : {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2}) {
            if (v < 0 || static_cast<size_t>(v) >= vertexCount) return HVYRRET::Failed;
        }
    }
    unit.Triangles = std::move(triangles);
    unit.ShadowTriCount = static_cast<int32_t>(triangleCount);
    // The positions are the first three floats of each vertex, read where they lie.
    const uint8_t* vertices = unit.Vertices.data();
    const auto stride = static_cast<size_t>(unit.Stride);
    const HVYRRET welded = Weld(unit, vertexCount, triangleCount, [=](size_t v) {
        float xyz[3];
        std::memcpy(xyz, vertices + v * stride, sizeof xyz);
        return D3DXVECTOR4(xyz[0], xyz[1], xyz[2], 1.0f);
    });
    if (welded == HVYRRET::Ok) {
        CalculatePlaneFromNormals(unit);
    } else {
        unit.ShadowTriCount = 0;
        unit.Triangles.Reset();
    }
    return welded;
}

HVYRRET ProcessGeomForShadowVolume(GEOMETRY_UNIT& unit) {
    unit.bShadowReady = 0;
    const size_t vertexCount = std::min<size_t>(static_cast<size_t>(std::max(unit.VtxCount, 0)),
                                                unit.ShadowVertices.size());
    const size_t triangleCount = std::min<size_t>(
        static_cast<size_t>(std::max(unit.IdxCount / 3, 0)), unit.Triangles.size());
    const CTriangle* triangles = unit.Triangles.data();
    for (size_t t = 0; t < triangleCount; ++t) {
        for (const int32_t v : {triangles[t].m_Vtx0, triangles[t].m_Vtx1, triangles[t].m_Vtx2}) {
            if (v < 0 || static_cast<size_t>(v) >= vertexCount) return HVYRRET::Failed;
        }
    }
    const SharedArray<D3DXVECTOR4> positions = unit.ShadowVertices;
    return Weld(unit, vertexCount, triangleCount, [&positions](size_t v) { return positions[v]; });
}

void BuildNormals(GEOMETRY_UNIT& unit) {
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
        const D3DXVECTOR3 p0 = XYZ(unit.ShadowVertices[i0]);
        const D3DXVECTOR3 edge1 = XYZ(unit.ShadowVertices[i1]) - p0;
        const D3DXVECTOR3 edge2 = XYZ(unit.ShadowVertices[i2]) - p0;
        D3DXVECTOR3 normal;
        D3DXVec3Cross(&normal, &edge1, &edge2);
        D3DXVec3Normalize(&triangle.m_Normal, &normal);
    }
}

void CalculatePlane(GEOMETRY_UNIT& unit) {
    unit.bPlanar = 1;
    const size_t positions = unit.ShadowVertices.size();
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(unit.ShadowTriCount, 0)),
                                          unit.Triangles.size());
    bool havePlane = false;
    for (size_t t = 0; t < count; ++t) {
        const CTriangle& triangle = unit.Triangles[t];
        const auto i0 = static_cast<size_t>(triangle.m_Vtx0);
        const auto i1 = static_cast<size_t>(triangle.m_Vtx1);
        const auto i2 = static_cast<size_t>(triangle.m_Vtx2);
        if (i0 >= positions || i1 >= positions || i2 >= positions) continue;
        const D3DXVECTOR3 p0 = XYZ(unit.ShadowVertices[i0]);
        const D3DXVECTOR3 p1 = XYZ(unit.ShadowVertices[i1]);
        const D3DXVECTOR3 p2 = XYZ(unit.ShadowVertices[i2]);
        D3DXPLANE plane;
        D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
        D3DXPlaneNormalize(&plane, &plane);
        if (plane.a == 0.0f && plane.b == 0.0f && plane.c == 0.0f) continue;
        if (!JoinPlane(unit, havePlane, plane)) return;
    }
}

bool SearchEdges(GEOMETRY_UNIT& unit) {
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(unit.ShadowTriCount, 0)),
                                          unit.Triangles.size());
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
            const CTriangle& triangle = unit.Triangles[t];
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
