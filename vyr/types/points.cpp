/*
 * Gives a point cloud its geometry in two halves: MakeUnit checks the vertices and uploads them to
 * a GL buffer, then AdoptUnit hands the unit to the context's pool and sets the bounding box.
 * SetGeometry chains the two, and a refusal in either leaves the geometry held before in place.
 * The node holds one pool reference, recorded in m_bGeomRegistered, m_GeomID and m_GeomPoolIdx,
 * which RegisterUnit updates together.
 */
#include "vyr/types/points.h"

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

CVYRPoints::CVYRPoints() {
    SetInitValue();
}

CVYRPoints::CVYRPoints(const void* vertices, unsigned vertexCount, uint32_t fvf) {
    SetInitValue();
    SetGeometry(vertices, vertexCount, fvf);
}

// The mesh part's destructor gives the unit back.
CVYRPoints::~CVYRPoints() = default;

// Clears m_bGeomRegistered without giving a unit back to the pool, so it belongs at construction,
// before the node holds any geometry.
void CVYRPoints::SetInitValue() {
    m_NodeType = NodeType::Points;
    m_bLeaf = true;
    m_bGeomRegistered = false;
    m_bHasTexture = false;
    m_bBillboard = false;
    m_bBlend = false;
    m_bAlphaTest = false;
    m_bMaterial = false;
}

namespace {

// The bytes of vertexCount vertices of the format; 0 for a refused geometry.
size_t UnitBytes(unsigned vertexCount, uint32_t fvf) {
    const int stride = VYR_GetVtxSize(fvf);
    // The zero stride is caught before the division. The byte count must fit an int32_t: at 16
    // bytes a vertex, 134217727 vertices pass and one more is refused.
    if (vertexCount == 0 || stride == 0 || gpVYR == nullptr ||
        vertexCount > static_cast<unsigned>(std::numeric_limits<int32_t>::max()) /
                          static_cast<unsigned>(stride)) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => invalid geometry!\n");
        return 0;
    }
    return size_t{vertexCount} * static_cast<size_t>(stride);
}

}  // namespace

bool CVYRPoints::MakeUnit(const void* vertices, unsigned vertexCount, uint32_t fvf,
                          GEOMETRY_UNIT& unit) {
    if (vertices == nullptr) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => invalid geometry!\n");
        return false;
    }
    const size_t bytes = UnitBytes(vertexCount, fvf);
    if (bytes == 0) {
        return false;
    }
    // The one copy on the way to the GL buffer: the pool keeps it for saving and for rebuilding
    // the buffer after a context loss.
    SharedArray<uint8_t> copy = SharedArray<uint8_t>::AllocateForOverwrite(bytes);
    if (copy.empty()) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => out of memory!\n");
        return false;
    }
    std::memcpy(copy.data(), vertices, bytes);
    return MakeUnit(std::move(copy), vertexCount, fvf, unit);
}

bool CVYRPoints::MakeUnit(SharedArray<uint8_t> vertices, unsigned vertexCount, uint32_t fvf,
                          GEOMETRY_UNIT& unit) {
    const size_t bytes = UnitBytes(vertexCount, fvf);
    if (bytes == 0 || vertices.size() != bytes) {
        // UnitBytes has already logged when it returns 0, so only an array of the wrong size is
        // reported here.
        if (bytes != 0) {
            VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => invalid geometry!\n");
        }
        return false;
    }
    GEOMETRY_UNIT made;
    made.FVF = fvf;
    made.Stride = VYR_GetVtxSize(fvf);
    made.VtxCount = static_cast<int32_t>(vertexCount);
    made.Vertices = std::move(vertices);
    made.VBDesc.Size = static_cast<uint32_t>(bytes);
    made.VBDesc.FVF = fvf;

    gl::VertexArray vertexArray;
    // gpVYR is not null here: without it UnitBytes returned 0 above.
    if (gpVYR->m_bSupportVAO) {
        vertexArray = gl::VertexArray::Create();
    }
    gl::Buffer buffer = gl::Buffer::Create();
    {
        // The vertex array is bound first and the buffer stays bound while the attributes are set,
        // because the vertex array records the buffer bound at that moment. Without vertex arrays
        // the attributes are left to the draw step.
        const gl::ScopedVertexArray boundArray(vertexArray.Get());
        const gl::ScopedBuffer boundBuffer(GL_ARRAY_BUFFER, buffer.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), made.Vertices.data(),
                     GL_STATIC_DRAW);
        if (vertexArray) {
            VYR_SetGLVertexAttrib(fvf);
        }
    }
    VYR_CHECK_GL_ERROR();
    // From here the unit holds plain GL names that no wrapper frees; whoever drops it unregistered
    // must call DeleteGLResources.
    made.VAO = vertexArray.Release();
    made.VBO = buffer.Release();
    unit = std::move(made);
    return true;
}

