/*
 * Runs the life cycle of a mesh node: it builds a geometry unit from caller arrays, registers it
 * in the shared pool, clones and releases it, and keeps the node's drawing properties. The shape
 * stores only an ID, a cached index and m_bGeomRegistered for its geometry; that flag decides
 * whether a pool reference is given back, so it must change together with the reference. The three
 * texture slots follow the same pattern, reached through small accessors so that loops can treat
 * base, bump and environment alike. SetGeometry completes and registers a new unit before it drops
 * the old one, and CloneData adds references instead of copying arrays. Several setters report
 * changes to bounds, shadows or lighting through the node part.
 */
#include "vyr/types/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/util/transform_array.h"

namespace vyr {

namespace {

// Above this many vertices a 16-bit index cannot name them all.
constexpr unsigned kMax16BitVertices = 65536;
// A trigger of its own, apart from the vertex limit: 65536 indices go wide even when each vertex
// number would fit in 16 bits, while 65535 can stay narrow.
constexpr unsigned kMin32BitIndexCount = 65536;

// Without a context the device keeps its default-constructed capabilities.
GeometryDevice CurrentDevice() {
    GeometryDevice device;
    if (gpVYR != nullptr) {
        device.vertexArrays = gpVYR->m_bSupportVAO;
        device.uintIndices = gpVYR->m_bSupportUIntIndex;
    }
    return device;
}

}  // namespace

// The factors multiply from the left in row-vector order, so a coordinate meets the slot's own
// matrix first, then scale, rotation and translation.
D3DXMATRIX VYR_ComputeTextureMatrix(const TEX_DESC& slot, bool texture2D) {
    D3DXMATRIX scaling;
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMatrixScaling(&scaling, slot.Scale.x, slot.Scale.y, slot.Scale.z);
    D3DXMatrixRotationZ(&rotation, slot.Rotation);
    D3DXMatrixTranslation(&translation, slot.Translation.x, slot.Translation.y, slot.Translation.z);
    D3DXMATRIX m = slot.Matrix;
    m *= scaling;
    m *= rotation;
    m *= translation;
    // A 2D coordinate is multiplied as (u, v, 1), so its constant 1 meets row 3, while the
    // translation was built in row 4. With an identity slot matrix, scale 2, no rotation and
    // translation 0.25, u = 0.5 gives 0.5 x 2 + 1 x 0.25 = 1.25.
    if (texture2D) {
        m._31 = m._41;
        m._32 = m._42;
    }
    return m;
}

CVYRShape::CVYRShape() {
    SetInitValue();
}

// The result of SetGeometry is not passed on; m_bGeomRegistered tells afterwards whether the
// arrays were accepted.
CVYRShape::CVYRShape(const void* vertices, unsigned vertexCount, uint32_t fvf,
                     const unsigned* indices, unsigned indexCount) {
    SetInitValue();
    SetGeometry(vertices, vertexCount, fvf, indices, indexCount);
}

CVYRShape::~CVYRShape() {
    // Named with its class because virtual dispatch in a destructor stops at this class anyway.
    // Pool references must go back here, as the pool cannot know that the shape is gone.
    CVYRShape::DeleteDeviceObjects();
    m_ActiveLights.clear();
}

// Gives no pool reference back: it just clears the flags that the release code goes by. Call it on
// a shape that holds no geometry or texture reference, as the constructors do.
void CVYRShape::SetInitValue() {
    m_NodeType = NodeType::Shape;
    m_bLeaf = true;

    m_TriCount = 0;
    m_GeomID = -1;
    m_GeomPoolIdx = -1;
    m_OriGeomMatrix = Identity();
    m_bGeomCenterDummy = false;
    m_bHasTexture = false;
    m_TexDesc = TEX_DESC();
    m_BumpDesc = TEX_DESC();
    m_BumpDesc.bBumpTexture = 1;
    m_BumpDesc.BumpAmplitude = 12.0f;
    m_EnvDesc = TEX_DESC();
    m_bHasBumpMap = false;
    m_bHasEnvMap = false;
    m_fEnvMapFactor = 0.5f;

    m_bBillboard = false;
    m_BillboardMatrix = Identity();
    m_fBillboardAngle = 0.0f;
    m_BillboardType = 0;
    m_bBillboardSymmetry = false;
    // The state blocks are built-in arrays, which cannot be assigned as a whole, hence the local
    // defaults and the copies.
    const StateBlock render = {kFillSolid, kCullOneSided};
    const StateBlock blend = {kBlendSrcAlpha, kBlendInvSrcAlpha};
    const StateBlock alpha = {kCompareGreater, 0};
    std::copy(std::begin(render), std::end(render), std::begin(m_RenderState));
    std::copy(std::begin(blend), std::end(blend), std::begin(m_BlendState));
    std::copy(std::begin(alpha), std::end(alpha), std::begin(m_AlphaTestState));
    m_bBlend = false;
    m_bAlphaTest = false;
    m_bMaterial = false;
    m_Material = D3DMATERIAL9();

    m_SpecularMapID = -1;
    m_fSpecularPower = 0.0f;
    m_bColor = false;
    m_Color = 0xFFFFFFFF;
    m_bGeomValid = m_bTexValid = m_bBumpValid = m_bEnvValid = false;
    m_bLightEffect = true;
    m_bSubdivide = false;
    m_SubdivideFactor = 1;
    m_bLightMap = false;
    m_LightMapTex.Reset();
    m_LightMapOption = 4;
    m_LightMapWidth = 128;
    m_LightMapHeight = 128;
    m_bLightMapDirty = true;
    m_bActiveLightsDirty = true;
    m_LightMapNormal = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    m_pLightMapShape.reset();
    m_LightMapCoordVB.Reset();
    m_bStopLightMap = false;
    m_fLampEmissiveFactor = 0.0f;
    m_bPerviousToLight = false;

    ClearSilhouetteCache();
    m_bGeomRegistered = false;
}

// The light, matrix and space are reset along with the edges, since they describe what the cached
// edges were computed for.
void CVYRShape::ClearSilhouetteCache() {
    m_SilhouetteVtx.clear();
    m_SilhouetteLight = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_SilhouetteMatrix = Identity();
    m_bSilhouetteInWorld = true;
}

bool CVYRShape::SetGeometry(const void* vertices, unsigned vertexCount, uint32_t fvf,
                            const unsigned* indices, unsigned indexCount) {
    GeometryPool* pool = VYR_MeshPools().geometry;
    const int stride = VYR_GetVtxSize(fvf);
    // The order matters: a zero stride is caught before the division by it, and the index scan
    // runs last, once the pointer and count are known to be usable. The division keeps the vertex
    // bytes within a signed 32-bit size: with a stride of 32, at most 67108863 vertices pass.
    if (vertices == nullptr || indices == nullptr || vertexCount == 0 || indexCount < 3 ||
        stride == 0 || pool == nullptr || gpVYR == nullptr ||
        indexCount > static_cast<unsigned>(std::numeric_limits<int32_t>::max()) ||
        vertexCount > static_cast<unsigned>(std::numeric_limits<int32_t>::max()) / stride ||
        std::any_of(indices, indices + indexCount,
                    [vertexCount](unsigned i) { return i >= vertexCount; })) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRShape->SetGeometry() => invalid geometry!\n");
        return false;
    }

