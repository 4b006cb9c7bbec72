#include "platform/desktop/folders.h"
#include "tests/support/scoped_env.h"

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
    const ScopedEnv home("HOME", "/home/user");
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data");
        const ScopedEnv config("XDG_CONFIG_HOME", "/config");
        EXPECT_EQ(platform::DefaultStorageFolder(), fs::path("/data/orbelviewer/models"));
        EXPECT_EQ(platform::ConfigFolder(), fs::path("/config/orbelviewer"));
    }
    {
        const ScopedEnv data("XDG_DATA_HOME", nullptr);
        const ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(platform::DefaultStorageFolder(),
                  fs::path("/home/user/.local/share/orbelviewer/models"));
        EXPECT_EQ(platform::ConfigFolder(), fs::path("/home/user/.config/orbelviewer"));
    }
}

TEST(Folders, TheTemporaryFolderIsPrivateAndGoesWithItsContent) {
    fs::path kept;
    {
        const platform::PrivateTempFolder temp;
        kept = temp.Path();
        ASSERT_TRUE(fs::is_directory(kept));
        struct stat info {};
        ASSERT_EQ(::stat(kept.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700U);
        fs::create_directories(kept / "inner");
        std::ofstream(kept / "inner" / "~vyr_ss.tmp") << "sound";
        const platform::PrivateTempFolder other;
        EXPECT_NE(other.Path(), kept);
    }
    EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
