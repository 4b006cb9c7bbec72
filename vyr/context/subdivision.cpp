/*
 * Refines a geometry unit by splitting each triangle into four per level on the CPU and uploading
 * the result. A pass reads the base set or the set of the level before, checks the limits,
 * collects vertices and indices in local vectors, copies them into shared blocks and fills new GL
 * buffers. Only then does it swap everything into the unit, which is why its failures can simply
 * return. Passes only go up, so a lower level is reached by dropping the set and climbing again
 * from the base.
 */
#include "vyr/context/subdivision.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <span>

#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// A vertex layout of words: floats, except the packed colour (alpha in the top byte).
struct MidpointLayout {
    uint32_t fvf;
    // Bytes per vertex: a multiple of 4 and at most 52 in the table, so that a vertex fits the
    // 64-byte buffer of AddMiddleVertex. A larger layout needs a larger buffer there.
    int32_t size;
    int32_t colorOffset;  // -1: none
};

// A format missing here cannot be subdivided. In an entry such as {338, 36, 24} the words at 0 to
// 20 are floats, the one at 24 is the colour and the two after it are floats again.
constexpr MidpointLayout kMidpointLayouts[] = {
    {2, 12, -1},     {18, 24, -1},     {66, 16, 12},     {68, 20, 16},  {82, 28, 24},
    {258, 20, -1},   {260, 24, -1},    {274, 32, -1},    {338, 36, 24}, {530, 40, -1},
    {16386, 16, -1}, {262674, 44, -1}, {262930, 52, -1},
};

const MidpointLayout* FindLayout(uint32_t fvf) {
    for (const MidpointLayout& layout : kMidpointLayouts) {
        if (layout.fvf == fvf) return &layout;
    }
    return nullptr;
}

uint32_t AverageColor(uint32_t a, uint32_t b) {
    uint32_t mean = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Each channel is added on its own so that no carry reaches its neighbour: 0xFF000001 and
        // 0x01000002 give 0x80000001.
        mean |= ((((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu)) / 2u) << shift;
    }
    return mean;
}

// The midpoint of each directed edge (p, q) that was given one, by the key p << 32 | q.
// Open addressing; sized once for every edge of the pass.
class EdgeMidpoints {
public:
    // A power of two lets the mask stand in for a modulo. The table is never more than half full,
    // so a probe always meets an empty slot and ends; one triangle has 3 edges and gets 8 slots.
    explicit EdgeMidpoints(size_t edges) : m_Keys(std::bit_ceil(edges * 2 + 2), kEmpty) {
        m_Values.resize(m_Keys.size());
        m_Mask = m_Keys.size() - 1;
    }
    // -1 when the edge has none.
    int32_t Find(uint32_t p, uint32_t q) const {
        const uint64_t key = Key(p, q);
        for (size_t slot = Hash(key);; slot = (slot + 1) & m_Mask) {
            if (m_Keys[slot] == key) return m_Values[slot];
            if (m_Keys[slot] == kEmpty) return -1;
        }
    }
    // Keeps the first midpoint given to an edge.
    void Add(uint32_t p, uint32_t q, int32_t midpoint) {
        const uint64_t key = Key(p, q);
        for (size_t slot = Hash(key);; slot = (slot + 1) & m_Mask) {
            if (m_Keys[slot] == key) return;
            if (m_Keys[slot] == kEmpty) {
                m_Keys[slot] = key;
                m_Values[slot] = midpoint;
                return;
            }
        }
    }

private:
    // No real edge has this key: it would need both corners to be 0xFFFFFFFF, and the pass refuses
    // corners outside the vertex array.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    static uint64_t Key(uint32_t p, uint32_t q) { return uint64_t{p} << 32 | q; }
    size_t Hash(uint64_t key) const {
        const uint64_t h = key * 0x9E3779B97F4A7C15ull;
        // The low half of the product depends on q alone; folding in the high half lets p choose
        // the slot too, otherwise all edges ending in one vertex would collide.
        return static_cast<size_t>(h ^ (h >> 32)) & m_Mask;
    }

    std::vector<uint64_t> m_Keys;
    std::vector<int32_t> m_Values;
    size_t m_Mask = 0;
};

// One pass's source: the base set or the subdivided set of the level before.
struct SubdivSource {
    const uint8_t* vertices = nullptr;
    const uint8_t* indices = nullptr;
    uint32_t fvf = 0;
    int32_t stride = 0;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    int32_t triangles = 0;
    _D3DFORMAT indexFormat = _D3DFORMAT::Index16;
};