    GEOMETRY_UNIT unit;
    unit.FVF = fvf;
    unit.Stride = stride;
    unit.VtxCount = static_cast<int32_t>(vertexCount);
    // Widened to size_t before multiplying, so the product is not formed in 32 bits.
    const size_t vertexBytes = size_t{vertexCount} * static_cast<size_t>(stride);
    unit.Vertices = SharedArray<uint8_t>::AllocateForOverwrite(vertexBytes);
    // For example, 36 indices over 24 vertices take 16 bits each, 72 bytes in all; the same 36
    // over 70000 vertices take 32 bits each, 144 bytes. Exactly 65536 vertices still fit, as the
    // highest index is then 65535.
    const bool wide = indexCount >= kMin32BitIndexCount || vertexCount > kMax16BitVertices;
    unit.IdxFormat = wide ? _D3DFORMAT::Index32 : _D3DFORMAT::Index16;
    unit.IdxSize = IndexSize(unit.IdxFormat);
    unit.IdxCount = static_cast<int32_t>(indexCount);
    const size_t indexBytes = size_t{indexCount} * static_cast<size_t>(unit.IdxSize);
    unit.Indices = SharedArray<uint8_t>::AllocateForOverwrite(indexBytes);
    // Both byte counts are above zero here, so an empty array means that the allocation failed.
    if (unit.Vertices.empty() || unit.Indices.empty()) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRShape->SetGeometry() => out of memory!\n");
        return false;
    }
    std::memcpy(unit.Vertices.data(), vertices, vertexBytes);
    if (wide) {
        std::memcpy(unit.Indices.data(), indices, indexBytes);
    } else {
        // Narrowing loses nothing: each index was checked against vertexCount, which is at most
        // 65536 on this branch. The copy through memcpy avoids writing 16-bit values through a
        // byte buffer's pointer.
        for (unsigned i = 0; i < indexCount; ++i) {
            const auto narrow = static_cast<uint16_t>(indices[i]);
            std::memcpy(unit.Indices.data() + size_t{i} * 2, &narrow, 2);
        }
    }
    unit.VBDesc.Size = static_cast<uint32_t>(vertexBytes);
    unit.VBDesc.FVF = fvf;
    unit.IBDesc.Format = static_cast<uint32_t>(unit.IdxFormat);
    unit.IBDesc.Size = static_cast<uint32_t>(indexBytes);
    // Integer division leaves out an incomplete last triangle: 8 indices give 2 triangles, while
    // IdxCount stays 8.
    const auto triangles = static_cast<int32_t>(indexCount / 3);
    unit.PrimCount = triangles;
    // The ID is taken before any GL object exists, so a failure here has only the local arrays to
    // drop.
    const std::optional<int32_t> id =
        VYR_TakeID(gpVYR->m_NextGeomID, IDKind::Geometry, "CVYRShape->SetGeometry()");
    if (!id) {
        return false;
    }
    unit.ID = *id;
    // The unit starts with this shape's reference already counted, which is why m_bGeomRegistered
    // is set below without an AddRef.
    unit.RefCount = 1;
    // Without 32-bit index support the unit has no buffers; the renderer warns and skips it.
    GeometryPool::CreateGLResources(unit, CurrentDevice());
    const int32_t index = pool->Register(unit);
    // The pool did not take the unit, so the GL objects made for it have no other owner and are
    // deleted by hand. The shape still holds its former geometry.
    if (index < 0) {
        GeometryPool::DeleteGLResources(unit);
        return false;
    }

    // The old unit goes only once the new one stands.
    if (m_bGeomRegistered) {
        pool->Remove(m_GeomID);
    }
    // The cached edges belong to the former mesh and would otherwise be reused for the new one.
    ClearSilhouetteCache();
    m_GeomID = unit.ID;
    // Asked for again by ID instead of using the index from Register, because a Remove may have
    // run in between.
    m_GeomPoolIdx = pool->FindIdx(unit.ID);
    m_bGeomRegistered = true;
    m_TriCount = triangles;
    // m_OriGeomMatrix survives a change of geometry, so the new positions are boxed under the
    // matrix the shape already had.
    ComputeOrigBoundBox(vertices, static_cast<int>(vertexCount), stride);
    return true;
}

