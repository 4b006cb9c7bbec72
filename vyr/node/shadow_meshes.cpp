// Shadow meshes: the grid a shadow texture is laid on. A height-map shadow's grid follows its
// ground's heights, a virtual-plane shadow's is one quad on the plane. Both lie in world space.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/types/light_block.h"
#include "vyr/util/gl_error.h"

namespace vyr {

namespace {

// One vertex of format 259.
struct HMAP_SHADOW_VERTEX {
    float x, y, z;
    float alpha;  // attribute "alpha": fades a point light's shadow with distance
    float u, v;
};
static_assert(sizeof(HMAP_SHADOW_VERTEX) == 24);

// 16-bit indices reach this many vertices.
constexpr int64_t kMaxShadowMeshVertices = 65536;

constexpr const char* kVertexFailure =
    "VYR ErrMsg: CVYRNode->GenerateHMapShadowMesh() => Create vertex buffer failed!\n";
constexpr const char* kIndexFailure =
    "VYR ErrMsg: CVYRNode->GenerateHMapShadowMesh() => Create index buffer failed!\n";

// Grid points along a length at a spacing: (int)(length / spacing + 1), at least 2. Worked out in
// double and capped, so that a tiny spacing from a file cannot overflow the count.
int32_t PointsAlong(float length, float spacing) {
    const double points = static_cast<double>(length) / static_cast<double>(spacing) + 1.0;
    if (!(points >= 2.0)) {
        return 2;
    }
    return static_cast<int32_t>(std::min(points, static_cast<double>(kMaxShadowMeshVertices)));
}

// Coarsens the grid by one factor along both sides until it fits 16-bit indices; each side keeps
// at least 2 points.
void FitSixteenBitIndices(int32_t& columns, int32_t& rows) {
    const auto count = [&] { return static_cast<int64_t>(columns) * rows; };
    if (count() <= kMaxShadowMeshVertices) {
        return;
    }
    const double factor = std::sqrt(static_cast<double>(count()) / kMaxShadowMeshVertices);
    columns = std::max(2, static_cast<int32_t>(std::floor(columns / factor)));
    rows = std::max(2, static_cast<int32_t>(std::floor(rows / factor)));
    // A side held at 2 leaves the other to give way alone.
    if (count() > kMaxShadowMeshVertices) {
        if (columns == 2) {
            rows = static_cast<int32_t>(kMaxShadowMeshVertices / 2);
        } else {
            columns = static_cast<int32_t>(kMaxShadowMeshVertices / 2);
        }
    }
}

// Replaces the slot's buffers (and vertex-array object, where the device has them) with the
// mesh. The caller reports allocation failures; GL errors are logged.
void UploadShadowMesh(CVYRNode& node, int slot, std::span<const HMAP_SHADOW_VERTEX> vertices,
                      std::span<const uint16_t> indices) {
    const bool vertexArrays = gl::Caps().vertexArrayObjects;
    node.m_ShadowVAO[slot].Reset();
    if (vertexArrays) {
        node.m_ShadowVAO[slot] = gl::VertexArray::Create();
    }
    gl::BindVertexArray(node.m_ShadowVAO[slot].Get());
    node.m_ShadowVB[slot] = gl::Buffer::Create();
    glBindBuffer(GL_ARRAY_BUFFER, node.m_ShadowVB[slot].Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    if (vertexArrays) {
        VYR_SetGLVertexAttrib(static_cast<uint32_t>(VertexFormat::HMapShadow));
    }
    gl::BindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    VYR_CHECK_GL_ERROR();
    node.m_ShadowIB[slot] = gl::Buffer::Create();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, node.m_ShadowIB[slot].Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    VYR_CHECK_GL_ERROR();
}

// False, out unchanged, when the memory cannot be had.
template <class T>
bool Allocate(std::vector<T>& out, size_t count) {
    try {
        out.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// One triangle strip per pair of rows: row i and column j give i x columns + j, then the point
// below it; each strip starts at index i x 2 x columns.
bool StripIndices(int32_t columns, int32_t rows, std::vector<uint16_t>& out) {
    if (!Allocate(out, static_cast<size_t>(rows - 1) * static_cast<size_t>(columns) * 2)) {
        return false;
    }
    size_t at = 0;
    for (int32_t i = 0; i + 1 < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            out[at++] = static_cast<uint16_t>(i * columns + j);
            out[at++] = static_cast<uint16_t>(i * columns + j + columns);
        }
    }
    return true;
}

}  // namespace

bool CVYRNode::GenerateHMapShadowMesh(int slot, ACTIVE_LIGHT light) {
    if (gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    if (slot < 0 || slot >= std::min(context.m_MaxHMapShadowLights, kShadowSlots) ||
        !m_ShadowTex[slot]) {
        return true;
    }
    HMAP_SHADOW_MESH_DESC& desc = m_HMapShadowMesh[slot];
    const D3DXVECTOR3 minimum = desc.MinCorner;
    const float width = desc.MaxCorner.x - minimum.x;
    const float depth = desc.MaxCorner.z - minimum.z;
    float hUnit = 0.0f;
    float vUnit = 0.0f;
    if (!context.HMap_GetHorizontalUnitLength(m_ShadowHMapID, &hUnit) ||
        !context.HMap_GetVerticalUnitLength(m_ShadowHMapID, &vUnit)) {
        return false;
    }
    int32_t columns = 2;
    int32_t rows = 2;
    if (!m_bShadowFlatGrid) {
        columns = PointsAlong(width, hUnit);
        rows = PointsAlong(depth, vUnit);
        FitSixteenBitIndices(columns, rows);
    }
    desc.Columns = columns;
    desc.Rows = rows;

    std::vector<HMAP_SHADOW_VERTEX> vertices;
    if (!Allocate(vertices, static_cast<size_t>(columns) * static_cast<size_t>(rows))) {
        context.OutputErrMsg(kVertexFailure);
        m_ShadowVB[slot].Reset();
        return false;
    }
    const _D3DLIGHT9& d = light.WorldLight;
    const bool fade =
        m_bShadowFade && light.pLight != nullptr && light.pLight->GetType() == _VYRLIGHTTYPE::Point;
    const D3DXVECTOR3 lightPosition(d.Position);
    const float half = d.Range / 2.0f;
    const float dx = width / static_cast<float>(columns - 1);
    const float dz = depth / static_cast<float>(rows - 1);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            HMAP_SHADOW_VERTEX& vertex =
                vertices[static_cast<size_t>(i) * static_cast<size_t>(columns) +
                         static_cast<size_t>(j)];
            vertex.x = minimum.x + static_cast<float>(j) * dx;
            vertex.z = minimum.z + static_cast<float>(i) * dz;
            float ground = desc.Height;
            if (!m_bShadowFlatGrid &&
                !context.HMap_GetHeight(m_ShadowHMapID, ground, vertex.x, vertex.z)) {
                ground = 0.0f;
            }
            vertex.y = ground + m_ShadowMeshLift;
            vertex.u = (vertex.x - minimum.x) / width;
            vertex.v = 1.0f - (vertex.z - minimum.z) / depth;
            vertex.alpha = 1.0f;
            if (fade) {
                const D3DXVECTOR3 toLight =
                    D3DXVECTOR3(vertex.x, vertex.y, vertex.z) - lightPosition;
                const float distance = D3DXVec3Length(&toLight);
                vertex.alpha = distance > half ? 0.0f : 1.0f - distance / half;
            }
        }
    }
    std::vector<uint16_t> indices;
    if (!StripIndices(columns, rows, indices)) {
        context.OutputErrMsg(kIndexFailure);
        m_ShadowIB[slot].Reset();
        return false;
    }
    UploadShadowMesh(*this, slot, vertices, indices);
    return true;
}

bool CVYRNode::GenerateVirtualShadowMesh() {
    if (gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    if (context.m_MaxHMapShadowLights <= 0) {
        return true;
    }
    m_ShadowVB[0].Reset();
    m_ShadowIB[0].Reset();
    if (!m_ShadowTex[0]) {
        return true;
    }
    HMAP_SHADOW_MESH_DESC& desc = m_HMapShadowMesh[0];
    const D3DXVECTOR3 minimum = desc.MinCorner;
    const float width = desc.MaxCorner.x - minimum.x;
    const float height = desc.MaxCorner.y - minimum.y;
    desc.Columns = 2;
    desc.Rows = 2;
    // Row i and column j of the quad in the plane's frame, lifted off the plane along its normal.
    HMAP_SHADOW_VERTEX vertices[4];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float x = minimum.x + static_cast<float>(j) * width;
            const float y = minimum.y + static_cast<float>(i) * height;
            D3DXVECTOR3 world(x, y, minimum.z + m_ShadowMeshLift);
            D3DXVec3TransformCoord(&world, &world, &m_VirtualShadowMatrix);
            vertices[i * 2 + j] = {
                world.x, world.y, world.z, 1.0f, (x - minimum.x) / width, (y - minimum.y) / height};
        }
    }
    constexpr uint16_t kIndices[4] = {0, 1, 2, 3};
    UploadShadowMesh(*this, 0, vertices, kIndices);
    return true;
}

}  // namespace vyr