// The pointers are borrowed from the unit and hold only until the pass replaces its blocks.
SubdivSource SourceOf(const GEOMETRY_UNIT& unit) {
    if (unit.SubdivLevel == 0) {
        // The smaller count keeps the reads inside the index array: 10 primitives with 24 indices
        // give 8 triangles. A negative count becomes 0 below.
        const int32_t triangles = std::min(unit.PrimCount, unit.IdxCount / 3);
        return {
            unit.Vertices.data(), unit.Indices.data(),    unit.FVF,      unit.Stride, unit.VtxCount,
            unit.IdxCount,        std::max(triangles, 0), unit.IdxFormat};
    }
    return {unit.SubdivVertices.data(),     unit.SubdivIndices.data(), unit.SubdivFVF,
            VYR_GetVtxSize(unit.SubdivFVF), unit.SubdivVtxCount,       unit.SubdivIdxCount,
            unit.SubdivIdxCount / 3,        unit.SubdivIdxFormat};
}

constexpr int32_t k16BitIndexLimit = 65536;

// One level more. On any failure the unit is unchanged.
HVYRRET SubdividePass(GEOMETRY_UNIT& unit, const GeometryDevice& device, int64_t maxTriangles) {
    const SubdivSource source = SourceOf(unit);
    // Four triangles replace each one, so the index count grows fourfold; 64-bit arithmetic keeps
    // the product from overflowing. Without 32-bit indices 16383 source indices pass (65532) and
    // 16386 are refused (65544).
    const long long requested = 4LL * source.indexCount;
    if (!device.uintIndices && requested >= k16BitIndexLimit) {
        VYR_LOG_ERR(
            "VYR WarnMsg: The number of vertex index exceeds the capability of the current "
            "display card. Subdivide-process has been stopped.(Index Count = %lli)\n",
            requested);
        return HVYRRET::Failed;
    }
    const int64_t triangles = source.triangles;
    // Tested before any allocation. With a limit of 1000, 250 source triangles pass and 251 would
    // make 1004.
    if (4 * triangles > maxTriangles) {
        VYR_LOG_ERR(
            "VYR WarnMsg: CVYR->ProcessGeomForSubdivide() => The subdivided triangles of the "
            "scene would exceed %lld. Subdivide-process has been stopped.(GUID=%d, level = %d)\n",
            static_cast<long long>(maxTriangles), unit.ID, unit.SubdivLevel + 1);
        return HVYRRET::Failed;
    }
    // The stride is a divisor further down, and a negative vertex count would turn into a huge
    // size.
    if (source.stride <= 0 || source.vertexCount < 0) return HVYRRET::Failed;

    std::vector<unsigned char> vertices;
    std::vector<uint32_t> indices;
    try {
        const size_t sourceBytes =
            static_cast<size_t>(source.vertexCount) * static_cast<size_t>(source.stride);
        // Two new vertices per triangle is an estimate: a closed mesh has 1.5 edges per triangle,
        // while separate triangles need 3 and make the vector grow.
        vertices.reserve(sourceBytes +
                         static_cast<size_t>(2 * triangles) * static_cast<size_t>(source.stride));
        // The old vertices stay in front, so their indices remain valid and the midpoints are
        // numbered after them.
        vertices.assign(source.vertices, source.vertices + sourceBytes);
        indices.reserve(static_cast<size_t>(12 * triangles));
        EdgeMidpoints midpoints(static_cast<size_t>(3 * triangles));
        const auto vertexCount = static_cast<uint32_t>(source.vertexCount);
        for (int64_t t = 0; t < triangles; ++t) {
            uint32_t corner[3];
            for (int k = 0; k < 3; ++k) {
                corner[k] =
                    IndexAt(source.indices, source.indexFormat, static_cast<size_t>(3 * t + k));
                // Checked against the source's count, not the growing array, where a stray index
                // could hit a midpoint just appended.
                if (corner[k] >= vertexCount) return HVYRRET::Failed;
            }
            int32_t middle[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t p = corner[k];
                // The edges run 0-1, 1-2, 2-0, the order in which middle[] is read below. For the
                // triangles (0,1,2) and (2,1,3) on 4 vertices the first adds midpoints 4, 5 and 6;
                // the second finds 5 under 1-2 for its edge 2-1 and adds 7 and 8.
                const uint32_t q = corner[(k + 1) % 3];
                // An edge met the other way round already has its midpoint.
                if (midpoints.Find(q, p) < 0) {
                    // AddMiddleVertex counts vertices by the size in its own table, so the index
                    // it returns fits only a source whose stride is that size.
                    const int added = AddMiddleVertex(static_cast<int>(p), static_cast<int>(q),
                                                      static_cast<int>(source.fvf), vertices);
                    if (added < 0) return HVYRRET::Failed;
                    midpoints.Add(p, q, added);
                }
                // An edge is stored in one direction only, so a miss here means that the midpoint
                // lies under the opposite one.
                middle[k] = midpoints.Find(p, q);
                if (middle[k] < 0) middle[k] = midpoints.Find(q, p);
            }
            const auto a = corner[0];
            const auto b = corner[1];
            const auto c = corner[2];
            const auto ab = static_cast<uint32_t>(middle[0]);
            const auto bc = static_cast<uint32_t>(middle[1]);
            const auto ca = static_cast<uint32_t>(middle[2]);
            // Three corner triangles and the inner one, all wound like the source triangle, so
            // face culling treats them alike.
            indices.insert(indices.end(), {a, ab, ca, ab, b, bc, ab, bc, ca, ca, bc, c});
        }
    } catch (const std::bad_alloc&) {
        VYR_LOG_ERR("VYR ErrMsg:Out of memory when creating vertex buffer for subdivide shape.\n");
        return HVYRRET::OutOfMemory;
    }

    const size_t newVertexCount = vertices.size() / static_cast<size_t>(source.stride);
    const size_t newIndexCount = indices.size();
    // 16 bits only when every index fits.
    _D3DFORMAT format = _D3DFORMAT::Index16;
    // Indices run up to the vertex count minus 1, so 65536 vertices still fit 16 bits. The index
    // count has its own limit: 65544 indices take the 32-bit format however few vertices they
    // name.
    if (newIndexCount >= static_cast<size_t>(k16BitIndexLimit) ||
        newVertexCount > static_cast<size_t>(k16BitIndexLimit)) {
        // The check at the start of the pass already bounds the index count, so on such a device
        // it is the vertex count that can end here.
        if (!device.uintIndices) {
            VYR_LOG_ERR(
                "VYR WarnMsg:The number of vertex index exceeds the capability of the current "
                "display card. (Index Count = %zu)",
                newIndexCount);
            return HVYRRET::Failed;
        }
        format = _D3DFORMAT::Index32;
    }

    auto vertexBlock = SharedArray<uint8_t>::AllocateForOverwrite(vertices.size());
    // The vectors report lack of memory by an exception, these blocks by being empty. An empty
    // block is no failure when nothing was asked for.
    if (!vertexBlock && !vertices.empty()) {
        VYR_LOG_ERR("VYR ErrMsg:Out of memory when creating vertex buffer for subdivide shape.\n");
        return HVYRRET::OutOfMemory;
    }
    const int32_t indexSize = IndexSize(format);
    auto indexBlock =
        SharedArray<uint8_t>::AllocateForOverwrite(newIndexCount * static_cast<size_t>(indexSize));
    if (!indexBlock && newIndexCount != 0) {
        VYR_LOG_ERR("VYR ErrMsg:Out of memory when creating index buffer for subdivide shape.\n");
        return HVYRRET::OutOfMemory;
    }
    if (!vertices.empty()) std::memcpy(vertexBlock.data(), vertices.data(), vertices.size());
    for (size_t i = 0; i < newIndexCount; ++i) {
        if (format == _D3DFORMAT::Index16) {
            // Loses nothing: this format is chosen only when the highest index is at most 65535.
            const auto value = static_cast<uint16_t>(indices[i]);
            std::memcpy(indexBlock.data() + 2 * i, &value, 2);
        } else {
            std::memcpy(indexBlock.data() + 4 * i, &indices[i], 4);
        }
    }

    // The new buffers replace the old ones.
    gl::VertexArray vertexArray;
    if (device.vertexArrays) vertexArray = gl::VertexArray::Create();
    gl::Buffer vertexBuffer = gl::Buffer::Create();
    gl::Buffer indexBuffer = gl::Buffer::Create();
    {
        // The vertex array must be bound before the attributes are set, and the vertex buffer too:
        // GL records the buffer bound at that moment with each attribute pointer.
        const gl::ScopedVertexArray boundArray(vertexArray.Get());
        const gl::ScopedBuffer bound(GL_ARRAY_BUFFER, vertexBuffer.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBlock.size()),
                     vertexBlock.data(), GL_STATIC_DRAW);
        if (vertexArray) VYR_SetGLVertexAttrib(source.fvf);
    }
    VYR_CHECK_GL_ERROR();
    {
        // Bound outside the vertex array's scope. GL keeps the element-array binding in the vertex
        // array, so the new one records no index buffer.
        const gl::ScopedBuffer bound(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.Get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBlock.size()),
                     indexBlock.data(), GL_STATIC_DRAW);
    }
    // Each exchange puts the new name into the unit and hands the old one to a temporary owner
    // that deletes it.
    gl::VertexArray(std::exchange(unit.SubdivVAO, vertexArray.Release())).Reset();
    gl::Buffer(std::exchange(unit.SubdivVBO, vertexBuffer.Release())).Reset();
    gl::Buffer(std::exchange(unit.SubdivIBO, indexBuffer.Release())).Reset();

    // After these moves the source pointers may dangle, as they can point into the blocks just
    // replaced. Only the values copied into source, such as fvf, may still be used.
    unit.SubdivVertices = std::move(vertexBlock);
    unit.SubdivIndices = std::move(indexBlock);
    unit.SubdivVtxCount = static_cast<int32_t>(newVertexCount);
    unit.SubdivIdxCount = static_cast<int32_t>(newIndexCount);
    unit.SubdivFVF = source.fvf;
    unit.SubdivIdxFormat = format;
    ++unit.SubdivLevel;
    return HVYRRET::Ok;
}

}  // namespace