bool CVYRShape::ComputeOrigBoundBox(const void* vertices, int vertexCount, int stride) {
    // A vertex must hold at least a whole position, 12 bytes. On refusal the former box and the
    // bound mark stay untouched.
    if (vertices == nullptr || vertexCount <= 0 || stride < static_cast<int>(sizeof(D3DXVECTOR3))) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    D3DXVECTOR3 maximum(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 minimum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < vertexCount; ++i) {
        D3DXVECTOR3 position;
        // Copied out instead of read through a cast pointer, since the caller's bytes need not be
        // aligned for floats.
        std::memcpy(&position, bytes + static_cast<size_t>(i) * static_cast<size_t>(stride),
                    sizeof position);
        VYR_TransformCoordArray(&position, sizeof position, &position, sizeof position,
                                &m_OriGeomMatrix, 1);
        // The first point seeds both corners. Starting from the zero vectors would pull the origin
        // into the box: positions with x from 5 to 9 would give 0 to 9.
        if (i == 0) {
            maximum = minimum = position;
        } else {
            D3DXVec3Maximize(&maximum, &maximum, &position);
            D3DXVec3Minimize(&minimum, &minimum, &position);
        }
    }
    VYR_SetBox(m_OrigBoundBox, maximum, minimum);
    m_bBoundDirty = true;
    return true;
}

D3DXMATRIX* CVYRShape::GetOriGeomMatrix(D3DXMATRIX* out) const {
    *out = m_OriGeomMatrix;
    return out;
}

void CVYRShape::SaveOriginalGeomMatrix(const D3DXMATRIX* matrix) {
    m_OriGeomMatrix = *matrix;
    VYR_BoundTransform(m_OrigBoundBox, m_OrigBoundBox, *matrix);
}

