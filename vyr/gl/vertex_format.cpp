/*
 * Looks up vertex layouts by format code and turns a code into GL attribute state. Two constant
 * tables hold the data: one has full attribute layouts, the other only byte sizes, and neither
 * covers all the codes of the other. Both are searched for the exact code, while the offset of the
 * normal is worked out from the code's bits alone. Attribute pointers capture the array buffer
 * bound at the time of the call, so the vertex buffer must be bound before the layout is set.
 */
#include "vyr/gl/vertex_format.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace vyr {
namespace {

using enum VertexAttrib;

constexpr VERTEX_ATTRIB_DESC Floats(VertexAttrib location, GLint count, uint32_t offset,
                                    GLboolean normalized = GL_FALSE) {
    return {location, count, GL_FLOAT, normalized, offset};
}

// The layouts the shader programs can draw. The order of the disabled lists is the stored one.
constexpr std::array<VERTEX_FORMAT_DESC, 7> kLayouts{{
    {VertexFormat::Position,
     12,
     {Floats(Position, 3, 0)},
     1,
     {Normal, TexCoord0, Tangent, Color, Alpha},
     5},
    {VertexFormat::PositionNormal,
     24,
     {Floats(Position, 3, 0), Floats(Normal, 3, 12)},
     2,
     {Color, TexCoord0, Tangent, Alpha},
     4},
    // The four colour bytes reach "color" in their memory order, each scaled to 0..1.
    {VertexFormat::PositionColor,
     16,
     {Floats(Position, 3, 0), {Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12}},
     2,
     {Normal, TexCoord0, Tangent, Alpha},
     4},
    {VertexFormat::PositionTex,
     20,
     {Floats(Position, 3, 0), Floats(TexCoord0, 2, 12)},
     2,
     {Normal, Color, Tangent, Alpha},
     4},
    {VertexFormat::HMapShadow,
     24,
     {Floats(Position, 3, 0), Floats(Alpha, 1, 12), Floats(TexCoord0, 2, 16)},
     3,
     {Normal, Color, Tangent, LightMapCoord},
     4},
    {VertexFormat::PositionNormalTex,
     32,
     {Floats(Position, 3, 0), Floats(Normal, 3, 12), Floats(TexCoord0, 2, 24)},
     3,
     {Color, Tangent, Alpha},
     3},
    // The normalised flag of the tangent is stored set; GL ignores it for floats.
    {VertexFormat::PositionNormalTexTangent,
     44,
     {Floats(Position, 3, 0), Floats(Normal, 3, 12), Floats(TexCoord0, 2, 24),
      Floats(Tangent, 3, 32, GL_TRUE)},
     4,
     {Color, Alpha},
     2},
}};

struct FormatSize {
    VertexFormat fvf;
    int size;
};

// Each size is the sum of the code's components: 338 is position 12, normal 12, colour 4 and one
// texture set 8, which gives 36. For a code that also has a layout, the size must equal that
// layout's stride.
constexpr std::array<FormatSize, 13> kSizes{{
    {VertexFormat::Position, 12},
    {VertexFormat::PositionNormal, 24},
    {VertexFormat::PositionColor, 16},
    {VertexFormat::TransformedColor, 20},
    {VertexFormat::PositionNormalColor, 28},
    {VertexFormat::PositionTex, 20},
    {VertexFormat::TransformedTex, 24},
    {VertexFormat::PositionNormalTex, 32},
    {VertexFormat::PositionNormalColorTex, 36},
    {VertexFormat::PositionNormalTex2, 40},
    {VertexFormat::PositionW, 16},
    {VertexFormat::PositionNormalTexTangent, 44},
    {VertexFormat::PositionNormalTex3Tangent, 52},
}};

constexpr uint32_t kNormalBit = 0x010;
constexpr uint32_t kTransformedBit = 0x004;
constexpr uint32_t kPositionWBit = 0x4000;
constexpr int kPositionBytes = 12;
constexpr int kFourFloatPositionBytes = 16;

}  // namespace

// The result points into the constant table: it stays valid for the whole run and must not be
// freed.
const VERTEX_FORMAT_DESC* FindVertexFormatDesc(uint32_t fvf) {
    for (const VERTEX_FORMAT_DESC& layout : kLayouts) {
        // The whole code must match, not just its bits: 530 finds nothing, though it differs from
        // 274 only in its texture count.
        if (StoredFvf(layout.fvf) == fvf) return &layout;
    }
    return nullptr;
}

int VYR_GetVtxSize(uint32_t fvf) {
    for (const FormatSize& entry : kSizes) {
        if (StoredFvf(entry.fvf) == fvf) return entry.size;
    }
    return 0;
}

int VertexNormalOffset(uint32_t fvf) {
    // 274 (0x112) has the normal bit and neither four-float bit, so it gives 12; 258 (0x102) gives
    // -1.
    if ((fvf & kNormalBit) == 0) return -1;
    return (fvf & (kTransformedBit | kPositionWBit)) != 0 ? kFourFloatPositionBytes
                                                          : kPositionBytes;
}

void VYR_SetGLVertexAttrib(uint32_t fvf) {
    const VERTEX_FORMAT_DESC* layout = FindVertexFormatDesc(fvf);
    if (layout == nullptr) {
        std::puts("vertex format not found!!");
        return;
    }
    for (int i = 0; i < layout->attribCount; ++i) {
        const VERTEX_ATTRIB_DESC& attrib = layout->attribs[i];
        // The offset is a position in the bound buffer, handed over as GL's pointer argument.
        glVertexAttribPointer(Location(attrib.location), attrib.count, attrib.type,
                              attrib.normalized, layout->stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(attrib.offset)));
        glEnableVertexAttribArray(Location(attrib.location));
    }
    // Enabled arrays outlast a draw: after format 274, format 18 must switch off attribute 3, or
    // it would still be read through its old pointer.
    for (int i = 0; i < layout->disabledCount; ++i) {
        glDisableVertexAttribArray(Location(layout->disabled[i]));
    }
}

// The count is only read, the other two are overwritten, and the result is true for every input.
bool VYR_VerifyIdxBufferParam(int& vertexCount, int& indexSize, _D3DFORMAT& format) {
    // A 16-bit index reaches vertices 0 to 65535.
    if (vertexCount <= std::numeric_limits<uint16_t>::max()) {
        // At the limit of 65535 vertices the highest index is 65534; 65536 vertices already take
        // the 4-byte branch.
        indexSize = 2;
        format = _D3DFORMAT::Index16;
    } else {
        indexSize = 4;
        format = _D3DFORMAT::Index32;
    }
    return true;
}

}  // namespace vyr