int AddMiddleVertex(int a, int b, int fvf, std::vector<unsigned char>& vertices) {
    const MidpointLayout* layout = FindLayout(static_cast<uint32_t>(fvf));
    if (layout == nullptr || a < 0 || b < 0) return -1;
    const auto size = static_cast<size_t>(layout->size);
    const size_t count = vertices.size() / size;
    if (static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count) return -1;

    // Built apart from the array, since the insertion may reallocate it and leave va and vb
    // pointing at freed memory.
    unsigned char middle[64];
    const unsigned char* va = vertices.data() + static_cast<size_t>(a) * size;
    const unsigned char* vb = vertices.data() + static_cast<size_t>(b) * size;
    for (size_t offset = 0; offset < size; offset += 4) {
        if (static_cast<int32_t>(offset) == layout->colorOffset) {
            uint32_t ca = 0;
            uint32_t cb = 0;
            std::memcpy(&ca, va + offset, 4);
            std::memcpy(&cb, vb + offset, 4);
            const uint32_t mean = AverageColor(ca, cb);
            std::memcpy(middle + offset, &mean, 4);
        } else {
            float fa = 0.0f;
            float fb = 0.0f;
            std::memcpy(&fa, va + offset, 4);
            std::memcpy(&fb, vb + offset, 4);
            // The plain mean is stored: the words (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0),
            // which is shorter than unit length.
            const float mean = (fa + fb) / 2.0f;
            std::memcpy(middle + offset, &mean, 4);
        }
    }
    vertices.insert(vertices.end(), middle, middle + size);
    // The count was taken before the insertion, so it is the new vertex's index: 8 vertices give
    // 8.
    return static_cast<int>(count);
}