// A second call does not remove the geometry again, because m_bGeomRegistered is cleared; this
// matters since the destructor calls it too. The result is true whatever the slots report.
bool CVYRShape::DeleteDeviceObjects() {
    bool released = true;
    for (const TextureSlot slot : {TextureSlot::Base, TextureSlot::Bump, TextureSlot::Env}) {
        ReleaseSlot(slot, released);
    }
    m_LightMapTex.Reset();
    m_pLightMapShape.reset();
    m_LightMapCoordVB.Reset();
    // With the pool already gone there is nothing to give the reference back to; the flag is
    // cleared below all the same.
    if (m_bGeomRegistered && VYR_MeshPools().geometry != nullptr) {
        VYR_MeshPools().geometry->Remove(m_GeomID);
    }
    m_SilhouetteVtx.clear();
    m_bGeomRegistered = false;
    return true;
}

// The pool references, the light-map coordinates and the baking mesh are kept; of the mesh's own
// objects just the baked texture goes.
bool CVYRShape::InvalidateDeviceObjects() {
    m_LightMapTex.Reset();
    m_bLightMapDirty = true;
    return CVYRNode::InvalidateDeviceObjects();
}

// The counterpart of ReleaseGLObjects that calls Abandon where the other calls Reset. The baking
// mesh must abandon its names before it is destroyed, because its destructor runs
// DeleteDeviceObjects, which resets them in the ordinary way. Neither method gives back this
// shape's pool references.
void CVYRShape::AbandonGLObjects() {
    CVYRNode::AbandonGLObjects();
    m_LightMapTex.Abandon();
    m_LightMapCoordVB.Abandon();
    // The baking mesh holds names of its own; its pooled geometry was made again with the pool.
    if (m_pLightMapShape != nullptr) m_pLightMapShape->AbandonGLObjects();
    m_pLightMapShape.reset();
    m_bLightMapDirty = true;
}

void CVYRShape::ReleaseGLObjects() {
    CVYRNode::ReleaseGLObjects();
    m_LightMapTex.Reset();
    m_LightMapCoordVB.Reset();
    m_pLightMapShape.reset();
    m_bLightMapDirty = true;
}

// The caller owns the returned node. Until release() the unique_ptr holds it, so if a step throws,
// the copy's destructor gives back the references taken so far.
CVYRNode* CVYRShape::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRShape>();
    BeginClone(copy.get());
    CloneData(copy.get(), withGeometry);
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

// The light-map texture, its coordinates, the baking mesh, the active lights and the silhouette
// cache are not copied; they remain the target's own.
void CVYRShape::CloneData(CVYRShape* target, bool withGeometry) const {
    target->m_SpecularMapID = m_SpecularMapID;
    target->m_fSpecularPower = m_fSpecularPower;
    target->m_bGeomValid = m_bGeomValid;
    target->m_bTexValid = m_bTexValid;
    target->m_bBumpValid = m_bBumpValid;
    TexturePool* textures = VYR_MeshPools().textures;
    for (const TextureSlot slot : {TextureSlot::Base, TextureSlot::Bump, TextureSlot::Env}) {
        // The target's own reference goes first: it may have held a texture before.
        bool released = true;
        target->ReleaseSlot(slot, released);
        // This copies the texture ID and cached index but takes no reference; the AddRef below
        // gives the target one of its own.
        target->Slot(slot) = Slot(slot);
        const bool inUse = IsSlotInUse(slot);
        // A reference that the pool refuses (the unit is gone) is not held.
        target->SlotInUse(slot) =
            inUse && textures != nullptr && textures->AddRef(Slot(slot).TexID);
    }
    target->SetEnvMapFactor(m_fEnvMapFactor);
    target->m_TriCount = m_TriCount;
    if (withGeometry) {
        GeometryPool* geometry = VYR_MeshPools().geometry;
        // If both meshes already share the unit, the source's reference keeps it alive between
        // this Remove and the AddRef below.
        if (target->m_bGeomRegistered && geometry != nullptr) {
            geometry->Remove(target->m_GeomID);
        }
        target->m_GeomID = m_GeomID;
        target->m_GeomPoolIdx = m_GeomPoolIdx;
        // Set only when AddRef succeeds, so that the target never gives back a reference it did
        // not receive.
        target->m_bGeomRegistered =
            m_bGeomRegistered && geometry != nullptr && geometry->AddRef(m_GeomID);
    }
    target->m_OriGeomMatrix = m_OriGeomMatrix;
    target->m_OrigBoundBox = m_OrigBoundBox;
    target->m_bBillboard = m_bBillboard;
    target->m_BillboardMatrix = m_BillboardMatrix;
    target->m_fBillboardAngle = m_fBillboardAngle;
    target->m_BillboardType = m_BillboardType;
    target->m_bBillboardSymmetry = m_bBillboardSymmetry;
    std::copy(std::begin(m_RenderState), std::end(m_RenderState), target->m_RenderState);
    target->m_bBlend = m_bBlend;
    std::copy(std::begin(m_BlendState), std::end(m_BlendState), target->m_BlendState);
    target->m_bAlphaTest = m_bAlphaTest;
    std::copy(std::begin(m_AlphaTestState), std::end(m_AlphaTestState), target->m_AlphaTestState);
    target->m_bMaterial = m_bMaterial;
    target->m_Material = m_Material;
    target->m_bColor = m_bColor;
    target->m_Color = m_Color;
    target->m_bSubdivide = m_bSubdivide;
    target->m_SubdivideFactor = m_SubdivideFactor;
    target->m_bLightMap = m_bLightMap;
    target->m_LightMapOption = m_LightMapOption;
    target->m_LightMapWidth = m_LightMapWidth;
    target->m_LightMapHeight = m_LightMapHeight;
    target->m_fLampEmissiveFactor = m_fLampEmissiveFactor;
    target->m_bPerviousToLight = m_bPerviousToLight;
    target->m_bLightEffect = m_bLightEffect;
    target->m_bGeomCenterDummy = m_bGeomCenterDummy;
}

