/*
 * Builds sound sections byte by byte, loads them into a SoundPool and checks the entries, the
 * temporary copies on disk and the reference counts. Load makes entries with a count of 0 and
 * writes their content to the scratch folder; RegisterFile and RemoveFile then move the count by
 * name. Save writes back the entries that are in use and whose file can be read.
 */
#include "vyr/context/sound_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/context/byte_builder.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace test {
namespace {

using vyr::SOUND_DESC;
using vyr::SoundPool;

// The layout is a 32-bit file count, then per file a 16-bit name length, the name, a 32-bit
// content length and the content. One file "a.ogg" holding "x" takes 4 + 2 + 5 + 4 + 1 = 16 bytes.
std::vector<uint8_t> SoundSection(const std::vector<std::pair<std::string, std::string>>& files) {
    ByteBuilder bytes;
    bytes.U32(static_cast<uint32_t>(files.size()));
    for (const auto& [name, content] : files) {
        bytes.U16(static_cast<uint16_t>(name.size())).Text(name);
        bytes.U32(static_cast<uint32_t>(content.size())).Text(content);
    }
    return bytes.Bytes();
}

class SoundPoolTest : public ::testing::Test {
protected:
    // The folder goes in with a trailing slash; the instance number 3 turns up in the copies'
    // names just before the extension.
    SoundPoolTest() { m_Pool.SetTempFolder(m_Folder.Path().string() + "/", 3); }

    // With merge false, the entries of an earlier load are replaced.
    bool Load(const std::vector<uint8_t>& bytes, bool merge = false) {
        vyr::io::Reader reader(bytes);
        return m_Pool.Load(reader, merge);
    }
    std::string NameOf(size_t entry) const {
        return std::filesystem::path(m_Pool.Files()[entry].Path).filename().string();
    }
    // A default-constructed directory_iterator marks the end of a listing, so the distance is the
    // number of entries.
    size_t FilesInFolder() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(m_Folder.Path()),
                          std::filesystem::directory_iterator()));
    }

    CapturedLog m_Log;
    ScratchFolder m_Folder;
    // Declared last, the pool is destroyed first, while its folder and the log still exist.
    SoundPool m_Pool;
};

TEST_F(SoundPoolTest, StoredSoundsBecomeTemporaryFilesNamedByTheCounter) {
    m_Pool.m_SoundTempSerial = 0;  // as after a replacing load's reset
    ASSERT_TRUE(Load(SoundSection({{"door.wav", "RIFF-door"}, {"Bell.MP3", "ID3-bell"}})));
    ASSERT_EQ(m_Pool.Files().size(), 2u);
    const std::string door = NameOf(0);
    const std::string bell = NameOf(1);
    // "~vyr_ss" + 8 random digits + the counter + 8 random digits + the instance + extension.
    ASSERT_EQ(door.size(), 7 + 24 + 1 + 4u);
    EXPECT_EQ(door.substr(0, 7), "~vyr_ss");
    // Offset 15 skips the 7-character prefix and the first 8 random digits; offset 31 also skips
    // the counter and the second random group.
    EXPECT_EQ(door.substr(15, 8), "00000000");
    EXPECT_EQ(door.substr(31), "3.wav");
    EXPECT_EQ(bell.substr(15, 8), "00000001");
    // The stored extension MP3 comes out in lower case.
    EXPECT_EQ(bell.substr(31), "3.mp3");
    EXPECT_EQ(m_Pool.Files()[0].FileName, "door.wav");
    // Loading alone counts no user; that takes a RegisterFile.
    EXPECT_EQ(m_Pool.Files()[1].RefCount, 0);
    EXPECT_EQ(ReadFile(m_Pool.Files()[0].Path), "RIFF-door");
    EXPECT_EQ(ReadFile(m_Pool.Files()[1].Path), "ID3-bell");

    // A merge load into a fresh pool numbers from 2007.
    SoundPool fresh;
    fresh.SetTempFolder(m_Folder.Path().string() + "/", 0);
    const std::vector<uint8_t> section = SoundSection({{"a.ogg", "x"}});
    vyr::io::Reader reader(section);
    ASSERT_TRUE(fresh.Load(reader, true));
    // 2007 is 7D7 in hexadecimal: the counter is written as eight upper-case hex digits.
    EXPECT_EQ(std::filesystem::path(fresh.Files()[0].Path).filename().string().substr(15, 8),
              "000007D7");

    // A replacing load deletes the copies of the one before; an empty section adds nothing.
    ASSERT_TRUE(Load(SoundSection({})));
    EXPECT_TRUE(m_Pool.Files().empty());
    EXPECT_EQ(m_Pool.m_SoundTempSerial, 0);
    EXPECT_EQ(FilesInFolder(), 1u);  // the fresh pool's copy
}

