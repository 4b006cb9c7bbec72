/*
 * Pins down the stored form of animation keys byte by byte, and how reading copes with damaged
 * input. Data is a chain of records, each with a tag, a payload size and the payload, closed by a
 * record of two zeros; a key is such a chain, and a key list record holds a count followed by
 * keys. The tests build the expected bytes by hand with Bytes and compare them with what the
 * writer makes, or feed them to the reader. The file tests add the leading word, the merge into an
 * existing list, sound registration and the promise that a failed load or save changes nothing.
 */
#include "vyr/node/key_frame_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/scratch_folder.h"
#include "vyr/context/sound_pool.h"
#include "vyr/node/key_frame.h"

namespace {

using vyr::CKeyFrame;
using vyr::KeyFrameList;

// Bytes put together by hand, in stored order.
struct Bytes {
    std::vector<uint8_t> data;

    // The numeric helpers copy a value as it lies in memory, so the bytes follow the byte order of
    // the machine that runs the test. Each returns the object, which lets calls be chained in
    // stored order.
    Bytes& I32(int32_t value) { return Raw(&value, 4); }
    Bytes& U32(uint32_t value) { return Raw(&value, 4); }
    Bytes& U16(uint16_t value) { return Raw(&value, 2); }
    Bytes& F32(float value) { return Raw(&value, 4); }
    Bytes& U8(uint8_t value) { return Raw(&value, 1); }
    Bytes& Vec(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    Bytes& Text(const char* text) { return Raw(text, std::strlen(text)); }
    Bytes& Zeros(size_t count) { return Raw(std::vector<uint8_t>(count).data(), count); }
    // A record head is 8 bytes, and its size counts only the payload that follows.
    Bytes& Head(int32_t tag, int32_t size) { return I32(tag).I32(size); }
    Bytes& Append(const Bytes& more) { return Raw(more.data.data(), more.data.size()); }
    Bytes& Raw(const void* bytes, size_t length) {
        const size_t at = data.size();
        data.resize(at + length);
        // An empty vector may hand out a null pointer, which memcpy must not be given even for a
        // length of 0.
        if (length != 0) std::memcpy(data.data() + at, bytes, length);
        return *this;
    }
};

// The key record of a key with the given fields and no sounds.
Bytes KeyRecord(int32_t time, bool translate = false, float tx = 0, bool transparency = false,
                float alpha = 1.0f) {
    // The order is part of the expectation, since saved bytes are compared whole. Tag 9, the
    // sounds, is left out. With the 8 closing bytes the record is 140 bytes long whatever the
    // values are, which the list sizes further down build on.
    Bytes b;
    b.Head(1, 4).I32(time);
    b.Head(2, 1).U8(translate ? 1 : 0).Head(3, 12).Vec(tx, 0, 0);
    b.Head(4, 1).U8(0).Head(5, 12).Vec(0, 1, 0).Head(6, 4).F32(0);
    b.Head(7, 1).U8(0).Head(8, 12).Vec(1, 1, 1);
    b.Head(10, 1).U8(transparency ? 1 : 0).Head(11, 4).F32(alpha);
    return b.Head(0, 0);
}

std::vector<uint8_t> Saved(const CKeyFrame& key) {
    std::vector<uint8_t> out;
    vyr::io::Writer writer(out);
    EXPECT_TRUE(key.SaveData(writer));
    return out;
}

CKeyFrame Loaded(const Bytes& bytes) {
    CKeyFrame key;
    vyr::io::Reader reader(bytes.data);
    EXPECT_TRUE(key.LoadData(reader));
    // The reader must stop right behind the closing record. Bytes left over would throw off the
    // next key in a list.
    EXPECT_EQ(reader.Remaining(), 0U);
    return key;
}

std::vector<int32_t> Times(const KeyFrameList& keys) {
    std::vector<int32_t> times;
    for (const CKeyFrame& key : keys) times.push_back(key.m_Time);
    return times;
}

TEST(KeyRecordTest, AKeyWithoutSoundsWritesEveryFieldButTheSoundRecord) {
    CKeyFrame key;
    key.m_Time = 250;
    key.m_bTranslate = true;
    key.m_Translation = {1.5f, 0, 0};
    key.m_bTransparency = true;
    key.m_Transparency = 0.25f;
    // Fields whose flag is off are written too, with their default values, so a key without sounds
    // keeps one length.
    EXPECT_EQ(Saved(key), KeyRecord(250, true, 1.5f, true, 0.25f).data);
}

TEST(KeyRecordTest, ASoundRecordHoldsItsPayloadSizeAndReadsBack) {
    CKeyFrame key;
    key.m_Time = 40;
    vyr::SOUND_DESC sound;
    sound.FileName = "ding";
    sound.Direction = 1;
    sound.bLoop = 1;
    // Path is set here but is missing from the bytes below: it belongs to the running program and
    // comes back empty.
    sound.Path = "/not/stored";
    sound.Reserved[0] = 7;  // reserved bytes are stored as zeros
    key.m_Sounds.push_back(sound);

    Bytes expected;
    expected.Head(1, 4).I32(40);
    expected.Head(2, 1).U8(0).Head(3, 12).Vec(0, 0, 0);
    expected.Head(4, 1).U8(0).Head(5, 12).Vec(0, 1, 0).Head(6, 4).F32(0);
    expected.Head(7, 1).U8(0).Head(8, 12).Vec(1, 1, 1);
    // The 31 is made up of 4 for the count, 2 for the name length, 4 for "ding", 4 for the
    // direction, 1 for the loop flag and 16 reserved bytes. The name has no closing zero, as its
    // length stands before it.
    expected.Head(9, 31).I32(1).U16(4).Text("ding").I32(1).U8(1).Zeros(16);
    expected.Head(10, 1).U8(0).Head(11, 4).F32(1).Head(0, 0);
    EXPECT_EQ(Saved(key), expected.data);

    const CKeyFrame back = Loaded(expected);
    ASSERT_EQ(back.m_Sounds.size(), 1U);
    EXPECT_EQ(back.m_Sounds[0].FileName, "ding");
    EXPECT_EQ(back.m_Sounds[0].Direction, 1);
    EXPECT_EQ(back.m_Sounds[0].bLoop, 1);
    EXPECT_EQ(back.m_Sounds[0].bPlayed, 0);
    EXPECT_TRUE(back.m_Sounds[0].Path.empty());
    // The effect ID is not stored either. A sound that was just read has all bits set here, not
    // the ID of some running effect.
    EXPECT_EQ(back.m_Sounds[0].EffectID, 0xFFFFFFFFU);
}

TEST(KeyRecordTest, AnUnknownTagIsSkippedAndTheOtherFieldsLoad) {
    Bytes bytes;
    bytes.Head(1, 4).I32(-300).Head(2, 1).U8(1).Head(3, 12).Vec(4, 5, 6);
    bytes.Head(4, 1).U8(1).Head(5, 12).Vec(0, 0, 1).Head(6, 4).F32(90);
    bytes.Head(7, 1).U8(1).Head(8, 12).Vec(2, 2, 2);
    // The reader can pass an unknown record only by its size, here 3. Tags 10 and 11 come after
    // it, so a wrong skip would spoil the transparency checked below.
    bytes.Head(77, 3).U8(1).U8(2).U8(3);
    bytes.Head(10, 1).U8(1).Head(11, 4).F32(0.5f).Head(0, 0);
    const CKeyFrame key = Loaded(bytes);
    EXPECT_EQ(key.m_Time, -300);
    EXPECT_TRUE(key.m_bTranslate && key.m_bRotate && key.m_bScale && key.m_bTransparency);
    EXPECT_EQ(key.m_Translation, vyr::D3DXVECTOR3(4, 5, 6));
    EXPECT_EQ(key.m_RotAxis, vyr::D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(key.m_RotAngle, 90.0f);
    EXPECT_EQ(key.m_Scale, vyr::D3DXVECTOR3(2, 2, 2));
    EXPECT_EQ(key.m_Transparency, 0.5f);
}

TEST(KeyRecordTest, DamagedSoundRecordsAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Each stream breaks one rule: a count below zero, a count far above what the bytes could
    // hold, a name of 60000 with 4 bytes left, a missing closing record, and a skip of 1000 with 4
    // bytes left. The count has to be checked against the stream before it is used, or 1 << 30
    // sounds would be attempted.
    cases.push_back({"negative count", Bytes().Head(9, 4).I32(-1).Head(0, 0)});
    cases.push_back({"count beyond the stream", Bytes().Head(9, 4).I32(1 << 30).Head(0, 0)});
    cases.push_back({"name beyond the stream", Bytes().Head(9, 31).I32(1).U16(60000).Text("ding")});
    cases.push_back({"no end record", Bytes().Head(1, 4).I32(5)});
    cases.push_back({"a skip beyond the stream", Bytes().Head(50, 1000).I32(5)});
    for (const Case& c : cases) {
        CKeyFrame key;
        vyr::io::Reader reader(c.bytes.data);
        EXPECT_FALSE(key.LoadData(reader)) << c.what;
    }
}

TEST(KeyRecordTest, AnOldKeyTurnsIntoAKeyWithoutTransparencyOrSounds) {
    Bytes bytes;
    // The old form has no tags: a count, then fixed keys of 56 bytes. Each flag byte is followed
    // by three filler bytes, so the next value starts at a multiple of four. That gives 4 for the
    // time, 4 + 12 for the translation, 4 + 12 + 4 for the rotation and 4 + 12 for the scale.
    bytes.I32(1).I32(500).U8(0).Zeros(3).Vec(0, 0, 0).U8(1).Zeros(3).Vec(0, 0, 1).F32(90);
    bytes.U8(0).Zeros(3).Vec(1, 1, 1);
    ASSERT_EQ(bytes.data.size(), 4U + 56U);

    KeyFrameList keys;
    keys.Insert(CKeyFrame());  // the old record replaces the list
    vyr::io::Reader reader(bytes.data);
    ASSERT_TRUE(vyr::ReadOldKeyFrameListRecord(reader, keys));
    // The key inserted above had time 0 and would make the size 2 if the lists were merged.
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys[0].m_Time, 500);
    EXPECT_TRUE(keys[0].m_bRotate);
    EXPECT_FALSE(keys[0].m_bTranslate);
    EXPECT_EQ(keys[0].m_RotAxis, vyr::D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(keys[0].m_RotAngle, 90.0f);
    EXPECT_FALSE(keys[0].m_bTransparency);
    // The old form knows no transparency, so the key must keep the default of 1 with the flag off.
    EXPECT_EQ(keys[0].m_Transparency, 1.0f);
    EXPECT_TRUE(keys[0].m_Sounds.empty());
}

TEST(KeyListRecordTest, IsWrittenOnlyForKeysAndHoldsItsSize) {
    KeyFrameList keys;
    std::vector<uint8_t> out;
    vyr::io::Writer writer(out);
    // An empty list is a success that writes nothing, not a record with a count of 0.
    EXPECT_TRUE(vyr::WriteKeyFrameListRecord(writer, keys));
    EXPECT_TRUE(out.empty());

    CKeyFrame a;
    a.m_Time = 0;
    CKeyFrame b;
    b.m_Time = 1000;
    b.m_bTranslate = true;
    b.m_Translation = {2, 0, 0};
    // The later key is inserted first, yet the expected bytes start with time 0: the list sorts on
    // insertion and is written in that order.
    keys.Insert(b);
    keys.Insert(a);
    EXPECT_TRUE(vyr::WriteKeyFrameListRecord(writer, keys));
    const Bytes k0 = KeyRecord(0);
    const Bytes k1 = KeyRecord(1000, true, 2);
    Bytes expected;
    // The size covers the count and both keys, 4 + 140 + 140 = 284, without the 8 bytes of the
    // head.
    expected.Head(49, static_cast<int32_t>(4 + k0.data.size() + k1.data.size())).I32(2);
    expected.Append(k0).Append(k1);
    EXPECT_EQ(out, expected.data);
}

// Gives each file test a folder of its own and a log that can be searched for the error text.
class KeyFileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (m_Folder / name).string(); }
    // Pointer and length are passed together because the bytes contain zeros, at which a plain C
    // string would end.
    std::string WriteFile(const char* name, const Bytes& bytes) const {
        return m_Folder
            .Write(name,
                   std::string(reinterpret_cast<const char*>(bytes.data.data()), bytes.data.size()))
            .string();
    }