// A cached index of -1 is accepted, as it merely means that the unit has not been found yet. A
// geometry ID of -1 is not, so a mesh without geometry is listed.
bool CVYRShape::VerifyID(std::vector<CVYRNode*>& bad) {
    bool sound = m_GeomID >= 0 && m_GeomPoolIdx >= -1;
    for (const TextureSlot slot : {TextureSlot::Base, TextureSlot::Bump, TextureSlot::Env}) {
        if (SlotInUse(slot) && (Slot(slot).TexID < 0 || Slot(slot).PoolIdx < -1)) {
            sound = false;
        }
    }
    if (!sound) {
        bad.push_back(this);
    }
    // The node's check stands first: with the operands swapped, an unsound mesh would
    // short-circuit and its children would go unchecked.
    return CVYRNode::VerifyID(bad) && sound;
}

// ---- Properties ----

D3DMATERIAL9* CVYRShape::GetMaterial(D3DMATERIAL9* out) const {
    *out = m_Material;
    return out;
}

void CVYRShape::SetMaterial(const D3DMATERIAL9& material, bool alsoColor) {
    m_Material = material;
    m_bMaterial = true;
    if (alsoColor) {
        const D3DXCOLOR diffuse(material.Diffuse);
        // The alpha given here is masked off on the next line, so transparency survives a change
        // of material: red diffuse on 0x80FFFFFF gives 0x80FF0000.
        const auto rgb = static_cast<uint32_t>(D3DXCOLOR(diffuse.r, diffuse.g, diffuse.b, 0.0f));
        m_Color = (m_Color & 0xFF000000U) | (rgb & 0x00FFFFFFU);
    }
    ClearAllVisitMarks();
    ReportLightChanged();
}

// The alpha in argb is ignored: 0x00FF0000 on 0xFFFFFFFF gives 0xFFFF0000.
void CVYRShape::SetDiffuseColor(uint32_t argb, bool alsoMaterial) {
    m_Color = (m_Color & 0xFF000000U) | (argb & 0x00FFFFFFU);
    m_bColor = true;
    if (alsoMaterial) {
        // Unpacked from the merged m_Color, not from argb, so the diffuse alpha carries the
        // current transparency.
        m_Material.Diffuse = D3DXCOLOR(m_Color);
    }
}

void CVYRShape::SetTransparencyFactor(float transparency) {
    // NaN counts as opaque.
    const float t = transparency > 0.0f ? std::min(transparency, 1.0f) : 0.0f;
    // The cast truncates: t = 0.25 gives 191.25, stored as 191.
    const auto alpha = static_cast<uint32_t>((1.0f - t) * 255.0f);
    m_Color = (m_Color & 0x00FFFFFFU) | (alpha << 24);
    ReportShadowChanged(0);
}