void ResetSubdivision(GEOMETRY_UNIT& unit) {
    // Level 0 makes the next pass read the base set again, so it must be set together with
    // dropping the blocks. SubdivFVF may keep its old value because a pass rewrites it.
    unit.SubdivLevel = 0;
    unit.SubdivVtxCount = 0;
    unit.SubdivIdxCount = 0;
    unit.SubdivVertices.Reset();
    unit.SubdivIndices.Reset();
    unit.SubdivIdxFormat = _D3DFORMAT::Index16;
}

HVYRRET SubdivideGeometry(GEOMETRY_UNIT& unit, int32_t level, const GeometryDevice& device,
                          int64_t maxTriangles) {
    if (level < 0) {
        ResetSubdivision(unit);
        return HVYRRET::Failed;
    }
    // From level 3 a request for 1 resets and runs one pass; a request for 0 only resets.
    if (unit.SubdivLevel != 0 && level < unit.SubdivLevel) ResetSubdivision(unit);
    bool afterPass = false;
    // Ends because the level is now at most the one asked for, and each round either raises it by
    // one or returns. A set already at the level costs nothing.
    while (unit.SubdivLevel != level) {
        // Between two passes of one request the limit is told against the level asked for.
        const long long requested = 4LL * unit.SubdivIdxCount;
        if (afterPass && !device.uintIndices && requested >= k16BitIndexLimit) {
            VYR_LOG_ERR(
                "VYR WarnMsg: CVYR->ProcessGeomForSubdivide() => The index count of request "
                "subdivide level has exceeded the capability of the current display card.(request "
                "level = %d, Index Count = %lli)\n",
                unit.SubdivLevel + 1, requested);
            return HVYRRET::Failed;
        }
        const HVYRRET result = SubdividePass(unit, device, maxTriangles);
        if (result != HVYRRET::Ok) return result;
        afterPass = true;
    }
    return HVYRRET::Ok;
}

}  // namespace vyr
