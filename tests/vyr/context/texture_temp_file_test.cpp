/*
 * Image records are appended to a temporary file behind an 8-byte head and read back by the offset
 * that the append returned. The tests compare the raw bytes, then force a write to fail half way
 * and check that the file is restored. Create has to run before the first append, and running it
 * again discards the records.
 */
#include "vyr/context/texture_temp_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// Files of the process may grow only so far while it lives: writes beyond fail.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead. Only the soft limit is lowered, so the destructor may
    // raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so that no write can meet it with the default handler in
        // place.
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_SavedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Saved{};
    void (*m_SavedHandler)(int) = nullptr;
};

class TextureTempFileTest : public ::testing::Test {
protected:
    TextureTempFileTest() {
        m_File.SetPath((m_Folder / "~vyr_tex.tmp").string(), 0x01000399, 0x0009002C);
    }

    CapturedLog m_Log;
    ScratchFolder m_Folder;
    vyr::TextureTempFile m_File;
};

TEST_F(TextureTempFileTest, RecordsFollowTheHeadAndAreReadBackByOffset) {
    ASSERT_TRUE(m_File.Create());
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {9};
    EXPECT_EQ(m_File.Append(first), 8);
    // The first record takes 4 + 3 bytes, so the second starts at 8 + 7 = 15 and the file ends at
    // 20.
    EXPECT_EQ(m_File.Append(second), 15);
    EXPECT_EQ(ReadFile(m_File.Path()), std::string("\x99\x03\x00\x01\x2C\x00\x09\x00"
                                                   "\x03\x00\x00\x00\x01\x02\x03"
                                                   "\x01\x00\x00\x00\x09",
                                                   20));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(m_File.Read(15, bytes));
    EXPECT_EQ(bytes, second);
    // No whole record at these offsets.
    EXPECT_FALSE(m_File.Read(16, bytes));
    EXPECT_FALSE(m_File.Read(20, bytes));
    EXPECT_FALSE(m_File.Read(-1, bytes));
    // Create starts the file again.
    ASSERT_TRUE(m_File.Create());
    EXPECT_EQ(ReadFile(m_File.Path()).size(), 8u);
}

TEST_F(TextureTempFileTest, AnAppendThatFailsPartWayLeavesTheFileAsItWas) {
    ASSERT_TRUE(m_File.Create());
    ASSERT_EQ(m_File.Append(std::vector<uint8_t>(10, 7)), 8);
    const std::string before = ReadFile(m_File.Path());
    {
        // The file has 8 + 4 + 10 = 22 bytes and may grow to 42, while the record needs 104. Some
        // of it can reach the disk before the failure and has to be cut off again.
        const FileSizeLimit limit(before.size() + 20);
        EXPECT_EQ(m_File.Append(std::vector<uint8_t>(100, 5)), -1);
    }
    EXPECT_EQ(ReadFile(m_File.Path()), before);
    EXPECT_TRUE(m_Log.Contains("insufficient disk space."));
    // The next record goes where the failed one would have.
    EXPECT_EQ(m_File.Append(std::vector<uint8_t>(2, 1)), static_cast<int32_t>(before.size()));
}

TEST_F(TextureTempFileTest, AppendsOnlyRegularFiles) {
    ASSERT_TRUE(m_File.Create());
    const std::string image = m_Folder.Write("a.tga", "TGA!").string();
    EXPECT_EQ(m_File.AppendFile(image), 8);
    EXPECT_EQ(m_File.AppendFile(m_Folder.Path().string()), -1);
    EXPECT_EQ(m_File.AppendFile((m_Folder / "none.tga").string()), -1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(m_File.Read(8, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "TGA!");
}

}  // namespace
}  // namespace test