// The alpha byte is the sole store of the factor, so it comes back in steps of 1/255: 0.25, stored
// as 191, returns as about 0.251. Don't compare it for equality with the value set.
float CVYRShape::GetTransparencyFactor() const {
    return 1.0f - static_cast<float>(m_Color >> 24) / 255.0f;
}

// Switching the test off keeps the last comparison and reference in the state block.
void CVYRShape::EnableAlphaTest(bool on, uint32_t compare, float reference) {
    m_bAlphaTest = on;
    if (on) {
        m_AlphaTestState[0] = compare;
        // The word holds the float's bits, not a converted integer: 0.5 is stored as 0x3F000000.
        // Readers must copy the bits back in the same way.
        std::memcpy(&m_AlphaTestState[1], &reference, sizeof reference);
    }
}

void CVYRShape::EnableBillboard(bool on, int32_t type) {
    // An unchanged request returns early, which spares the bound and shadow reports.
    if (on == m_bBillboard && type == m_BillboardType) {
        return;
    }
    m_bBillboard = on;
    m_BillboardType = type;
    ReportBoundChanged();
    ReportShadowChanged(2);
}

void CVYRShape::SetBillboardSymmetry(bool symmetric) {
    if (symmetric == m_bBillboardSymmetry) {
        return;
    }
    m_bBillboardSymmetry = symmetric;
    // Symmetry on a mesh that is not a billboard is just stored; EnableBillboard makes the reports
    // when billboarding is switched on.
    if (m_bBillboard) {
        ReportBoundChanged();
        ReportShadowChanged(2);
    }
}

void CVYRShape::EnableTwoSides(bool twoSided) {
    m_RenderState[1] = twoSided ? kCullTwoSided : kCullOneSided;
}

void CVYRShape::SetEnvMapFactor(float factor) {
    // Written so that NaN fails the comparison and becomes 0.
    m_fEnvMapFactor = factor > 0.0f ? std::min(factor, 1.0f) : 0.0f;
}

// The alpha in m_Color plays no part here: SetTransparencyFactor alone does not make the mesh
// count as transparent, m_bBlend must be set too. A key alpha of 0.995 still counts as opaque,
// 0.98 does not.
bool CVYRShape::IsTransparencyInternal() const {
    return m_bBlend || (m_bKeyAlpha && m_KeyAlpha < 0.99f);
}

// ---- Slot access ----

TEX_DESC& CVYRShape::Slot(TextureSlot slot) {
    // Base leaves the switch for the final return, which also serves a value outside the
    // enumeration, so each path yields a valid reference.
    switch (slot) {
        case TextureSlot::Bump: return m_BumpDesc;
        case TextureSlot::Env: return m_EnvDesc;
        case TextureSlot::Base: break;
    }
    return m_TexDesc;
}

// The slot mapping must stay the same as in the non-const overload and in the flag accessors
// below, or a descriptor would be paired with another slot's flag.
const TEX_DESC& CVYRShape::Slot(TextureSlot slot) const {
    switch (slot) {
        case TextureSlot::Bump: return m_BumpDesc;
        case TextureSlot::Env: return m_EnvDesc;
        case TextureSlot::Base: break;
    }
    return m_TexDesc;
}

bool CVYRShape::IsSlotInUse(TextureSlot slot) const {
    switch (slot) {
        case TextureSlot::Bump: return m_bHasBumpMap;
        case TextureSlot::Env: return m_bHasEnvMap;
        case TextureSlot::Base: break;
    }
    return m_bHasTexture;
}

// Writing through this reference changes the flag alone. Whoever sets it must already hold a
// texture reference for the slot, as CloneData does by assigning the result of AddRef.
bool& CVYRShape::SlotInUse(TextureSlot slot) {
    switch (slot) {
        case TextureSlot::Bump: return m_bHasBumpMap;
        case TextureSlot::Env: return m_bHasEnvMap;
        case TextureSlot::Base: break;
    }
    return m_bHasTexture;
}

// Separate from the in-use flag: validity records the last render-source check and says nothing
// about who holds a reference.
bool& CVYRShape::SlotValid(TextureSlot slot) {
    switch (slot) {
        case TextureSlot::Bump: return m_bBumpValid;
        case TextureSlot::Env: return m_bEnvValid;
        case TextureSlot::Base: break;
    }
    return m_bTexValid;
}

}  // namespace vyr