    test::CapturedLog m_Log;
    test::ScratchFolder m_Folder;
};

TEST_F(KeyFileTest, AnEmptyListMakesTheHeaderAndTheEndRecord) {
    const std::string path = PathOf("empty.key");
    ASSERT_TRUE(vyr::SaveKeyFrameListFile(path, KeyFrameList()));
    Bytes expected;
    // A file opens with this word and ends with the closing record, so the smallest one has 4 + 8
    // = 12 bytes, the length compared below.
    expected.U32(0x00090000).Head(0, 0);
    EXPECT_EQ(test::ReadFile(path),
              std::string(reinterpret_cast<const char*>(expected.data.data()), 12));
}

TEST_F(KeyFileTest, LoadingAddsTheFileKeysInTimeOrderAfterThoseThere) {
    // Unknown records around the list are skipped; keys out of order are put in order.
    Bytes file;
    // Tag 3 means the translation inside a key, but at file level it is unknown and skipped by its
    // size of 2. The two levels have separate tags.
    file.U32(0x00090000).Head(3, 2).U8(9).U8(9);
    const Bytes k700 = KeyRecord(700, true, 7);
    const Bytes k200 = KeyRecord(200, true, 2);
    file.Head(49, static_cast<int32_t>(4 + k700.data.size() + k200.data.size())).I32(2);
    file.Append(k700).Append(k200).Head(0, 0);
    const std::string path = WriteFile("two.key", file);

    KeyFrameList keys;
    CKeyFrame mine;
    mine.m_Time = 500;
    keys.Insert(mine);
    // The keys merge with the 500 already there instead of replacing it. The file holds 700 before
    // 200, and the result is 200, 500, 700 with each translation still on its own key.
    ASSERT_TRUE(vyr::LoadKeyFrameListFile(path, keys, nullptr, nullptr));
    EXPECT_EQ(Times(keys), (std::vector<int32_t>{200, 500, 700}));
    EXPECT_EQ(keys[2].m_Translation.x, 7.0f);

    // Saved and read again, the list is the same.
    const std::string again = PathOf("again.key");
    ASSERT_TRUE(vyr::SaveKeyFrameListFile(again, keys));
    // The second read starts from an empty list, so equal times show that the save wrote all three
    // keys, the caller's own among them.
    KeyFrameList reread;
    ASSERT_TRUE(vyr::LoadKeyFrameListFile(again, reread, nullptr, nullptr));
    EXPECT_EQ(Times(reread), Times(keys));
    EXPECT_EQ(reread[0].m_Translation.x, 2.0f);
}

TEST_F(KeyFileTest, TheSoundsOfLoadedKeysAreRegistered) {
    CKeyFrame key;
    vyr::SOUND_DESC sound;
    sound.FileName = "bell.wav";
    key.m_Sounds.push_back(sound);
    KeyFrameList saved;
    saved.Insert(key);
    const std::string path = PathOf("sound.key");
    ASSERT_TRUE(vyr::SaveKeyFrameListFile(path, saved));

    vyr::SoundPool pool;
    static char owner;  // registrations compare the owner's address alone
    auto* node = reinterpret_cast<vyr::CVYRNode*>(&owner);  // NOLINT
    KeyFrameList keys;
    // With a pool and a node given, loading also registers each sound for that node. The name was
    // never written to the folder, and the entry still gets a count of 1 and the plain name as its
    // path.
    ASSERT_TRUE(vyr::LoadKeyFrameListFile(path, keys, &pool, node));
    ASSERT_EQ(pool.Files().size(), 1U);
    EXPECT_EQ(pool.Files()[0].RefCount, 1);
    ASSERT_EQ(pool.Objects().size(), 1U);
    EXPECT_EQ(pool.Objects()[0].pNode, node);
    EXPECT_EQ(keys[0].m_Sounds[0].Path, "bell.wav");
}

TEST_F(KeyFileTest, AFileThatCannotBeReadWholeChangesNothing) {
    Bytes truncated;
    // The list announces 400 bytes and two keys but holds the count and one key, 144 bytes. The
    // first key reads well, so the loader must not hand over keys before the whole file has been
    // read.
    truncated.U32(0x00090000).Head(49, 400).I32(2).Append(KeyRecord(1));
    Bytes hugeCount;
    // The payload is just the count, so no key can follow it, let alone 0x7FFFFFFF of them.
    hugeCount.U32(0x00090000).Head(49, 4).I32(0x7FFFFFFF).Head(0, 0);
    const std::string fifo = PathOf("pipe.key");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The loader has to turn it down without waiting, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(PathOf("folder.key"));
    const std::string paths[] = {WriteFile("truncated.key", truncated),
                                 WriteFile("huge.key", hugeCount),
                                 WriteFile("short.key", Bytes()),
                                 fifo,
                                 PathOf("folder.key"),
                                 PathOf("missing.key")};
    for (const std::string& path : paths) {
        KeyFrameList keys;
        // This one key at time 0 is the witness: after each failure the list must hold it and
        // nothing else.
        keys.Insert(CKeyFrame());
        EXPECT_FALSE(vyr::LoadKeyFrameListFile(path, keys, nullptr, nullptr)) << path;
        EXPECT_EQ(Times(keys), (std::vector<int32_t>{0})) << path;
    }
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->LoadKeyFrameList() => File opened failed!"));
}

TEST_F(KeyFileTest, AFailedSaveLeavesTheTargetAsItWas) {
    KeyFrameList keys;
    keys.Insert(CKeyFrame());
    // A folder in the way: everything is written, the replacing step fails.
    const std::string folder = PathOf("taken");
    // A folder cannot be replaced by a file, which makes the last step fail after the data has
    // been written elsewhere.
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(vyr::SaveKeyFrameListFile(folder, keys));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Here the parent folder does not exist, so the save fails before any data can be written.
    EXPECT_FALSE(vyr::SaveKeyFrameListFile(PathOf("no/such/folder.key"), keys));
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->SaveKeyFrameList() => File saved failed!"));
    // Nothing but the folder is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        ++entries;
    // Only the folder made above may remain. A working file left by the failed replacement would
    // make this 2.
    EXPECT_EQ(entries, 1U);
}

}  // namespace
