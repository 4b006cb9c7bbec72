/*
 * Exercises a file lookup that searches a list of folders in order, and the process-wide slot
 * through which a host supplies that lookup. The fixture gives each test its own scratch folder
 * with two search folders and a writable one, so a test writes below "first/" or "second/" and
 * compares the paths that come back. A lookup that finds nothing gives an empty path, and a read
 * that finds nothing gives an empty optional.
 */
#include "platform/services/assets.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace {

using platform::FolderAssets;

class FolderAssetsTest : public testing::Test {
protected:
    // Members are initialised in the order of declaration, so m_Folder must stay first: the other
    // three build their paths from it.
    test::ScratchFolder m_Folder;
    std::filesystem::path m_First = m_Folder / "first";
    std::filesystem::path m_Second = m_Folder / "second";
    FolderAssets m_Assets{{m_First, m_Second}, m_Folder / "home"};
};

TEST_F(FolderAssetsTest, TheFirstFolderWithTheFileWins) {
    m_Folder.Write("first/Shaders/a.vsh", "first");
    m_Folder.Write("second/Shaders/a.vsh", "second");
    m_Folder.Write("second/b.png", "b");

    EXPECT_EQ(m_Assets.FullPath("Shaders/a.vsh"), (m_First / "Shaders/a.vsh").string());
    EXPECT_EQ(m_Assets.FullPath("b.png"), (m_Second / "b.png").string());
    EXPECT_EQ(m_Assets.FullPath("missing.png"), "");
    EXPECT_EQ(m_Assets.FullPath("Shaders"), "") << "a folder is not a packaged file";
    EXPECT_FALSE(m_Assets.Read("missing.png"));
}

TEST_F(FolderAssetsTest, NamesCannotLeaveThePackage) {
    m_Folder.Write("secret.txt", "no");
    m_Folder.Write("first/ok.txt", "yes");
    // Seen from the first search folder, "../secret.txt" leads to the file written above, so the
    // empty answer means the name was refused, not that the file was missing.
    for (const char* name : {"../secret.txt", "first/../../secret.txt", "", "."}) {
        EXPECT_EQ(m_Assets.FullPath(name), "") << name;
    }
    // An absolute path names a file of its own, as the viewer's storage folder does.
    const std::string absolute = (m_Folder / "secret.txt").string();
    EXPECT_EQ(m_Assets.FullPath(absolute), absolute);
    EXPECT_EQ(m_Assets.FullPath((m_Folder / "none.txt").string()), "");
}

TEST_F(FolderAssetsTest, ReadsWholeBinaryFiles) {
    std::string content(200'000, '\0');
    // The cast keeps the low byte. As 7 and 256 share no factor, the pattern runs through all 256
    // byte values, zero and newline included, before it repeats.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    m_Folder.Write("first/big.bin", content);
    m_Folder.Write("first/empty.bin", "");

    const auto bytes = m_Assets.Read("big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    const auto empty = m_Assets.Read("empty.bin");
    // An empty file is found and read, so the optional is set while its content has no bytes; a
    // missing file leaves the optional unset.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(FolderAssetsTest, TheWritableFolderIsAbsoluteWithASlash) {
    EXPECT_EQ(m_Assets.WritableFolder(), (m_Folder / "home").string() + "/");
    const FolderAssets relative({}, "relative");
    EXPECT_TRUE(relative.WritableFolder().starts_with('/'));
    EXPECT_TRUE(relative.WritableFolder().ends_with("relative/"));
}

TEST(Assets, TheHostInstallsItsOwn) {
    const test::ScratchFolder folder;
    folder.Write("x.txt", "x");
    auto previous = platform::SetAssets(std::make_shared<FolderAssets>(
        std::vector<std::filesystem::path>{folder.Path()}, folder.Path()));
    EXPECT_EQ(platform::GetAssets().FullPath("x.txt"), (folder / "x.txt").string());
    // The slot outlives this test, so the previous assets go back before later tests look files
    // up.
    platform::SetAssets(previous);
    EXPECT_EQ(platform::GetAssets().FullPath("x.txt"), "");
}

}  // namespace
