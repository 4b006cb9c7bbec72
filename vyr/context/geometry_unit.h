#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vyr/context/shared_array.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/types.h"
#include "vyr/util/shadow_mesh.h"

namespace vyr {

// The vertex-buffer description that scene files carry with each unit. Only Size (bytes of
// vertex data) is used; the other words travel to and from files unchanged.
struct VERTEX_BUFFER_DESC {
    uint32_t Format = 0;
    uint32_t Type = 0;
    uint32_t Usage = 0;
    uint32_t Pool = 0;
    uint32_t Size = 0;
    uint32_t FVF = 0;
};

// The index-buffer description: Format is the index format (101 or 102), Size the bytes of
// index data.
struct INDEX_BUFFER_DESC {
    uint32_t Format = 0;
    uint32_t Type = 0;
    uint32_t Usage = 0;
    uint32_t Pool = 0;
    uint32_t Size = 0;
};

static_assert(sizeof(VERTEX_BUFFER_DESC) == 24 && kIsRawRecord<VERTEX_BUFFER_DESC>);
static_assert(sizeof(INDEX_BUFFER_DESC) == 20 && kIsRawRecord<INDEX_BUFFER_DESC>);

// One mesh of the context's geometry pool, shared by every mesh node that shows it (by ID and a
// cached pool index). Copies share the arrays; the GL names belong to the pool entry, which
// deletes them when the unit leaves the pool (GeometryPool), so a copy held outside the pool
// must not outlive that for its GL names.
struct GEOMETRY_UNIT {
    int32_t ID = 0;
    int32_t RefCount = 0;  // mesh nodes (and their clones) holding the unit

    // Base set: VtxCount vertices of Stride bytes in the layout of FVF, and IdxCount indices of
    // IdxSize bytes, three per triangle.
    VERTEX_BUFFER_DESC VBDesc;
    GLuint VAO = 0;  // 0 without vertex-array objects
    SharedArray<uint8_t> Vertices;
    GLuint VBO = 0;
    uint32_t FVF = 0;
    int32_t Stride = 12;
    int32_t VtxCount = 0;
    INDEX_BUFFER_DESC IBDesc;
    SharedArray<uint8_t> Indices;
    GLuint IBO = 0;
    _D3DFORMAT IdxFormat = _D3DFORMAT::Index16;
    int32_t IdxSize = 2;
    int32_t IdxCount = 0;
    int32_t PrimCount = 0;  // IdxCount / 3

    // Shadow data: the ShadowVtxCount (N) welded positions with w = 1, then the same N with
    // w = 0 (extruded to infinity by shadow volumes); ShadowTriCount triangles whose indices
    // lie below N, each with its unit face normal. Read it through ShadowData
    // (geometry_shadow.h), which takes either of the two forms a unit holds it in:
    // - the weld's map (WeldOfVertex not empty, or bWeldIdentity), what the weld leaves and
    //   what stored shadow data becomes when it is what the weld gives: each vertex's welded
    //   position (-1 for a vertex no triangle uses) and the vertex each welded position was
    //   taken from. The positions, triangles and normals follow from these, Vertices and
    //   Indices, 8 bytes a vertex in place of 60 a triangle. When every vertex is used and no
    //   two share a position, the map is the identity and nothing is held (bWeldIdentity);
    // - the arrays themselves (ShadowVertices, 2N, and Triangles), for stored data that the
    //   weld would not give again, and for units built by hand.
    int32_t ShadowVtxCount = 0;
    int32_t ShadowTriCount = 0;
    int32_t EdgeCount = 0;
    SharedArray<D3DXVECTOR4> ShadowVertices;  // 2N
    SharedArray<CTriangle> Triangles;
    SharedArray<CEdge> Edges;           // nothing fills it
    SharedArray<int32_t> WeldOfVertex;  // VtxCount
    SharedArray<int32_t> WeldKeys;      // N
    uint8_t bWeldIdentity = 0;          // vertex v is welded position v, N = VtxCount
    uint8_t bShadowReady = 0;

    // Subdivided set: each level splits every triangle into four. Level 0: none.
    int32_t SubdivLevel = 0;
    int32_t SubdivVtxCount = 0;
    int32_t SubdivIdxCount = 0;
    GLuint SubdivVAO = 0;
    SharedArray<uint8_t> SubdivVertices;
    GLuint SubdivVBO = 0;
    SharedArray<uint8_t> SubdivIndices;
    GLuint SubdivIBO = 0;
    uint32_t SubdivFVF = 0;
    _D3DFORMAT SubdivIdxFormat = _D3DFORMAT::Index16;

    // Whether every triangle lies in Plane (normalised).
    uint8_t bPlanar = 0;
    D3DXPLANE Plane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Bytes per index of a format: 2 for 16-bit, 4 otherwise.
constexpr int32_t IndexSize(_D3DFORMAT format) {
    return format == _D3DFORMAT::Index16 ? 2 : 4;
}

// Index i of an index block of that format.
inline uint32_t IndexAt(const uint8_t* indices, _D3DFORMAT format, size_t i) {
    if (format == _D3DFORMAT::Index16) {
        uint16_t value = 0;
        std::memcpy(&value, indices + i * 2, 2);
        return value;
    }
    uint32_t value = 0;
    std::memcpy(&value, indices + i * 4, 4);
    return value;
}

}  // namespace vyr
