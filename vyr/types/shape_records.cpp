// The mesh node's record list: the part of a scene file after the node's list.

#include <cstdint>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_record_tags.h"

namespace vyr {

namespace {

// The header words of the file being read; the current writer's outside a load.
uint32_t LoadingVersion() {
    // Outside a load the header may describe no file at all, so the writer's constants stand in;
    // the null check also lets this run before a context exists.
    return gpVYR != nullptr && gpVYR->m_bLoading ? gpVYR->m_FileHeader.dwVersion
                                                 : kSceneFileVersion;
}
uint32_t LoadingFormat() {
    return gpVYR != nullptr && gpVYR->m_bLoading ? gpVYR->m_FileHeader.dwFormat : kSceneFileFormat;
}

// Slot transforms came with version 0x0009001E; older files hold stray values there.
void ResetSlotTransform(TEX_DESC& slot) {
    slot.Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    slot.Rotation = 0.0f;
    slot.Translation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// The cached index of a pool entry, refreshed by ID, and its usage mark for the saver.
template <class Pool>
int32_t RefreshPoolIdx(const Pool* pool, int32_t id, int32_t cached, std::vector<uint8_t>* usage) {
    // With no pool there is nothing to check against: the cached index stays as it was and no
    // usage is marked.
    if (pool == nullptr) {
        return cached;
    }
    // The index is only a shortcut and the ID decides. With cached 4 and id 9, entry 4 is kept if
    // it still has ID 9; otherwise the pool is searched and the result, even a negative one for an
    // ID not found, replaces the 4.
    if (pool->GetID(cached) != id) {
        cached = pool->FindIdx(id);
    }
    VYR_MarkUsage(usage, cached);
    return cached;
}

}  // namespace

// One list serves both directions: SaveLocalData passes a writer that stores each member as it is
// named, LoadLocalData a table that ties tag to member before anything is read. A member added
// here is therefore both saved and loaded. The order of the calls is the order of the records in
// the file.
template <class Records>
void CVYRShape::DescribeRecords(Records& records) {
    records.Field(MeshTag::bHasTexture, m_bHasTexture);
    records.Field(MeshTag::TexDesc, m_TexDesc);
    records.Field(MeshTag::bHasBumpMap, m_bHasBumpMap);
    records.Field(MeshTag::BumpDesc, m_BumpDesc);
    records.Field(MeshTag::bHasEnvMap, m_bHasEnvMap);
    records.Field(MeshTag::EnvDesc, m_EnvDesc);
    records.Field(MeshTag::EnvMapFactor, m_fEnvMapFactor);
    records.Field(MeshTag::bSubdivide, m_bSubdivide);
    records.Field(MeshTag::SubdivideFactor, m_SubdivideFactor);
    records.Field(MeshTag::bLightMap, m_bLightMap);
    records.Field(MeshTag::LightMapOption, m_LightMapOption);
    records.Field(MeshTag::LightMapWidth, m_LightMapWidth);
    records.Field(MeshTag::LightMapHeight, m_LightMapHeight);
    // The tags step back to 9 here. A record is known by its number and not by its place, so a new
    // member needs a number that no current or old tag uses, not the next one in line.
    records.Field(MeshTag::TriCount, m_TriCount);
    records.Field(MeshTag::GeomID, m_GeomID);
    records.Field(MeshTag::GeomPoolIdx, m_GeomPoolIdx);
    records.Field(MeshTag::bBillboard, m_bBillboard);
    records.Field(MeshTag::BillboardMatrix, m_BillboardMatrix);
    records.Field(MeshTag::BillboardAngle, m_fBillboardAngle);
    records.Field(MeshTag::BillboardType, m_BillboardType);
    records.Field(MeshTag::bBillboardSymmetry, m_bBillboardSymmetry);
    records.Field(MeshTag::RenderState, m_RenderState);
    records.Field(MeshTag::bBlend, m_bBlend);
    records.Field(MeshTag::BlendState, m_BlendState);
    records.Field(MeshTag::bAlphaTest, m_bAlphaTest);
    records.Field(MeshTag::AlphaTestState, m_AlphaTestState);
    records.Field(MeshTag::bMaterial, m_bMaterial);
    records.Field(MeshTag::Material, m_Material);
    records.Field(MeshTag::bColor, m_bColor);
    records.Field(MeshTag::Color, m_Color);
    records.Field(MeshTag::bLightEffect, m_bLightEffect);
    records.Field(MeshTag::OriGeomMatrix, m_OriGeomMatrix);
    records.Field(MeshTag::OrigBoundBox, m_OrigBoundBox);
    records.Field(MeshTag::LampEmissiveFactor, m_fLampEmissiveFactor);
    records.Field(MeshTag::bPerviousToLight, m_bPerviousToLight);
    records.Field(MeshTag::bGeomCenterDummy, m_bGeomCenterDummy);
}

// The pool indices are refreshed before any record is written, because they travel in the file:
// three inside the slot descriptors and one as GeomPoolIdx. The same step marks the pool entries
// this mesh uses.
bool CVYRShape::SaveLocalData(io::Writer& writer) {
    const MeshPools& pools = VYR_MeshPools();
    for (const TextureSlot slot : {TextureSlot::Base, TextureSlot::Bump, TextureSlot::Env}) {
        // A slot not in use is still written, but with the index it happens to hold, and its
        // texture gets no usage mark from this mesh.
        if (SlotInUse(slot)) {
            TEX_DESC& desc = Slot(slot);
            desc.PoolIdx =
                RefreshPoolIdx(pools.textures, desc.TexID, desc.PoolIdx, pools.textureUsage);
        }
    }
    m_GeomPoolIdx = RefreshPoolIdx(pools.geometry, m_GeomID, m_GeomPoolIdx, pools.geometryUsage);

    io::RecordWriter<MeshTag> records(writer);
    DescribeRecords(records);
    records.EndList();
    // No record is checked on its own; the writer's state after the end of the list decides for
    // all of them.
    return writer.Ok();
}

// Each record passes through up to three stages: old tags are handled by hand, current ones are
// read into their member through the table, and some members are then adjusted for the file's age.
// A member without a record in the file keeps the value it had.
bool CVYRShape::LoadLocalData(io::Reader& reader) {
    const uint32_t version = LoadingVersion();
    const uint32_t format = LoadingFormat();
    io::RecordFields<MeshTag> fields;
    DescribeRecords(fields);

    const bool listRead = io::ReadRecordList<MeshTag>(reader, [&](MeshTag tag, int32_t /*size*/) {
        using io::RecordResult;
        switch (tag) {
            case MeshTag::Old5:
            case MeshTag::Old6:
            case MeshTag::Old7:
            case MeshTag::Old8:
            case MeshTag::Old41:
            // The four bytes must be consumed although nobody wants them, or the next record would
            // be read from the wrong place.
            case MeshTag::Old42: return reader.Skip(4) ? RecordResult::Read : RecordResult::Failed;
            case MeshTag::OldReflection:
                // LoadEntireData reads the node's part first, so an old record found here replaces
                // what that part set.
                return reader.Read(m_bReflection) ? RecordResult::Read : RecordResult::Failed;
            case MeshTag::OldReflectionFactor:
                return reader.Read(m_ReflectionFactor) ? RecordResult::Read : RecordResult::Failed;
            case MeshTag::OldReflectList: {
                uint32_t count = 0;
                std::vector<uint32_t> ids;
                // The IDs go into a local list first, so a failed read leaves m_ReflectList as it
                // was. A count of 0 is valid and empties it.
                if (!reader.ReadCount(count, sizeof(uint32_t)) || !reader.ReadArray(ids, count)) {
                    return RecordResult::Failed;
                }
                m_ReflectList.clear();
                for (const uint32_t id : ids) {
                    m_ReflectList.push_back(NODE_INFO{id, -1});
                }
                return RecordResult::Read;
            }
            default: break;
        }
        const RecordResult result = fields.Read(reader, tag);
        // The adjustments below may only touch a member that was just filled; any other result
        // goes back to the list reader unchanged.
        if (result != RecordResult::Read) {
            return result;
        }
        switch (tag) {
            case MeshTag::TexDesc:
                // The flags come in with the descriptor and are overridden here. With bDirty set,
                // the next draw builds the texture matrix anew instead of using one that belongs
                // to the former descriptor.
                m_TexDesc.bMatrix = 1;
                if (version <= kVersionOfUntransformedSlots) ResetSlotTransform(m_TexDesc);
                m_TexDesc.bDirty = 1;
                break;
            case MeshTag::BumpDesc:
            case MeshTag::EnvDesc: {
                TEX_DESC& desc = tag == MeshTag::BumpDesc ? m_BumpDesc : m_EnvDesc;
                desc.bMatrix = 1;
                // The two gates are independent, one on the format and one on the version. Format
                // 0x01000305 gets the identity and 0x01000306 keeps its stored matrix; version
                // 0x0009001D is reset and 0x0009001E is not.
                if (format <= kFormatWithoutSlotMatrix) desc.Matrix = Identity();
                if (version <= kVersionOfUntransformedSlots) ResetSlotTransform(desc);
                if (tag == MeshTag::BumpDesc) desc.bDirty = 1;
                break;
            }
            case MeshTag::bBillboard:
            case MeshTag::bLightEffect:
                // A billboard is never lit, whatever the order of the two records.
                if (m_bBillboard) m_bLightEffect = false;
                break;
            // SpecularMapTexture compares this copy with the material's power to see whether its
            // map is out of date, so both start out equal.
            case MeshTag::Material: m_fSpecularPower = m_Material.Power; break;
            case MeshTag::EnvMapFactor: SetEnvMapFactor(m_fEnvMapFactor); break;
            default: break;
        }
        return RecordResult::Read;
    });
    if (!listRead) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYRShape->LoadLocalData() => damaged mesh record!\n");
        return false;
    }
    // This needs m_BoundBox to be loaded already, which is why the node's part has to be read
    // before the mesh's.
    if (version <= kVersionWithoutOrigBound) {
        m_OrigBoundBox = m_BoundBox;
    }
    // The pool section counts the file's reference on the unit.
    m_bGeomRegistered = true;
    return true;
}

// The node's part comes first and a failure there stops the mesh's part from being written.
// LoadEntireData relies on this order.
bool CVYRShape::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && SaveLocalData(writer);
}

bool CVYRShape::LoadEntireData(io::Reader& reader) {
    return CVYRNode::LoadLocalData(reader) && LoadLocalData(reader);
}

}  // namespace vyr
