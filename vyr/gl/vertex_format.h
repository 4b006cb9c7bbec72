#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

namespace vyr {

// Vertex layouts, by the flexible-vertex-format bit masks that geometry units and scene files
// store: position 0x002 (three floats) or 0x004 (four, transformed), normal 0x010, colour 0x040
// (one 32-bit word), one to three texture sets 0x100 to 0x300, 0x40000 the second set widened to
// three floats, 0x4002 position with w. Components lie in that order in a vertex.
enum class VertexFormat : uint32_t {
    Position = 2,
    PositionNormal = 18,
    PositionColor = 66,
    TransformedColor = 68,
    PositionNormalColor = 82,
    PositionTex = 258,
    // The engine's own layout of height-map shadow meshes: position, one alpha float, one
    // texture set. Its vertices are 24 bytes, but VYR_GetVtxSize does not list it.
    HMapShadow = 259,
    TransformedTex = 260,
    PositionNormalTex = 274,
    PositionNormalColorTex = 338,
    PositionNormalTex2 = 530,  // retired: loaded as PositionNormalTex
    PositionW = 16386,
    // The tangent rides as a second, three-float texture set.
    PositionNormalTexTangent = 262674,
    PositionNormalTex3Tangent = 262930,  // retired: loaded as PositionNormalTexTangent
};

constexpr uint32_t StoredFvf(VertexFormat format) {
    return static_cast<uint32_t>(format);
}

// Index formats of index buffers, by their stored values.
enum class _D3DFORMAT : int32_t {
    Index16 = 101,
    Index32 = 102,
};

// Attribute locations that every shader program binds before it links.
enum class VertexAttrib : GLuint {
    Position = 0,
    Normal = 1,
    Color = 2,
    TexCoord0 = 3,
    Tangent = 4,
    LightMapCoord = 5,  // fed by the mesh renderer from a buffer of its own, never here
    Alpha = 6,
};

constexpr GLuint Location(VertexAttrib attrib) {
    return static_cast<GLuint>(attrib);
}

// One attribute of a GL layout: offset in bytes within the vertex.
struct VERTEX_ATTRIB_DESC {
    VertexAttrib location = VertexAttrib::Position;
    GLint count = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    uint32_t offset = 0;
};

// The GL layout of one vertex format: the attributes it sets, in order, and those it disables.
struct VERTEX_FORMAT_DESC {
    VertexFormat fvf = VertexFormat::Position;
    GLsizei stride = 0;
    VERTEX_ATTRIB_DESC attribs[4] = {};
    int attribCount = 0;
    VertexAttrib disabled[5] = {};
    int disabledCount = 0;
};

// The layout of a format that has one (2, 18, 66, 258, 259, 274, 262674), else null.
const VERTEX_FORMAT_DESC* FindVertexFormatDesc(uint32_t fvf);

// Bytes per vertex, 0 for a code without a size (259 included).
int VYR_GetVtxSize(uint32_t fvf);

// Where a vertex's normal starts, in bytes: right after the position, which is three floats or,
// for transformed positions and positions with w, four. -1 for a code without a normal.
int VertexNormalOffset(uint32_t fvf);

// Sets the attribute arrays of the format from the bound array buffer (or vertex-array object):
// each attribute of its layout, then disables those it does not use. Attribute 5 keeps its
// state except for format 259, which disables it. A code without a layout prints
// "vertex format not found!!" and changes nothing.
void VYR_SetGLVertexAttrib(uint32_t fvf);

// 16-bit indices below 65536 vertices, 32-bit from there.
bool VYR_VerifyIdxBufferParam(int& vertexCount, int& indexSize, _D3DFORMAT& format);

}  // namespace vyr
