/*
 * Checks file writing that replaces its target only on success, and file opening that accepts only
 * regular files. Each test works in a temporary folder of its own that starts with one file, "old
 * scene". A ReplacingFile is opened on the target, filled through a Writer and then committed or
 * dropped; the tests then look at the target's contents and at the number of entries in the
 * folder. Failures come from the system itself: a file-size limit, a full device, a folder in the
 * way.
 */
#include "vyr/io/file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vyr/io/writer.h"

namespace {

namespace fs = std::filesystem;
using vyr::io::ReplacingFile;
using vyr::io::Writer;

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "replacing-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the folder's name can be read from
        // pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        m_Target = (m_Folder / "scene.vyr").string();
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the test body runs.
        std::ofstream(m_Target) << "old scene";
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Contents() const {
        std::ifstream in(m_Target, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts direct entries of any kind, folders included, which is how a leftover temporary file
    // shows up.
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_Folder), {}));
    }

    fs::path m_Folder;
    std::string m_Target;
};

TEST_F(ReplacingFileTest, ReplacesTheTargetOnlyOnCommit) {
    {
        // The inner block makes the destructor run without a Commit, which must discard the
        // half-written text.
        ReplacingFile out;
        ASSERT_TRUE(out.Open(m_Target));
        Writer writer(out.File());
        writer.WriteText("half a scene");
        EXPECT_EQ(Contents(), "old scene") << "nothing reaches the target while writing";
        // The target and the temporary file, which therefore lies in the same folder.
        EXPECT_EQ(FilesInFolder(), 2u);
    }  // dropped without Commit
    EXPECT_EQ(Contents(), "old scene");
    EXPECT_EQ(FilesInFolder(), 1u) << "the temporary file is removed";

    ReplacingFile out;
    ASSERT_TRUE(out.Open(m_Target));
    Writer writer(out.File());
    writer.WriteText("new scene");
    ASSERT_TRUE(writer.Ok());
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(Contents(), "new scene");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReplacingFileTest, AFailedWriteOrRenameLeavesTheTargetAsItWas) {
    // The file-size limit makes writes beyond 4 KiB fail, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead, so
    // this must come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool committed = true;
    {
        ReplacingFile out;
        ASSERT_TRUE(out.Open(m_Target));
        Writer writer(out.File());
        writer.WriteZeros(64 * 1024);  // stdio may buffer it: the failure can show at the close
        // Commit is reached only if the writer has seen no error; otherwise the file is dropped at
        // the end of the block.
        committed = writer.Ok() && out.Commit();
    }
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(Contents(), "old scene");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A folder in the target's place cannot be replaced by a file.
    const std::string folderTarget = (m_Folder / "taken").string();
    fs::create_directory(folderTarget);
    fs::create_directory(folderTarget + "/inside");
    ReplacingFile out;
    ASSERT_TRUE(out.Open(folderTarget));
    EXPECT_FALSE(out.Commit());
    EXPECT_TRUE(fs::is_directory(folderTarget));
    // The first file and the folder "taken". The object is still alive here, so the failed Commit
    // has removed the temporary file itself.
    EXPECT_EQ(FilesInFolder(), 2u);

    EXPECT_FALSE(ReplacingFile().Open((m_Folder / "missing" / "scene.vyr").string()));
}

// Closing is the last point at which buffered data can fail to reach the file, so its result
// decides whether the write succeeded. The handle is null afterwards, and a second call on it
// reports failure.
TEST_F(ReplacingFileTest, FinishingAWrittenFileReportsABufferedFailure) {
    vyr::io::UniqueFile file(std::fopen(m_Target.c_str(), "ab"));
    ASSERT_NE(file, nullptr);
    std::fputs(" and more", file.get());
    EXPECT_TRUE(vyr::io::FinishWriting(file));
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(Contents(), "old scene and more");

    // The write is buffered; only the flush at the close meets the full device.
    vyr::io::UniqueFile full(std::fopen("/dev/full", "wb"));
    ASSERT_NE(full, nullptr);
    std::fputs("lost", full.get());
    EXPECT_FALSE(vyr::io::FinishWriting(full));
    EXPECT_FALSE(vyr::io::FinishWriting(full)) << "nothing left to close";
}

TEST_F(ReplacingFileTest, TheNewFileGetsTheUsualPermissions) {
    // With this mask a file created as 0666 ends up as 0644. The mask is process-wide, so the old
    // one is put back once the file is committed.
    const mode_t mask = umask(022);
    ReplacingFile out;
    ASSERT_TRUE(out.Open(m_Target));
    ASSERT_TRUE(out.Commit());
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(m_Target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

using vyr::io::OpenFailure;
using vyr::io::OpenForReading;

// The same folder with its one file.
class OpenForReadingTest : public ReplacingFileTest {};

// Only a regular file opens; a pipe without a writer, a device and a folder are refused at once
// (a blocking open of the pipe would wait here for ever), each with its reason.
TEST_F(OpenForReadingTest, OnlyARegularFileOpens) {
    const std::string fifo = (m_Folder / "pipe").string();
    // Nothing ever opens the pipe for writing, so a blocking open for reading would not return.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (m_Folder / "folder").string();
    fs::create_directory(folder);
    struct Case {
        std::string path;
        OpenFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, OpenFailure::NotRegularFile, "it is not a regular file"},
        {"/dev/null", OpenFailure::NotRegularFile, "it is not a regular file"},
        {folder, OpenFailure::Folder, "it is a folder"},
        {(m_Folder / "missing").string(), OpenFailure::CannotOpen, "it cannot be opened"},
    };
    for (const Case& c : cases) {
        OpenFailure failure = OpenFailure::None;
        EXPECT_EQ(OpenForReading(c.path, &failure), nullptr) << c.path;
        EXPECT_EQ(failure, c.failure) << c.path;
        EXPECT_STREQ(vyr::io::DescribeOpenFailure(failure), c.reason);
        // The reason is optional: without the second argument the refusal is the same.
        EXPECT_EQ(OpenForReading(c.path), nullptr) << c.path;
    }

    // A regular file reads as a normal, blocking stream.
    OpenFailure failure = OpenFailure::CannotOpen;
    const vyr::io::UniqueFile file = OpenForReading(m_Target, &failure);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(failure, OpenFailure::None);
    // A non-blocking flag used while opening must not stay on the stream that the caller reads.
    EXPECT_EQ(fcntl(fileno(file.get()), F_GETFL) & O_NONBLOCK, 0);
    std::string text(9, '\0');
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), file.get()), text.size());
    EXPECT_EQ(text, "old scene");
}

}  // namespace
