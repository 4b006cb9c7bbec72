// The mesh node's texture slots, their source images and the edits of its geometry.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/io/file.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"
#include "vyr/util/transform_array.h"

namespace vyr {

namespace {

// Checked before an int is cast to TextureSlot, so the slot functions get no value outside the
// enumeration from callers who pass a number.
bool IsSlotNumber(int slot) {
    return slot >= 0 && slot < kTextureSlotCount;
}

// Smaller amplitude changes are ignored: going from 0.5 to 0.505 does not set the bump map again.
constexpr float kAmplitudeTolerance = 0.01f;

}  // namespace

bool CVYRShape::SetTexture(int slot, const std::string& name, long offset) {
    if (!IsSlotNumber(slot)) {
        return false;
    }
    return SetSlotImage(static_cast<TextureSlot>(slot), name, nullptr, 0, offset);
}

bool CVYRShape::SetTexture(int slot, const std::string& name, const uint8_t* bytes,
                           unsigned length) {
    if (!IsSlotNumber(slot)) {
        return false;
    }
    return SetSlotImage(static_cast<TextureSlot>(slot), name, bytes, length, -1);
}

// Returns the image name and, if asked, its offset in the temporary file. An empty result means a
// bad slot number, an unused slot or a unit no longer in the pool; offset is then left untouched.
std::string CVYRShape::GetTexture(int slot, long* offset) {
    if (!IsSlotNumber(slot)) {
        return {};
    }
    const auto which = static_cast<TextureSlot>(slot);
    if (!SlotInUse(which)) {
        return {};
    }
    const TexturePool* pool = VYR_MeshPools().textures;
    TEX_DESC& desc = Slot(which);
    if (pool == nullptr) {
        desc.PoolIdx = -1;
    } else if (pool->GetID(desc.PoolIdx) != desc.TexID) {
        // The cached index goes stale when units move in the pool, while the ID stays with its
        // unit. If unit 7 moves from index 3 to 2, index 3 no longer yields 7 and the search finds
        // 2.
        desc.PoolIdx = pool->FindIdx(desc.TexID);
    }
    SlotValid(which) = desc.PoolIdx >= 0;
    if (desc.PoolIdx < 0) {
        return {};
    }
    if (offset != nullptr) {
        *offset = pool->GetOffsetInTempFile(desc.PoolIdx);
    }
    return pool->GetFileName(desc.PoolIdx);
}

bool CVYRShape::SetTexture(const std::string& name, long offset) {
    return SetSlotImage(TextureSlot::Base, name, nullptr, 0, offset);
}
bool CVYRShape::SetTexture(const std::string& name, const uint8_t* bytes, unsigned length) {
    return SetSlotImage(TextureSlot::Base, name, bytes, length, -1);
}
bool CVYRShape::SetBumpMap(const std::string& name, long offset) {
    return SetSlotImage(TextureSlot::Bump, name, nullptr, 0, offset);
}
// The amplitude is stored first and stays even if the image cannot be set.
bool CVYRShape::SetBumpMap(const std::string& name, float amplitude, long offset) {
    m_BumpDesc.BumpAmplitude = amplitude;
    return SetBumpMap(name, offset);
}
bool CVYRShape::SetBumpMap(const std::string& name, const uint8_t* bytes, unsigned length) {
    return SetSlotImage(TextureSlot::Bump, name, bytes, length, -1);
}
bool CVYRShape::SetBumpMap(const std::string& name, const uint8_t* bytes, unsigned length,
                           float amplitude) {
    m_BumpDesc.BumpAmplitude = amplitude;
    return SetBumpMap(name, bytes, length);
}
bool CVYRShape::SetEnvMap(const std::string& name, long offset) {
    return SetSlotImage(TextureSlot::Env, name, nullptr, 0, offset);
}
bool CVYRShape::SetEnvMap(const std::string& name, const uint8_t* bytes, unsigned length) {
    return SetSlotImage(TextureSlot::Env, name, bytes, length, -1);
}

bool CVYRShape::SetBumpAmplitude(float amplitude) {
    // Written as a negated comparison so that a NaN amplitude also ends here and is not stored.
    if (!(std::fabs(m_BumpDesc.BumpAmplitude - amplitude) > kAmplitudeTolerance)) {
        return true;
    }
    m_BumpDesc.BumpAmplitude = amplitude;
    if (m_bHasBumpMap) {
        // The image is read back from its own record before the old unit is let go. A unit that
        // is gone gives no name, and the slot is then let go.
        long offset = -1;
        const std::string name = GetBumpMap(&offset);
        SetBumpMap(name, offset);
    }
    return true;
}

// Clears the slot's flags whether or not the pool could remove the unit. A failure turns result
// false; an unused slot leaves it as it was.
void CVYRShape::ReleaseSlot(TextureSlot slot, bool& result) {
    if (!SlotInUse(slot)) {
        return;
    }
    TexturePool* pool = VYR_MeshPools().textures;
    // Remove stands before result in the chain, so the unit is removed even if result is already
    // false.
    result = pool != nullptr && pool->Remove(Slot(slot).TexID) && result;
    SlotInUse(slot) = false;
    SlotValid(slot) = false;
}

// The common path of all image setters. An empty name just clears the slot. Bytes, when given, are
// registered directly; otherwise the image is looked up by name and offset. If registration fails,
// the old image is gone too and the slot ends up unused. False can also come back with the new
// image in place, when removing the old unit failed.
bool CVYRShape::SetSlotImage(TextureSlot slot, const std::string& name, const uint8_t* bytes,
                             unsigned length, long offset) {
    TexturePool* pool = VYR_MeshPools().textures;
    if (name.empty()) {
        bool result = true;
        ReleaseSlot(slot, result);
        return result;
    }
    // The new image is registered before the old one is let go: both may be the same unit's
    // record in the temporary file.
    int32_t index = -1;
    if (pool != nullptr && gpVYR != nullptr) {
        if (bytes != nullptr) {
            // The pool takes a 32-bit offset, so a larger one is not registered and ends as a
            // failure below.
            index = pool->Register(name, std::span<const uint8_t>(bytes, length),
                                   gpVYR->m_NextTexID, VYR_MeshPools().texPixel);
        } else if (offset <= INT32_MAX) {
            index = pool->Register(name, static_cast<int32_t>(offset), gpVYR->m_NextTexID,
                                   VYR_MeshPools().texPixel);
        }
    }
    // Letting go of the old unit may move the new one down in the pool: it is held by its ID.
    const int32_t id = index >= 0 ? pool->GetID(index) : -1;
    bool result = true;
    ReleaseSlot(slot, result);
    if (index < 0) {
        // Indexed by the slot's value, so the order has to match TextureSlot.
        static constexpr const char* kMessages[] = {
            "VYR ErrMsg: CVYRShape->SetTexture() => set texture failed!!\n",
            "VYR ErrMsg: CVYRShape->SetBumpMap() => set bump map failed!!\n",
            "VYR ErrMsg: CVYRShape->SetEnvMap() => set environment map failed!!\n"};
        VYR_OutputErrMsg(kMessages[static_cast<int>(slot)]);
        return false;
    }
    TEX_DESC& desc = Slot(slot);
    desc.TexID = id;
    // Looked up again by ID, since the index from Register may have shifted during the release.
    desc.PoolIdx = pool->FindIdx(id);
    desc.bDirty = 1;
    SlotInUse(slot) = true;
    SlotValid(slot) = true;
    // A mesh with texture geometry is converted once, when it first gets a bump map; one without
    // it is left alone.
    if (slot == TextureSlot::Bump && IsTextureGeometry() && !IsBumpGeometry()) {
        ConvertToBumpGeometry();
    }
    return result;
}

// Returns false and leaves out untouched if the slot is unused or no matrix was set for it.
bool CVYRShape::GetSlotMatrix(TextureSlot slot, D3DXMATRIX* out) const {
    if (!IsSlotInUse(slot) || Slot(slot).bMatrix == 0) {
        return false;
    }
    *out = Slot(slot).Matrix;
    return true;
}

// Unlike the scale, rotation and translation setters below, this one refuses a slot that has no
// image.
bool CVYRShape::SetSlotMatrix(TextureSlot slot, const D3DXMATRIX& matrix) {
    if (!SlotInUse(slot)) {
        return false;
    }
    TEX_DESC& desc = Slot(slot);
    desc.Matrix = matrix;
    desc.bMatrix = 1;
    desc.bDirty = 1;
    return true;
}

// Stores the part and raises the flags; Matrix itself is not recomputed here. The slot need not be
// in use, so the parts can be set before the image.
void CVYRShape::SetSlotScale(TextureSlot slot, const D3DXVECTOR3& scale) {
    Slot(slot).Scale = scale;
    Slot(slot).bMatrix = 1;
    Slot(slot).bDirty = 1;
}

void CVYRShape::SetSlotRotation(TextureSlot slot, float rotation) {
    Slot(slot).Rotation = rotation;
    Slot(slot).bMatrix = 1;
    Slot(slot).bDirty = 1;
}

void CVYRShape::SetSlotTranslation(TextureSlot slot, const D3DXVECTOR3& translation) {
    Slot(slot).Translation = translation;
    Slot(slot).bMatrix = 1;
    Slot(slot).bDirty = 1;
}

// Copies the image record at this offset of the temporary file. Negative offsets are refused.
bool CVYRShape::SaveSrcTextureToFile(const std::string& path, long offset) {
    const TexturePool* pool = VYR_MeshPools().textures;
    std::vector<uint8_t> bytes;
    if (pool == nullptr || offset < 0 || !pool->TempFile().Read(offset, bytes)) {
        return false;
    }
    // Written beside the target and moved over it once whole: a failed save leaves no half file.
    io::ReplacingFile file;
    if (!file.Open(path)) {
        return false;
    }
    io::Writer writer(file.File());
    writer.Write(bytes.data(), bytes.size());
    // Commit is reached only if the write succeeded, so a failed write does not replace the
    // target.
    return writer.Ok() && file.Commit();
}

// GetTexture refreshes the pool index before giving the offset, so the record read belongs to the
// slot's current unit.
bool CVYRShape::SaveSlotToFile(TextureSlot slot, const std::string& path) {
    long offset = -1;
    if (GetTexture(static_cast<int>(slot), &offset).empty()) {
        return false;
    }
    return SaveSrcTextureToFile(path, offset);
}

bool CVYRShape::SaveTextureToFile(const std::string& path) {
    return SaveSlotToFile(TextureSlot::Base, path);
}
bool CVYRShape::SaveBumpMapToFile(const std::string& path) {
    return SaveSlotToFile(TextureSlot::Bump, path);
}
bool CVYRShape::SaveEnvMapToFile(const std::string& path) {
    return SaveSlotToFile(TextureSlot::Env, path);
}

// Copies the mesh out and widens its indices to unsigned. Negative counts become zero before the
// cast, which would otherwise turn them into huge sizes. Four vertices of 32 bytes claim 128, but
// an array of 100 yields 100.
bool CVYRShape::GetGeometry(uint32_t& fvf, std::vector<uint8_t>& vertexBytes,
                            std::vector<unsigned>& indices) {
    GEOMETRY_UNIT unit;
    if (!GetGeomUnit(unit) || unit.Vertices.empty()) {
        return false;
    }
    // Bounded by the unit's own arrays, whatever its counts say.
    const size_t vertexLength =
        std::min(unit.Vertices.size(), static_cast<size_t>(std::max(unit.VtxCount, 0)) *
                                           static_cast<size_t>(std::max(unit.Stride, 0)));
    const size_t indexCount =
        std::min(static_cast<size_t>(std::max(unit.IdxCount, 0)),
                 unit.Indices.size() / static_cast<size_t>(IndexSize(unit.IdxFormat)));
    fvf = unit.FVF;
    vertexBytes.assign(unit.Vertices.data(), unit.Vertices.data() + vertexLength);
    indices.resize(indexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        indices[i] = IndexAt(unit.Indices.data(), unit.IdxFormat, i);
    }
    return true;
}

// Applies m to the vertices as if in the coordinates reached after space's own matrix, or at the
// root when space is null. Node matrices stay as they are; the geometry is rewritten. Nothing is
// changed if space is not this node or an ancestor, or if a matrix has no inverse.
bool CVYRShape::ApplyMatrix(const D3DXMATRIX& m, const CVYRNode* space) {
    D3DXMATRIX chain = Identity();
    bool metSpace = false;
    for (CVYRNode* node = this; node != nullptr; node = node->GetParent()) {
        D3DXMATRIX local;
        chain *= *node->GetMatrix(&local, false);
        if (node == space) {
            metSpace = true;
            break;
        }
    }
    if (!metSpace && space != nullptr) {
        return false;
    }
    D3DXMATRIX inverseChain;
    D3DXMATRIX inverseOri;
    if (D3DXMatrixInverse(&inverseChain, nullptr, &chain) == nullptr ||
        D3DXMatrixInverse(&inverseOri, nullptr, &m_OriGeomMatrix) == nullptr) {
        return false;
    }
    // The transform in the mesh's own space, and in the space of its stored vertices.
    D3DXMATRIX local = chain;
    local *= m;
    local *= inverseChain;
    BOUNDBOX box = m_OrigBoundBox;
    VYR_BoundTransform(box, box, local);
    D3DXMATRIX vertexMatrix = m_OriGeomMatrix;
    vertexMatrix *= local;
    vertexMatrix *= inverseOri;

    uint32_t fvf = 0;
    std::vector<uint8_t> vertices;
    std::vector<unsigned> indices;
    if (!GetGeometry(fvf, vertices, indices)) {
        return false;
    }
    const int stride = VYR_GetVtxSize(fvf);
    if (stride <= 0 || indices.size() < 3) {
        return false;
    }
    // Whole vertices only: 100 bytes at a stride of 32 count as 3.
    const auto count = static_cast<uint32_t>(vertices.size() / static_cast<size_t>(stride));
    auto* positions = reinterpret_cast<D3DXVECTOR3*>(vertices.data());
    VYR_TransformCoordArray(positions, static_cast<uint32_t>(stride), positions,
                            static_cast<uint32_t>(stride), &vertexMatrix, count);
    const int normal = VertexNormalOffset(fvf);
    // The normal has to fit inside the stride, or the transform would run into the next vertex.
    if (normal >= 0 && normal + static_cast<int>(sizeof(D3DXVECTOR3)) <= stride) {
        auto* normals = reinterpret_cast<D3DXVECTOR3*>(vertices.data() + normal);
        VYR_TransformNormalArray(normals, static_cast<uint32_t>(stride), normals,
                                 static_cast<uint32_t>(stride), &vertexMatrix, count);
    }
    // A mirroring matrix turns the triangles inside out, so the winding is reversed: 0, 1, 2
    // becomes 2, 1, 0. Testing m is enough, as the chain and its inverse cancel in the
    // determinant, and so do m_OriGeomMatrix and its inverse.
    if (D3DXMatrixDeterminant(&m) < 0.0f) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::swap(indices[i], indices[i + 2]);
        }
    }
    const bool set = SetGeometry(vertices.data(), count, fvf, indices.data(),
                                 static_cast<unsigned>(indices.size()));
    // The box is replaced only once the new geometry is accepted, so a failure leaves the old one.
    if (set) {
        m_OrigBoundBox = box;
    }
    return set;
}

// Asking for the current state does nothing. A real change in either direction marks the light map
// and the active lights dirty, while the texture is dropped only on stopping.
bool CVYRShape::StopGenerateLightMap(bool stop) {
    if (stop == m_bStopLightMap) {
        return true;
    }
    if (stop) {
        m_LightMapTex.Reset();
    }
    m_bLightMapDirty = true;
    m_bActiveLightsDirty = true;
    m_bStopLightMap = stop;
    return true;
}

}  // namespace vyr