bool CVYRPoints::AdoptUnit(GEOMETRY_UNIT unit) {
    const SharedArray<uint8_t> vertices = unit.Vertices;  // shares, for the box below
    // Count and stride are read now because the unit is moved away before the box is computed.
    const int32_t count = unit.VtxCount;
    const int32_t stride = unit.Stride;
    if (!RegisterUnit(std::move(unit))) {
        return false;
    }
    ComputeOrigBoundBox(vertices.data(), count, stride);
    return true;
}

bool CVYRPoints::AdoptUnit(GEOMETRY_UNIT unit, const D3DXVECTOR3& boxMax,
                           const D3DXVECTOR3& boxMin) {
    // The caller's box is of the untransformed positions, so with any other matrix the points are
    // walked after all.
    if (!(m_OriGeomMatrix == Identity())) {
        return AdoptUnit(std::move(unit));
    }
    if (!RegisterUnit(std::move(unit))) {
        return false;
    }
    // Adding +0 makes a -0 the +0 that the identity transform of ComputeOrigBoundBox gives.
    const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
    VYR_SetBox(m_OrigBoundBox, boxMax + zero, boxMin + zero);
    m_bBoundDirty = true;
    return true;
}

bool CVYRPoints::RegisterUnit(GEOMETRY_UNIT unit) {
    GeometryPool* pool = VYR_MeshPools().geometry;
    // The unit came by value with its GL objects, so a refusal before Register has to delete them
    // here.
    if (pool == nullptr || gpVYR == nullptr || unit.VtxCount <= 0) {
        GeometryPool::DeleteGLResources(unit);
        VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => no geometry pool!\n");
        return false;
    }
    const std::optional<int32_t> taken =
        VYR_TakeID(gpVYR->m_NextGeomID, IDKind::Geometry, "CVYRPoints->SetGeometry()");
    if (!taken) {
        GeometryPool::DeleteGLResources(unit);
        return false;
    }
    const int32_t id = *taken;
    unit.ID = id;
    // The single reference is this node's own.
    unit.RefCount = 1;
    if (pool->Register(std::move(unit)) < 0) {
        return false;
    }
    // The old unit goes only once the new one stands.
    if (m_bGeomRegistered) {
        // m_GeomID still names the old unit here, so this must run before the assignment below.
        pool->Remove(m_GeomID);
    }
    m_GeomID = id;
    // Looked up after the removal, so the index is current even if removing the old unit moved
    // entries.
    m_GeomPoolIdx = pool->FindIdx(id);
    m_bGeomRegistered = true;
    return true;
}

bool CVYRPoints::SetGeometry(const void* vertices, unsigned vertexCount, uint32_t fvf) {
    GEOMETRY_UNIT unit;
    // Tested first so that no vertices are copied and no GL buffer is made when there is no pool
    // to take them.
    if (VYR_MeshPools().geometry == nullptr) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRPoints->SetGeometry() => no geometry pool!\n");
        return false;
    }
    return MakeUnit(vertices, vertexCount, fvf, unit) && AdoptUnit(std::move(unit));
}

bool CVYRPoints::InvalidateDeviceObjects() {
    // The mesh part's light map is never made for a cloud: only the node part has objects.
    return CVYRNode::InvalidateDeviceObjects();  // NOLINT(bugprone-parent-virtual-call)
}

CVYRNode* CVYRPoints::InternalClone(bool withGeometry) {
    // The pointer owns the copy until every step is done; release then passes ownership to the
    // caller.
    auto copy = std::make_unique<CVYRPoints>();
    BeginClone(copy.get());
    CloneData(copy.get(), withGeometry);
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

}  // namespace vyr
