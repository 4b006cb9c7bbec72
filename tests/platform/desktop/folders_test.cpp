/*
 * Checks where the desktop program keeps its models and settings, and the life of its private
 * temporary folder. The first test sets environment variables for the length of a scope and
 * compares the resulting paths. The others create real folders: one follows a folder from creation
 * to removal, and one uses separate lock-holding processes to show which leftovers a new folder
 * clears away.
 */
#include "platform/desktop/folders.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

TEST(Folders, XdgFoldersAndTheirDefaults) {
    // Set for the whole test, since the defaults in the second block are built from it.
    const ScopedEnv home("HOME", "/home/user");
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data");
        const ScopedEnv config("XDG_CONFIG_HOME", "/config");
        EXPECT_EQ(platform::DefaultStorageFolder(), fs::path("/data/orbelviewer/models"));
        EXPECT_EQ(platform::ConfigFolder(), fs::path("/config/orbelviewer"));
    }
    {
        // One variable is absent and the other holds a relative path; both cases must fall back to
        // the folder under HOME.
        const ScopedEnv data("XDG_DATA_HOME", nullptr);
        const ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(platform::DefaultStorageFolder(),
                  fs::path("/home/user/.local/share/orbelviewer/models"));
        EXPECT_EQ(platform::ConfigFolder(), fs::path("/home/user/.config/orbelviewer"));
    }
}

TEST(Folders, TheTemporaryFolderIsPrivateAndGoesWithItsContent) {
    // Declared outside the block so that the path can still be checked after the folder's owner is
    // gone.
    fs::path kept;
    {
        const platform::PrivateTempFolder temp;
        kept = temp.Path();
        ASSERT_TRUE(fs::is_directory(kept));
        struct stat info {};
        ASSERT_EQ(::stat(kept.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: all rights for the owner,
        // none for anyone else.
        EXPECT_EQ(info.st_mode & 0777, 0700U);
        fs::create_directories(kept / "inner");
        // The unnamed stream closes at the end of the statement. A nested file means that removal
        // has to be recursive, as an empty-folder removal would fail.
        std::ofstream(kept / "inner" / "~vyr_ss.tmp") << "sound";
        const platform::PrivateTempFolder other;
        EXPECT_NE(other.Path(), kept);
    }
    EXPECT_FALSE(fs::exists(kept));
}

// A process killed while it ran left its folder behind; the next one removes it, and leaves the
// folders of processes that still run, and everything else, alone.
TEST(Folders, ANewTemporaryFolderRemovesThoseOfEndedProcesses) {
    const test::ScratchFolder parent;
    const std::string prefix(platform::PrivateTempFolder::kPrefix);
    // Write returns the file's path, so its parent is the folder that the test is about.
    const fs::path killed = parent.Write(prefix + "killed/~vyr_ss1.wav", "sound").parent_path();
    const fs::path live = parent.Write(prefix + "live/~vyr_ss2.wav", "sound").parent_path();
    const fs::path older = parent.Write("orbelviewer-a1b2c3/~vyr_ss3.wav", "sound").parent_path();
    test::LockHolder liveRun(live);
    test::LockHolder killedRun(killed);
    // Both locks must be held before one process is killed; otherwise the live folder would look
    // abandoned as well.
    ASSERT_TRUE(liveRun.Holds() && killedRun.Holds());
    killedRun.Kill();

    // Creating this folder is what triggers the clearing, so it must come after the kill.
    const platform::PrivateTempFolder temp(parent.Path());

    ASSERT_FALSE(temp.Path().empty());
    EXPECT_EQ(temp.Path().parent_path(), parent.Path());
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(live / "~vyr_ss2.wav"));
    // Without a lock its owner cannot be known.
    EXPECT_TRUE(fs::exists(older / "~vyr_ss3.wav"));
}

}  // namespace
