/*
 * Moves whole key lists between a KeyFrameList and record streams, either as part of a node record
 * or as a file of their own. The readers collect keys in a local vector and hand them over once
 * everything was read, so damaged input leaves the destination alone. The writers go on after an
 * error and ask the writer at the end whether all went well. Order in time is left to
 * KeyFrameList::Append, so stored keys may come in any order.
 */
#include "vyr/node/key_frame_file.h"

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/sound_registry.h"
#include "vyr/io/file.h"
#include "vyr/io/records.h"
#include "vyr/node/record_tags.h"

namespace vyr {
namespace {

// The smallest key record is its end record.
constexpr size_t kMinKeyRecord = 8;

// On failure keys still holds what was read so far, the last key perhaps half filled; callers pass
// a local vector and drop it.
bool ReadKeys(io::Reader& reader, std::vector<CKeyFrame>& keys) {
    int32_t count = 0;
    if (!reader.ReadCount(count, kMinKeyRecord)) return false;
    // Grown key by key: what is allocated follows what was really read.
    for (int32_t i = 0; i < count; ++i) {
        if (!keys.emplace_back().LoadData(reader)) return false;
    }
    return true;
}

}  // namespace

bool WriteKeyFrameListRecord(io::Writer& writer, const KeyFrameList& keys) {
    // Reports the writer's state instead of plain true, so that an earlier failure still reaches
    // the caller.
    if (keys.empty()) return writer.Ok();
    if (keys.size() > static_cast<size_t>(INT32_MAX)) return writer.Fail();
    io::RecordWriter<NodeTag> records(writer);
    const auto open = records.Begin(NodeTag::KeyFrames);
    writer.Write(static_cast<int32_t>(keys.size()));
    // The results of SaveData are not looked at here; the writer's state, returned below, stands
    // for them.
    for (const CKeyFrame& key : keys) key.SaveData(writer);
    records.End(open);
    return writer.Ok();
}

bool ReadKeyFrameListRecord(io::Reader& reader, KeyFrameList& keys) {
    std::vector<CKeyFrame> read;
    if (!ReadKeys(reader, read)) return false;
    // Merges with the keys already there: 0 and 500 joined by 250 and 500 give 0, 250, 500, 500,
    // the older 500 first.
    keys.Append(std::move(read));
    return true;
}

bool ReadOldKeyFrameListRecord(io::Reader& reader, KeyFrameList& keys) {
    int32_t count = 0;
    if (!reader.ReadCount(count, sizeof(KEY_FRAME))) return false;
    std::vector<CKeyFrame> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        KEY_FRAME old;
        if (!reader.Read(old)) return false;
        // Uses the converting constructor, so these keys have neither sounds nor transparency.
        read.emplace_back(old);
    }
    // Cleared after the whole payload was read. A count of 0 therefore empties the list, whereas
    // ReadKeyFrameListRecord would leave the keys in place.
    keys.Clear();
    keys.Append(std::move(read));
    return true;
}

bool SaveKeyFrameListFile(const std::string& path, const KeyFrameList& keys) {
    io::ReplacingFile out;
    bool saved = out.Open(path);
    if (saved) {
        io::Writer writer(out.File());
        writer.Write(kKeyFrameFileVersion);
        WriteKeyFrameListRecord(writer, keys);
        // Written even when the list is empty and has no record; such a file holds the header word
        // and the end record.
        io::RecordWriter<NodeTag>(writer).EndList();
        // The order matters: Commit is not reached after a failed write, so the old target is not
        // replaced by a partial file.
        saved = writer.Ok() && out.Commit();
    }
    if (!saved) VYR_OutputErrMsg("VYR ErrMsg: CVYR->SaveKeyFrameList() => File saved failed!\n");
    return saved;
}

bool ReadKeyFrameListFile(io::Reader& reader, std::vector<CKeyFrame>& keys) {
    uint32_t version = 0;
    std::vector<CKeyFrame> read;
    const bool loaded = reader.Read(version) &&
                        io::ReadRecordList<NodeTag>(reader, [&](NodeTag tag, int32_t /*size*/) {
                            if (tag != NodeTag::KeyFrames) return io::RecordResult::Unknown;
                            std::vector<CKeyFrame> more;
                            if (!ReadKeys(reader, more)) return io::RecordResult::Failed;
                            // A file may hold several key-frame list records; their keys are
                            // joined in stored order.
                            read.insert(read.end(), std::make_move_iterator(more.begin()),
                                        std::make_move_iterator(more.end()));
                            return io::RecordResult::Read;
                        });
    // A file without a key-frame list record is valid and yields no keys.
    if (loaded) keys = std::move(read);
    return loaded;
}

// Nothing is registered until the whole file has been read, so a damaged one leaves no
// registrations behind to give back.
bool LoadKeyFrameListFile(const std::string& path, KeyFrameList& keys, SoundPool* sounds,
                          CVYRNode* owner) {
    // A pipe or a device would block the open or never end: the open refuses them.
    const io::UniqueFile file = io::OpenForReading(path);
    if (!file) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYR->LoadKeyFrameList() => File opened failed!\n");
        return false;
    }
    // The reader works on the handle that file owns, so file has to outlive it.
    io::Reader reader(file.get());
    std::vector<CKeyFrame> read;
    if (!ReadKeyFrameListFile(reader, read)) {
        VYR_OutputErrMsg("VYR ErrMsg: CVYR->LoadKeyFrameList() => The file is damaged!\n");
        return false;
    }
    // Registered like the keys of a loaded scene: a refused sound stays in its key.
    if (sounds != nullptr) {
        for (CKeyFrame& key : read) {
            for (SOUND_DESC& sound : key.m_Sounds) RegisterSound(*sounds, sound, owner);
        }
    }
    // The registered descriptions move into the list together with their keys; the list's own keys
    // are not registered again.
    keys.Append(std::move(read));
    return true;
}

}  // namespace vyr
