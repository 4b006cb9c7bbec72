#include "vyr/util/file_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace vyr {
namespace {

struct SplitCase {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
};

TEST(FileName, SplitsAtTheLastSlashAndTheLastDot) {
    const SplitCase cases[] = {
        {"/sdcard/models/bottle.vexm", "bottle.vexm", "/sdcard/models", "vexm"},
        {"bottle.vexm", "bottle.vexm", "bottle.vexm", "vexm"},
        {"/sdcard/models/", "", "/sdcard/models", "/sdcard/models/"},
        {"/a", "a", "", "/a"},
        {"", "", "", ""},
        {"Sound.WAV", "Sound.WAV", "Sound.WAV", "wav"},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.gz", "gz"},
        {"README", "README", "README", "readme"},
        // The dot is searched in the whole path, not only in its last component.
        {"my.dir/file", "file", "my.dir", "dir/file"},
        {"C:\\Models\\A.VYR", "C:\\Models\\A.VYR", "C:\\Models\\A.VYR", "vyr"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VYR_GetFileName(c.path), c.name);
        EXPECT_EQ(VYR_GetPath(c.path), c.folder);
        EXPECT_EQ(VYR_GetFileExt(c.path), c.ext);
    }
}

TEST(FileName, LowerCasesOnlyAsciiLetters) {
    // UTF-8 bytes (negative where char is signed) pass through untouched.
    const std::string name = "Mod\xE6\xA8\xA1\xC3\x84-Z@[`{.PNG";
    EXPECT_EQ(VYR_ConvertToLowercase(name), "mod\xE6\xA8\xA1\xC3\x84-z@[`{.png");
    EXPECT_EQ(VYR_GetFileExt("\xE6\xA8\xA1\xE5\x9E\x8B.VYR"), "vyr");
    EXPECT_EQ(lower_case('Q'), 'q');
    EXPECT_EQ(lower_case(EOF), EOF);
    EXPECT_EQ(lower_case(0xC4), 0xC4);
    EXPECT_EQ(lower_case(-60), -60);
}

class FileSize : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder =
            std::filesystem::path(::testing::TempDir()) / ("file_size_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    // A sparse file: its size costs no disk space.
    std::string MakeFile(const char* name, std::int64_t size) const {
        std::string path = (m_Folder / name).string();
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        close(fd);
        return path;
    }

    std::filesystem::path m_Folder;
};

TEST_F(FileSize, CountsBytesAndSaturatesAboveInt) {
    EXPECT_EQ(VYR_GetFileSize(MakeFile("empty", 0)), 0);
    EXPECT_EQ(VYR_GetFileSize(MakeFile("small", 1234)), 1234);
    EXPECT_EQ(VYR_GetFileSize(MakeFile("largest", INT_MAX)), INT_MAX);
    // 2 GiB would come out negative and 4 GiB as 0 if the size were truncated to int.
    EXPECT_EQ(VYR_GetFileSize(MakeFile("two_gib", std::int64_t{1} << 31)), INT_MAX);
    EXPECT_EQ(VYR_GetFileSize(MakeFile("four_gib", std::int64_t{1} << 32)), INT_MAX);
}

TEST_F(FileSize, IsZeroForWhatCannotBeRead) {
    EXPECT_EQ(VYR_GetFileSize((m_Folder / "missing.vyr").string()), 0);
    EXPECT_EQ(VYR_GetFileSize(m_Folder.string()), 0);
    EXPECT_EQ(VYR_GetFileSize(""), 0);
}

// Opening a pipe for reading waits until something writes to it; a size query must not.
TEST_F(FileSize, IsZeroForAPipeWithoutWaitingForAWriter) {
    const std::string pipe = (m_Folder / "pipe.vexm").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto size = std::make_shared<std::promise<int>>();
    std::future<int> result = size->get_future();
    // Detached, so that a query that hangs fails the test instead of ending it never.
    std::thread([size, pipe] { size->set_value(VYR_GetFileSize(pipe)); }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
}

}  // namespace
}  // namespace vyr
