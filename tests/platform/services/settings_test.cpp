/*
 * Checks a store of boolean settings that lives in memory and reaches its file only through
 * Flush(). The tests write through one object and read through another on the same path, or give
 * the store a damaged file or a path that cannot be written. The last one swaps the process-wide
 * store and puts the old one back.
 */
#include "platform/services/settings.h"

#include <gtest/gtest.h>

#include "tests/support/captured_log.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::Settings;

TEST(Settings, SurviveARestartOnlyWhenFlushed) {
    const test::ScratchFolder folder;
    const auto file = folder / "config/orbelviewer/settings.txt";
    {
        Settings settings(file);
        // A key that was never set gives the caller's default, which is false when none is passed.
        EXPECT_FALSE(settings.GetBool("AppInstalled"));
        EXPECT_TRUE(settings.GetBool("AppInstalled", true));
        EXPECT_TRUE(settings.SetBool("AppInstalled", true));
        EXPECT_TRUE(settings.SetBool("Muted", false));
        EXPECT_TRUE(settings.GetBool("AppInstalled"));
        EXPECT_TRUE(settings.Flush());
        EXPECT_TRUE(settings.SetBool("Later", true));  // never flushed
    }
    const Settings restarted(file);
    EXPECT_TRUE(restarted.GetBool("AppInstalled"));
    // The default is the opposite of what was stored, so false can only come from the file; a lost
    // key would give true.
    EXPECT_FALSE(restarted.GetBool("Muted", true));
    EXPECT_FALSE(restarted.GetBool("Later"));
    // The replacement leaves no temporary file beside the settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(Settings, KeysThatTheFileCannotHoldAreRefused) {
    Settings settings;
    // The file holds one key=value pair a line, so an '=' in a key would move the point where the
    // key ends, and a line break would split the entry.
    for (const char* key : {"", "a=b", "two\nlines", "cr\r"}) {
        EXPECT_FALSE(settings.SetBool(key, true)) << key;
        EXPECT_FALSE(settings.GetBool(key)) << key;
    }
    EXPECT_TRUE(settings.Flush()) << "settings in memory have nothing to write";
}

TEST(Settings, ADamagedFileKeepsWhatCanBeRead) {
    const test::ScratchFolder folder;
    // B has a value that is neither true nor false, so it counts as unset and takes the default.
    // The bare A at the end does not undo A=true.
    const auto file = folder.Write("settings.txt", "garbage\n=true\nA=true\nB=maybe\nC=false\nA");
    const Settings settings(file);
    EXPECT_TRUE(settings.GetBool("A"));
    EXPECT_TRUE(settings.GetBool("B", true));
    EXPECT_FALSE(settings.GetBool("C", true));
}

TEST(Settings, AFailedFlushReportsAndKeepsTheOldFile) {
    const test::ScratchFolder folder;
    // The settings' folder is taken by a file, so nothing can be written there.
    folder.Write("blocked", "not a folder");
    Settings settings(folder / "blocked/settings.txt");
    settings.SetBool("A", true);
    const test::CapturedLog log;
    EXPECT_FALSE(settings.Flush());
    EXPECT_NE(log.Errors().find("blocked"), std::string::npos) << log.Errors();
    EXPECT_EQ(test::ReadFile(folder / "blocked"), "not a folder");
}

TEST(Settings, TheHostInstallsItsOwn) {
    auto mine = std::make_shared<Settings>();
    mine->SetBool("AppInstalled", true);
    auto previous = platform::SetSettings(mine);
    EXPECT_TRUE(platform::GetSettings().GetBool("AppInstalled"));
    platform::SetSettings(previous);
    EXPECT_FALSE(platform::GetSettings().GetBool("AppInstalled"));
}

}  // namespace
