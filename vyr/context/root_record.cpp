// The root record: the context's own record list, after the root's node record.

#include <cmath>
#include <cstdint>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/sound.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"

namespace vyr {

namespace {

using io::RecordResult;

// Background sound: uint16 name length, the name, int32 direction, uint8 loop, 16 zero bytes.
constexpr size_t kBkSoundReserved = 16;
constexpr uint32_t kNoSoundEffect = 0xFFFFFFFF;

// The length is tested before Begin, so a name of more than 65535 bytes fails the writer without
// leaving a half-written record. The order of the writes is the order in which ReadBkSound reads.
bool WriteBkSound(io::RecordWriter<RootTag>& records, const SOUND_DESC& sound) {
    if (sound.FileName.size() > UINT16_MAX) {
        return records.Out().Fail();
    }
    const auto open = records.Begin(RootTag::BkSound);
    io::Writer& out = records.Out();
    out.Write(static_cast<uint16_t>(sound.FileName.size()));
    out.WriteText(sound.FileName);
    out.Write(sound.Direction);
    out.Write(sound.bLoop);
    out.WriteZeros(kBkSoundReserved);
    records.End(open);
    return out.Ok();
}

// Gives null as soon as one read falls short, which the caller turns into a failed load. The
// reserved bytes are passed over, not checked.
std::unique_ptr<SOUND_DESC> ReadBkSound(io::Reader& reader) {
    auto sound = std::make_unique<SOUND_DESC>();
    bool loop = false;
    if (!reader.ReadPrefixedText<uint16_t>(sound->FileName) || !reader.Read(sound->Direction) ||
        !reader.Read(loop) || !reader.Skip(kBkSoundReserved)) {
        return nullptr;
    }
    sound->bLoop = loop ? 1 : 0;
    // Neither value is in the record: a loaded sound starts without an effect and as not yet
    // played.
    sound->EffectID = kNoSoundEffect;
    sound->bPlayed = 0;
    return sound;
}

// Conversions of older files' values to percentages; float arithmetic, truncated toward zero.
float OldPercent(float x) {
    return std::trunc(x * 100.0f);
}
// Maps 0.2 to 0 and a span of 1.3 to 100 steps, without clamping: 1.0 gives 61.5 and so 61, while
// 0.1 gives -7.
int32_t OldParam53(float x) {
    return static_cast<int32_t>((x - 0.2f) / 1.3f * 100.0f);
}
// The scale runs backwards, from 100 at 0.2 down to 0 at 1.0: 0.6 gives 50.5, cut to 50, and so
// 50. Below 0.2 the result passes 100: 0.0 gives -24.5, cut to -24, and so 124.
int32_t OldParam54(float x) {
    // Stored files hold the truncated sum, which rounds halves up only for positive values.
    return 100 - static_cast<int32_t>(std::trunc((x - 0.2f) / 0.8f * 100.0f + 0.5f));
}

// Both ends are included. The loaders ask this before their switch, so a tag numbered inside the
// range never reaches a case or a bound field.
bool IsLegacyHMapTag(RootTag tag) {
    const auto stored = static_cast<int32_t>(tag);
    return stored >= static_cast<int32_t>(RootTag::LegacyHMapNodes) &&
           stored <= static_cast<int32_t>(RootTag::LegacyGridColor);
}

}  // namespace

// The results of the single fields are not looked at; writer.Ok() at the end answers for them. The
// sections write to the same writer between the fields, and a failure there leaves at once,
// without the end of the list.
bool CVYR::SaveLocalData(io::Writer& writer) {
    io::RecordWriter<RootTag> records(writer);
    records.Field(RootTag::bClipPlane, m_bClipPlane);
    records.Field(RootTag::WorldClipPlane, m_WorldClipPlane);
    records.Field(RootTag::ClipSpaceClipPlane, m_ClipSpaceClipPlane);
    records.Field(RootTag::NextGeomID, m_NextGeomID);
    records.Field(RootTag::NextTexID, m_NextTexID);
    records.Field(RootTag::DeviceProjMatrix, m_DevProjMat);
    records.Field(RootTag::ProjMatrix, m_ProjMat);
    records.Field(RootTag::CameraMatrix, m_CameraMat);
    records.Field(RootTag::InvCameraMatrix, m_InvCameraMat);
    records.Field(RootTag::ViewMatrix, m_ViewMat);
    // Only the top of the stack is stored. The loader folds it into the root's local matrix
    // instead of rebuilding a stack.
    records.Field(RootTag::StackTop, m_MatrixStack.GetTop());
    records.Field(RootTag::Ambient, m_Ambient);
    records.Field(RootTag::MaxShapeActiveLights, m_MaxShapeActiveLights);
    records.Field(RootTag::MaxHMapShadowLights, m_MaxHMapShadowLights);
    records.Field(RootTag::MaxShadowVolumeLights, m_MaxShadowVolumeLights);
    records.Field(RootTag::MaxReflectionLoopCount, m_MaxReflectionLoopCount);
    // The loader passes over this byte, so m_bBumpEffect keeps its value through a load.
    records.Field(RootTag::bBumpEffect, m_bBumpEffect);
    records.Field(RootTag::RootParam18, m_RootParam18);
    records.Field(RootTag::RootParam19, m_RootParam19);
    records.Field(RootTag::RootParam20, m_RootParam20);
    records.Field(RootTag::RootColor21, m_RootColor21);
    records.Field(RootTag::RootParam55, m_RootParam55);
    records.Field(RootTag::RootParam56, m_RootParam56);
    records.Field(RootTag::RootParam47, m_RootParam47);
    records.Field(RootTag::RootParam48, m_RootParam48);
    records.Field(RootTag::RootParam49, m_RootParam49);
    records.Field(RootTag::RootParam53, m_RootParam53);
    records.Field(RootTag::RootParam54, m_RootParam54);
    if (!Sections().SaveHMapSection(writer)) return false;
    records.Field(RootTag::RootParam32, m_RootParam32);
    records.Field(RootTag::RootParam31, m_RootParam31);
    if (!Sections().SaveOccluderSection(writer)) return false;
    // Stored whether or not it is playing: a loaded sound has no effect until it plays.
    if (m_pBkSound != nullptr && !WriteBkSound(records, *m_pBkSound)) return false;
    records.EndList();
    return writer.Ok();
}

// A merge takes the first branch and returns before the sound and the scalar members are touched.
// A replacing load drops the old sound, binds the plain members to their tags and handles in the
// switch what needs more than a copy.
bool CVYR::LoadLocalData(io::Reader& reader) {
    const auto result = [](bool ok) { return ok ? RecordResult::Read : RecordResult::Failed; };
    if (m_bMergeLoading) {
        // The scene keeps its own values; the file brings its height maps and occluders, and
        // the pools hand out IDs of their own.
        return io::ReadRecordList<RootTag>(reader, [&](RootTag tag, int32_t size) {
            // m_LegacyHMapID must be set before this method runs; both LoadEntireData and the
            // merge's root reader do so.
            if (IsLegacyHMapTag(tag)) {
                return result(Sections().LoadLegacyHMapRecord(reader, tag, m_LegacyHMapID));
            }
            switch (tag) {
                case RootTag::HMapPool: return result(Sections().LoadHMapSection(reader, true));
                case RootTag::Occluders:
                    return result(
                        Sections().LoadOccluderSection(reader, size, true, m_bKeepOccluders));
                // The scalar records end up here, so the file's matrices, lights limits and ID
                // counters do not replace those of the scene.
                default: return RecordResult::Unknown;
            }
        });
    }
    ResetImageProcessStatus();
    // Done before reading, because a file without a sound record must leave the scene without one.
    // RemoveSound needs the description, so the reset comes second.
    if (m_pBkSound != nullptr) {
        Sections().RemoveSound(*m_pBkSound);
        m_pBkSound.reset();
    }
    // The records are read into these fields by their own sizes.
    io::RecordFields<RootTag> fields;
    // Each line ties a tag to the member that fields.Read fills in the default case below. A tag
    // missing from the file leaves its member as it was. StackTop, Ambient and bBumpEffect are
    // saved too, but have cases of their own.
    fields.Field(RootTag::bClipPlane, m_bClipPlane);
    fields.Field(RootTag::WorldClipPlane, m_WorldClipPlane);
    fields.Field(RootTag::ClipSpaceClipPlane, m_ClipSpaceClipPlane);
    fields.Field(RootTag::NextGeomID, m_NextGeomID);
    fields.Field(RootTag::NextTexID, m_NextTexID);
    fields.Field(RootTag::DeviceProjMatrix, m_DevProjMat);
    fields.Field(RootTag::ProjMatrix, m_ProjMat);
    fields.Field(RootTag::CameraMatrix, m_CameraMat);
    fields.Field(RootTag::InvCameraMatrix, m_InvCameraMat);
    fields.Field(RootTag::ViewMatrix, m_ViewMat);
    fields.Field(RootTag::MaxShapeActiveLights, m_MaxShapeActiveLights);
    fields.Field(RootTag::MaxHMapShadowLights, m_MaxHMapShadowLights);
    fields.Field(RootTag::MaxShadowVolumeLights, m_MaxShadowVolumeLights);
    fields.Field(RootTag::MaxReflectionLoopCount, m_MaxReflectionLoopCount);
    fields.Field(RootTag::RootParam18, m_RootParam18);
    fields.Field(RootTag::RootParam19, m_RootParam19);
    fields.Field(RootTag::RootParam20, m_RootParam20);
    fields.Field(RootTag::RootColor21, m_RootColor21);
    fields.Field(RootTag::RootParam55, m_RootParam55);
    fields.Field(RootTag::RootParam56, m_RootParam56);
    fields.Field(RootTag::RootParam47, m_RootParam47);
    fields.Field(RootTag::RootParam48, m_RootParam48);
    fields.Field(RootTag::RootParam49, m_RootParam49);
    fields.Field(RootTag::RootParam53, m_RootParam53);
    fields.Field(RootTag::RootParam54, m_RootParam54);
    fields.Field(RootTag::RootParam32, m_RootParam32);
    fields.Field(RootTag::RootParam31, m_RootParam31);

    // Starting at 1 means that a file without tag 50 is converted. The tag acts only on records
    // that come after it in the list.
    uint8_t convertOld = 1;  // tag 50: tags 51 and 52 are converted only while it is 1
    return io::ReadRecordList<RootTag>(reader, [&](RootTag tag, int32_t size) {
        if (IsLegacyHMapTag(tag)) {
            return result(Sections().LoadLegacyHMapRecord(reader, tag, m_LegacyHMapID));
        }
        switch (tag) {
            case RootTag::StackTop: {
                D3DXMATRIX top;
                if (!reader.Read(top)) return RecordResult::Failed;
                // The product is local times top, so the root's node record must have been read
                // already. The stack then goes back to identity, or the same transform would be
                // held in both places.
                D3DXMatrixMultiply(&m_LocalMatrix, &m_LocalMatrix, &top);
                m_MatrixStack.LoadIdentity();
                return RecordResult::Read;
            }
            case RootTag::Ambient: {
                D3DXCOLOR ambient;
                if (!reader.Read(ambient)) return RecordResult::Failed;
                // Goes through the setter, unlike the bound members.
                SetAmbient(ambient);
                return RecordResult::Read;
            }
            case RootTag::bBumpEffect:
            case RootTag::OldParam43: return result(reader.Skip(1));
            case RootTag::HMapPool: return result(Sections().LoadHMapSection(reader, false));
            case RootTag::Occluders:
                return result(
                    Sections().LoadOccluderSection(reader, size, false, m_bKeepOccluders));
            case RootTag::BkSound: {
                m_pBkSound = ReadBkSound(reader);
                // A null sound means a read failed, and it ends the load rather than leaving a
                // scene without its sound.
                return result(m_pBkSound != nullptr);
            }
            // These older tags fill the same members as RootParam55 and RootParam56, so if a file
            // held both forms the later record would win. A stored 0.756 becomes 75.
            case RootTag::OldParam45:
            case RootTag::OldParam46: {
                float x = 0.0f;
                if (!reader.Read(x)) return RecordResult::Failed;
                (tag == RootTag::OldParam45 ? m_RootParam55 : m_RootParam56) = OldPercent(x);
                return RecordResult::Read;
            }
            case RootTag::OldConvert: return result(reader.Read(convertOld));
            case RootTag::OldParam51:
            case RootTag::OldParam52: {
                float x = 0.0f;
                if (!reader.Read(x)) return RecordResult::Failed;
                // The float is read and converted in either case, which keeps the reader at the
                // next record. With convertOld at 0, or anything else but 1, the member becomes 0
                // and the stored value is lost.
                const int32_t converted =
                    tag == RootTag::OldParam51 ? OldParam53(x) : OldParam54(x);
                (tag == RootTag::OldParam51 ? m_RootParam53 : m_RootParam54) =
                    convertOld == 1 ? converted : 0;
                return RecordResult::Read;
            }
            // The plain members bound above are read here, by tag.
            default: return fields.Read(reader, tag);
        }
    });
}

// The qualified names pick the two halves without virtual dispatch. The node's record list comes
// first and the root's second, the order LoadEntireData relies on; a failed first half skips the
// second.
bool CVYR::SaveEntireData(io::Writer& writer) {
    return CVYRNode::SaveLocalData(writer) && CVYR::SaveLocalData(writer);
}

bool CVYR::LoadEntireData(io::Reader& reader) {
    // An older file's height-map records go to the first empty height map.
    m_LegacyHMapID = m_FileHeader.dwVersion <= kVersionOfOneHMap ? Sections().FindEmptyHMap() : -1;
    const bool loaded = CVYRNode::LoadLocalData(reader);
    // The root holds the scene, whatever a file says.
    m_bLeaf = false;
    // By now m_bLeaf is cleared even if the read failed. The tree reader refuses children under a
    // leaf, so a flag taken from the file could block the whole scene.
    if (!loaded) return false;
    return CVYR::LoadLocalData(reader);
}

}  // namespace vyr
