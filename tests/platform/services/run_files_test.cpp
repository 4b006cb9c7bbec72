/*
 * Checks how runs that share a folder tell live files from abandoned ones: an entry counts as live
 * while a run holds its lock. The tests play another run with a LockHolder on a path and end that
 * run with Kill(), after which the entry may be taken over or swept away. Each sweep returns how
 * many entries it removed, and the tests compare that count with what is left on disk.
 */
#include "platform/services/run_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/lock_holder.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::LockedOpen;

// The length test comes first because the subtraction would wrap around for a shorter name. It is
// strict, so a file named just ".part" does not match.
bool EndsInPart(const std::string& name) {
    return name.size() > 5 && name.substr(name.size() - 5) == ".part";
}

TEST(RunFiles, AFileThatAnotherRunWritesIsLeftAsItIs) {
    const test::ScratchFolder folder;
    const fs::path path = folder.Write("chair.vexm.part", "another run's bytes");
    test::LockHolder other(path);
    ASSERT_TRUE(other.Holds());

    platform::HeldLock lock;
    // Starts with the value that the refused call must not give, so a call that forgot to set it
    // would fail the check below.
    LockedOpen result = LockedOpen::Opened;
    EXPECT_EQ(platform::OpenLockedForWriting(path, lock, result), nullptr);
    EXPECT_EQ(result, LockedOpen::HeldByAnotherRun);
    EXPECT_FALSE(lock.Holds());
    // The content must be untouched, so the file may be emptied only after its lock has been won.
    EXPECT_EQ(test::ReadFile(path), "another run's bytes");

    // Once that run is gone the file is this run's: emptied, written, and locked after the
    // stream closes, until the lock goes.
    other.Kill();
    std::FILE* file = platform::OpenLockedForWriting(path, lock, result);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(result, LockedOpen::Opened);
    std::fputs("mine", file);
    std::fclose(file);
    EXPECT_EQ(test::ReadFile(path), "mine");
    EXPECT_EQ(platform::RemoveUnlockedFiles(folder.Path(), EndsInPart), 0U);
    EXPECT_TRUE(fs::exists(path));
    // Assigning an empty lock releases the one held. That alone turns the same file from live into
    // abandoned: the sweep before removes 0 files, the one after removes 1.
    lock = platform::HeldLock();
    EXPECT_EQ(platform::RemoveUnlockedFiles(folder.Path(), EndsInPart), 1U);
    EXPECT_FALSE(fs::exists(path));

    platform::HeldLock none;
    EXPECT_EQ(platform::OpenLockedForWriting(folder / "missing" / "a.part", none, result), nullptr);
    EXPECT_EQ(result, LockedOpen::Failed);
}

TEST(RunFiles, OnlyTheFilesOfEndedRunsGo) {
    const test::ScratchFolder folder;
    const fs::path abandoned = folder.Write("abandoned.vyr.part", "x");
    const fs::path live = folder.Write("live.vyr.part", "x");
    const fs::path killed = folder.Write("killed.vyr.part", "x");
    const fs::path other = folder.Write("notes.txt", "x");
    const fs::path target = folder.Write("target.vyr", "x");
    fs::create_symlink(target, folder / "link.vyr.part");
    fs::create_directory(folder / "folder.part");
    test::LockHolder liveRun(live);
    test::LockHolder killedRun(killed);
    ASSERT_TRUE(liveRun.Holds() && killedRun.Holds());
    killedRun.Kill();

    // Five names here end in ".part", but only abandoned and killed go. The live file is locked,
    // and the sweep takes neither a symbolic link nor a directory.
    EXPECT_EQ(platform::RemoveUnlockedFiles(folder.Path(), EndsInPart), 2U);

    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(folder / "link.vyr.part"));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::is_directory(folder / "folder.part"));
}

TEST(RunFiles, RunFoldersOfEndedRunsGoWithTheirContent) {
    const test::ScratchFolder parent;
    // Declared outside the block so that the path can still be checked after the destructor of
    // mine has removed the folder.
    fs::path own;
    {
        const platform::RunFolder mine(parent.Path(), "~run_");
        own = mine.Path();
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own.parent_path(), parent.Path());
        EXPECT_EQ(own.filename().string().substr(0, 5), "~run_");
        struct stat info {};
        ASSERT_EQ(::stat(own.c_str(), &info), 0);
        // The mask keeps the permission bits: the owner may read, write and enter, and nobody else
        // may do anything.
        EXPECT_EQ(info.st_mode & 0777, 0700U);
        parent.Write(own.filename().string() + "/~vyr_ss1.wav", "mine");

        const fs::path dead = parent.Write("~run_dead/~vyr_ss2.wav", "sound").parent_path();
        const fs::path killed = parent.Write("~run_killed/t.tmp", "texture").parent_path();
        const fs::path live = parent.Write("~run_live/~vyr_ss3.wav", "sound").parent_path();
        const fs::path unrelated = parent.Write("keep/~vyr_ss4.wav", "sound").parent_path();
        fs::create_directory_symlink(unrelated, parent / "~run_link");
        test::LockHolder liveRun(live);
        test::LockHolder killedRun(killed);
        ASSERT_TRUE(liveRun.Holds() && killedRun.Holds());
        killedRun.Kill();

        // The folder dead was never locked and killed has lost its holder, so 2 go, each with the
        // file inside. The folder keep lacks the prefix, and ~run_link has it but is a link, whose
        // target must keep its content.
        EXPECT_EQ(platform::RemoveUnlockedFolders(parent.Path(), "~run_"), 2U);

        EXPECT_FALSE(fs::exists(dead));
        EXPECT_FALSE(fs::exists(killed));
        EXPECT_TRUE(fs::exists(live / "~vyr_ss3.wav"));
        EXPECT_TRUE(fs::exists(own / "~vyr_ss1.wav")) << "this run's own folder is live";
        EXPECT_TRUE(fs::is_symlink(parent / "~run_link"));
        EXPECT_TRUE(fs::exists(unrelated / "~vyr_ss4.wav"));
    }
    EXPECT_FALSE(fs::exists(own)) << "a run's folder goes with it";

    // A folder that cannot be made leaves the path empty.
    EXPECT_TRUE(platform::RunFolder(parent / "missing", "~run_").Path().empty());
}

}  // namespace
