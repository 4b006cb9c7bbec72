/*
 * Saves and loads one animation key as a list of tagged records. DescribeRecords names the plain
 * fields once for both ways: given a writer it stores them, given RecordFields it ties tags to
 * members, which LoadData then fills as records arrive. Sounds vary in length and have their own
 * pair of functions, whose layouts must match. Loading works directly on the key, so a failed load
 * can leave it partly changed.
 */
#include "vyr/node/key_frame.h"

#include <cstdint>
#include <string>
#include <utility>

#include "vyr/io/records.h"
#include "vyr/node/record_tags.h"

namespace vyr {
namespace {

// A stored sound: uint16 name length, the name, int32 direction, uint8 loop, 16 reserved bytes.
constexpr size_t kMinStoredSound = 2 + 4 + 1 + 16;
constexpr size_t kReservedBytes = 16;

// Failure is reported by failing the writer, not by a result. The play flags and the effect ID are
// not stored; they belong to playback.
void WriteSounds(io::RecordWriter<KeyTag>& records, const std::vector<SOUND_DESC>& sounds) {
    io::Writer& out = records.Out();
    if (sounds.size() > static_cast<size_t>(INT32_MAX)) {
        out.Fail();
        return;
    }
    const auto open = records.Begin(KeyTag::Sounds);
    out.Write(static_cast<int32_t>(sounds.size()));
    for (const SOUND_DESC& sound : sounds) {
        // The length must fit its uint16: a name of 65,536 bytes would be stored with length 0,
        // and a reader would take its text for the fields that follow.
        if (sound.FileName.size() > UINT16_MAX) {
            out.Fail();
            return;
        }
        out.Write(static_cast<uint16_t>(sound.FileName.size()));
        out.WriteText(sound.FileName);
        out.Write(sound.Direction);
        // Any nonzero loop value is stored as true and comes back as 1.
        out.Write(sound.bLoop != 0);
        out.WriteZeros(kReservedBytes);
    }
    records.End(open);
}

// Reads into a local list and moves it over at the end, so a damaged record leaves sounds as they
// were.
bool ReadSounds(io::Reader& reader, std::vector<SOUND_DESC>& sounds) {
    int32_t count = 0;
    if (!reader.ReadCount(count, kMinStoredSound)) return false;
    std::vector<SOUND_DESC> read(static_cast<size_t>(count));
    for (SOUND_DESC& sound : read) {
        bool loop = false;
        if (!reader.ReadPrefixedText<uint16_t>(sound.FileName) || !reader.Read(sound.Direction) ||
            !reader.Read(loop) || !reader.Skip(kReservedBytes)) {
            return false;
        }
        sound.bLoop = loop ? 1 : 0;
    }
    sounds = std::move(read);
    return true;
}

// The key's plain records in their stored order; the sounds go between tags 8 and 10.
template <class Key, class Records>
void DescribeRecords(Key& key, Records& records) {
    records.Field(KeyTag::Time, key.m_Time);
    records.Field(KeyTag::bTranslate, key.m_bTranslate);
    records.Field(KeyTag::Translation, key.m_Translation);
    records.Field(KeyTag::bRotate, key.m_bRotate);
    records.Field(KeyTag::RotAxis, key.m_RotAxis);
    records.Field(KeyTag::RotAngle, key.m_RotAngle);
    records.Field(KeyTag::bScale, key.m_bScale);
    records.Field(KeyTag::Scale, key.m_Scale);
    // Resolved at compile time, because WriteSounds accepts a RecordWriter and RecordFields is a
    // different type. When loading, LoadData handles the sounds tag itself.
    if constexpr (Records::kWriting) {
        if (!key.m_Sounds.empty()) WriteSounds(records, key.m_Sounds);
    }
    records.Field(KeyTag::bTransparency, key.m_bTransparency);
    records.Field(KeyTag::Transparency, key.m_Transparency);
}

}  // namespace

// Any nonzero switch byte counts as on. The transparency members keep their defaults: switched
// off, value 1.
CKeyFrame::CKeyFrame(const KEY_FRAME& old) {
    m_Time = old.Time;
    m_bTranslate = old.bTranslate != 0;
    m_Translation = old.Translation;
    m_bRotate = old.bRotate != 0;
    m_RotAxis = old.RotAxis;
    m_RotAngle = old.RotAngle;
    m_bScale = old.bScale != 0;
    m_Scale = old.Scale;
}

bool CKeyFrame::SaveData(io::Writer& writer) const {
    io::RecordWriter<KeyTag> records(writer);
    DescribeRecords(*this, records);
    // The end record is what tells LoadData where this key stops and the next one may begin.
    records.EndList();
    return records.Ok();
}

// A member whose record is absent keeps the value it had, so load into a fresh key to get the
// defaults.
bool CKeyFrame::LoadData(io::Reader& reader) {
    io::RecordFields<KeyTag> fields;
    DescribeRecords(*this, fields);
    return io::ReadRecordList<KeyTag>(reader, [&](KeyTag tag, int32_t /*size*/) {
        // Caught before fields.Read, since DescribeRecords ties no member to this tag.
        if (tag == KeyTag::Sounds) {
            return ReadSounds(reader, m_Sounds) ? io::RecordResult::Read : io::RecordResult::Failed;
        }
        return fields.Read(reader, tag);
    });
}

}  // namespace vyr