TEST_F(SoundPoolTest, OnlyLettersAndDigitsOfAStoredExtensionReachThePath) {
    ASSERT_TRUE(Load(SoundSection({{"x./../../evil/dir", "a"}, {"y.m P-3", "b"}, {"plain", "c"}})));
    // Offset 33 lies past the 31 characters of prefix and digits, the one-digit instance and the
    // dot.
    EXPECT_EQ(NameOf(0).substr(33), "evildir");
    EXPECT_EQ(NameOf(1).substr(33), "mp3");
    EXPECT_EQ(NameOf(2).substr(33), "plain");  // a name without a dot is its own extension
    for (const auto& file : m_Pool.Files()) {
        // A slash kept from the stored extension would have put the copy in another folder.
        EXPECT_EQ(std::filesystem::path(file.Path).parent_path(), m_Folder.Path());
    }
    EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(SoundPoolTest, ACopyThatCannotBeWrittenLeavesItsEntryWithNothingToPlay) {
    m_Pool.SetTempFolder((m_Folder / "missing").string() + "/", 0);
    // The section is well formed, so the load succeeds although the copy could not be written.
    ASSERT_TRUE(Load(SoundSection({{"door.wav", "RIFF"}})));
    ASSERT_EQ(m_Pool.Files().size(), 1u);
    EXPECT_TRUE(m_Pool.Files()[0].Path.empty());
    EXPECT_TRUE(m_Log.Contains("Can't write the sound door.wav"));
    // An entry with an empty path has no copy to delete, so the reset has no failure to report.
    m_Pool.Reset("reset failed");
    EXPECT_FALSE(m_Log.Contains("reset failed"));
}

TEST_F(SoundPoolTest, ADamagedSectionEndsWithFalse) {
    const std::vector<uint8_t> whole = SoundSection({{"door.wav", "RIFF"}});
    // The whole section is 4 + 2 + 8 + 4 + 4 = 22 bytes; cuts of 0 to 21 bytes end inside the
    // count, a length, the name or the content.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(
            Load(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length))))
            << length;
    }
    ByteBuilder huge;
    // The content length claims 2147483647 bytes and none follow.
    huge.U32(1).U16(1).Text("a").U32(0x7FFFFFFF);
    EXPECT_FALSE(Load(huge.Bytes()));
    // A name of 1023 bytes and more is read whole.
    const std::string name = std::string(1200, 'n') + ".wav";
    ASSERT_TRUE(Load(SoundSection({{name, "w"}})));
    EXPECT_EQ(m_Pool.Files()[0].FileName, name);
}

TEST_F(SoundPoolTest, FilesAreSharedByNameAndCounted) {
    SOUND_DESC first;
    first.FileName = "step.wav";
    SOUND_DESC second = first;
    EXPECT_TRUE(m_Pool.RegisterFile(first));
    EXPECT_TRUE(m_Pool.RegisterFile(second));
    EXPECT_EQ(first.Path, "step.wav");
    ASSERT_EQ(m_Pool.Files().size(), 1u);
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 2);
    EXPECT_TRUE(m_Pool.RemoveFile(first));
    EXPECT_TRUE(m_Pool.RemoveFile(first));
    // One removal more than there were registrations: it still finds the entry and returns true,
    // and the count stops at 0 instead of going negative.
    EXPECT_TRUE(m_Pool.RemoveFile(first));
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 0);
    SOUND_DESC other;
    other.FileName = "other.wav";
    EXPECT_FALSE(m_Pool.RemoveFile(other));

    // A loaded file gives registered sounds its copy's path.
    ASSERT_TRUE(Load(SoundSection({{"step.wav", "RIFF"}})));
    // The load replaced the old step.wav entry, so registering again overwrites the path that the
    // first registration had set.
    EXPECT_TRUE(m_Pool.RegisterFile(first));
    EXPECT_EQ(first.Path, m_Pool.Files()[0].Path);
    EXPECT_NE(first.Path, "step.wav");

    SOUND_DESC a = first;
    a.EffectID = 5;
    a.bLooping = 1;
    a.Reserved[0] = 9;
    EXPECT_EQ(a, first);  // effect, looping state and reserved bytes are not compared
    a.Direction = 1;
    EXPECT_FALSE(a == first);
}

TEST_F(SoundPoolTest, SavesTheFilesInUseAndReadsThemBack) {
    ASSERT_TRUE(Load(SoundSection({{"door.wav", "RIFF-door"}, {"bell.mp3", "ID3"}})));
    SOUND_DESC door;
    door.FileName = "door.wav";
    m_Pool.RegisterFile(door);
    SOUND_DESC lost;
    lost.FileName = "lost.wav";  // plays its name, which is no file
    m_Pool.RegisterFile(lost);

    std::vector<uint8_t> saved;
    {
        vyr::io::Writer writer(saved);
        ASSERT_TRUE(m_Pool.Save(writer));
    }
    // bell.mp3 has a copy but no user, and lost.wav has a user but no readable file, so the saved
    // count is 1.
    const std::vector<uint8_t> payload = SoundSection({{"door.wav", "RIFF-door"}});
    ByteBuilder expected;
    // Saving puts two 32-bit values before the payload, 42 and the payload's size, here 4 + 2 + 8
    // + 4 + 9 = 27. The fixture's Load takes the payload without them.
    expected.I32(42).I32(static_cast<int32_t>(payload.size())).Raw(payload);
    EXPECT_EQ(saved, expected.Bytes());
    EXPECT_TRUE(m_Log.Contains("lost.wav"));
}

TEST_F(SoundPoolTest, ResetDeletesTheCopiesAndReportsThoseThatWouldNotGo) {
    ASSERT_TRUE(Load(SoundSection({{"door.wav", "RIFF"}, {"bell.mp3", "ID3"}})));
    // With its copy already gone, this entry's deletion fails; the reset logs the caller's message
    // and still empties the pool.
    std::filesystem::remove(m_Pool.Files()[1].Path);
    m_Pool.Reset("reset failed");
    EXPECT_EQ(FilesInFolder(), 0u);
    EXPECT_TRUE(m_Pool.Files().empty());
    EXPECT_TRUE(m_Log.Contains("reset failed"));
}

}  // namespace
}  // namespace test
