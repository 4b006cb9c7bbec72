// The pictures and the bitmap font that the viewer packages, read by the 2D layer's own
// decoders from the project's Resources folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/bitmap_font.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// The Resources folder of the tree the test was built from: beside the program or above it,
// where the desktop host looks too.
std::optional<fs::path> ResourcesFolder() {
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (int up = 0; up < 5 && !error && !folder.empty(); ++up) {
        std::error_code missing;  // set for a folder that is not there
        if (fs::is_directory(folder / "Resources", missing)) return folder / "Resources";
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PackagedPictures : public UiTest {
protected:
    PackagedPictures() {
        const auto folder = ResourcesFolder();
        if (folder) m_Folder = *folder;
    }

    // Decoded as the viewer's sprites decode it; a missing file fails the test.
    std::optional<platform::Picture> decode(const std::string& name) {
        const std::vector<unsigned char> bytes = ReadAll(m_Folder / name);
        EXPECT_FALSE(bytes.empty()) << name << " is not packaged";
        return platform::decodePicture(bytes, name);
    }

    // Copies packaged files into the host's package, where the 2D layer reads them.
    void package(const std::string& name) {
        host.writePackagedFile(name, ReadAll(m_Folder / name));
    }

    fs::path m_Folder;
};

struct Button {
    const char* stem;  // the up and down pictures are stem + "_U" and stem + "_D"
    bool perLanguage;  // also stem + "_cht" and "_chs" after the state
    int width;
    int height;
};

// Every button the layout names, at the size drawn for its scale in the layout.
constexpr Button kButtons[] = {
    {"Btn_Close", false, 72, 72},     {"Btn_Info", false, 72, 72},
    {"Btn_Url", false, 72, 72},       {"Btn_QRScan", true, 208, 72},
    {"Btn_File", false, 90, 90},      {"Btn_Load", true, 240, 100},
    {"Btn_Delete", true, 240, 100},   {"Btn_Forward", false, 64, 128},
    {"Btn_Backward", false, 64, 128}, {"Btn_CloseMsg", false, 56, 56},
};

TEST_F(PackagedPictures, EveryButtonHasBothStatesInEveryLanguageAtOneSize) {
    ASSERT_FALSE(m_Folder.empty()) << "no Resources folder above the test program";
    for (const Button& button : kButtons) {
        std::vector<std::string> suffixes{".png"};
        if (button.perLanguage) suffixes = {".png", "_cht.png", "_chs.png"};
        for (const std::string& suffix : suffixes) {
            for (const char* state : {"_U", "_D"}) {
                const std::string name = button.stem + std::string(state) + suffix;
                const auto picture = decode(name);
                ASSERT_TRUE(picture) << name;
                // Both states alike, so that a pressed button does not jump.
                EXPECT_EQ(picture->width, button.width) << name;
                EXPECT_EQ(picture->height, button.height) << name;
                // Corners are clear: buttons are round and lie over the model.
                EXPECT_EQ(picture->rgba[3], 0) << name;
            }
        }
    }
}

TEST_F(PackagedPictures, TheOtherPicturesAreThere) {
    ASSERT_FALSE(m_Folder.empty()) << "no Resources folder above the test program";
    struct Expected {
        const char* name;
        int width;
        int height;
    };
    const Expected pictures[] = {
        {"OV_title.png", 1024, 768},  // the whole design area
        {"Btn_Back.png", 96, 96},
        {"MsgBox_BK.png", 600, 480},   // holds the 500 x 320 text area and the close button
        {"icon_frame.png", 220, 172},  // 1.1 times the 200 x 156 cell
        {"pcd_file_icon.png", 200, 156},
        {"wrong_file.png", 200, 156},
        {"Navi_circle_left.png", 200, 200},
        {"Navi_circle_right.png", 200, 200},
    };
    for (const Expected& expected : pictures) {
        const auto picture = decode(expected.name);
        ASSERT_TRUE(picture) << expected.name;
        EXPECT_EQ(picture->width, expected.width) << expected.name;
        EXPECT_EQ(picture->height, expected.height) << expected.name;
    }
    // The selection frame leaves the icon it surrounds visible.
    const auto frame = decode("icon_frame.png");
    ASSERT_TRUE(frame);
    const size_t centre =
        (static_cast<size_t>(frame->height / 2) * frame->width + frame->width / 2);
    EXPECT_LT(frame->rgba[centre * 4 + 3], 64);
}

TEST_F(PackagedPictures, TheBitmapFontHasPrintableAsciiOnOneBaseline) {
    ASSERT_FALSE(m_Folder.empty()) << "no Resources folder above the test program";
    package("fonts/arial16.fnt");
    package("fonts/arial16.png");
    const auto font = platform::BitmapFont::load("fonts/arial16.fnt");
    ASSERT_TRUE(font);
    EXPECT_GE(font->lineHeight(), 16.0F);
    EXPECT_LE(font->lineHeight(), 24.0F);

    std::vector<platform::Rect> placed;
    for (char32_t code = 0x20; code < 0x7F; ++code) {
        const auto* glyph = font->glyph(code);
        ASSERT_NE(glyph, nullptr) << static_cast<int>(code);
        EXPECT_GT(glyph->advance, 0.0F) << static_cast<int>(code);
        const platform::Rect& pixels = glyph->pixels;
        // Its ink stays inside its line, where a label's size encloses it.
        EXPECT_GE(glyph->top, 0.0F) << static_cast<int>(code);
        EXPECT_LE(glyph->top + pixels.size.height, font->lineHeight()) << static_cast<int>(code);
        // Glyphs do not share pixels of the picture, or one would show bits of another.
        for (const platform::Rect& other : placed) {
            EXPECT_EQ(
                other.intersection(pixels).size.width * other.intersection(pixels).size.height,
                0.0F)
                << static_cast<int>(code);
        }
        if (pixels.size.width > 0.0F) placed.push_back(pixels);
    }
    // Letters without descenders stand on one baseline; descenders go below it, and the small
    // letters are lower than the capitals.
    const auto bottom = [&](char32_t code) {
        return font->glyph(code)->top + font->glyph(code)->pixels.size.height;
    };
    for (const char32_t code : std::u32string_view(U"BEHIKLMNTXZhklnxz0125")) {
        EXPECT_EQ(bottom(code), bottom(U'H')) << static_cast<int>(code);
    }
    for (const char32_t code : std::u32string_view(U"gjpqy")) {
        EXPECT_GT(bottom(code), bottom(U'H') + 2.0F) << static_cast<int>(code);
    }
    EXPECT_GT(font->glyph(U'x')->top, font->glyph(U'H')->top + 2.0F);
}

// White ink in a dark outline: the label's text shows over the grey backdrop in both.
TEST_F(PackagedPictures, AMessageInTheBitmapFontDrawsInkAndOutline) {
    ASSERT_FALSE(m_Folder.empty()) << "no Resources folder above the test program";
    package("fonts/arial16.fnt");
    package("fonts/arial16.png");
    auto label = platform::Label::createWithBitmapFont("fonts/arial16.fnt", "Message");
    ASSERT_TRUE(label);
    label->setPosition({20, 20});
    const platform::Size size = label->getContentSize();
    EXPECT_GT(size.width, 50.0F);
    scene().addChild(std::move(label));
    host.frame();
    int ink = 0;
    int outline = 0;
    for (int y = 20; y < 20 + static_cast<int>(size.height); ++y) {
        for (int x = 18; x < 22 + static_cast<int>(size.width); ++x) {
            const uint32_t pixel = scenePixel(x, y);
            const int red = static_cast<int>(pixel & 0xFF);
            if (red > 230) ++ink;
            if (red < 30) ++outline;
        }
    }
    EXPECT_GT(ink, 40);
    EXPECT_GT(outline, 40);
}

}  // namespace
}  // namespace test
