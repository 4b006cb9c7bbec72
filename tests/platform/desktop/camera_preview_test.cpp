// The camera preview's own lines follow the interface's language, as the viewer's texts do.
#include "platform/desktop/camera_preview.h"

#include <gtest/gtest.h>
#include <png.h>

#include "platform/services/language.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::Language;

class CameraPreviewLines : public testing::Test {
protected:
    // The language set by a test outlives its fixture, so it goes back to English here; otherwise
    // a test that runs later would start in the last language of the loop below.
    void TearDown() override { platform::SetCurrentLanguage(Language::English); }

    // The three lines the preview can show: no picture, one it cannot read, one it looks in.
    std::vector<std::string> Lines(Language language) {
        // The language is set before the preview exists, and each call builds a new preview, so no
        // line can carry over from the language asked for before.
        platform::SetCurrentLanguage(language);
        platform::CameraPreview preview({});
        std::vector<std::string> lines;
        preview.Open("");
        lines.push_back(preview.Status());
        preview.ShowPicture(m_Broken.string());
        lines.push_back(preview.Status());
        preview.ShowPicture(m_Picture.string());
        lines.push_back(preview.Status());
        return lines;
    }

    // Members are initialised in the order they are declared, so the folder must stay above the
    // two files written into it.
    test::ScratchFolder m_Folder;
    std::filesystem::path m_Broken = m_Folder.Write("broken.png", "not a picture");
    std::filesystem::path m_Picture = [this] {
        std::filesystem::path file = m_Folder / "code.png";
        // One byte a pixel, 16 x 16 = 256 bytes of the same grey: a picture that can be read but
        // holds no code, so the preview stays at its searching line.
        const std::vector<unsigned char> grey(16 * 16, 200);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 16;
        image.height = 16;
        image.format = PNG_FORMAT_GRAY;
        EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, grey.data(), 0, nullptr));
        return file;
    }();
};

TEST_F(CameraPreviewLines, AreInTheInterfacesLanguage) {
    // The pictures are given by their full paths, but the lines name only the file.
    EXPECT_EQ(Lines(Language::English),
              (std::vector<std::string>{
                  "No camera here: start with --camera PICTURE, or drop a PNG or JPEG on this "
                  "window. Escape goes back.",
                  "Cannot read broken.png as a PNG or JPEG picture. Escape goes back.",
                  "Looking for a QR code in code.png. Escape goes back."}));
    // A word of each line that only its own script writes so, and the picture's name.
    const struct {
        Language language;
        const char* words[3];
    } cases[] = {
        {Language::ChineseTraditional,
         {"這裡沒有相機", "無法將 broken.png 讀成", "code.png 中尋找"}},
        {Language::ChineseSimplified,
         {"这里没有相机", "无法将 broken.png 读取为", "code.png 中寻找"}},
    };
    // The words stand in the order in which Lines collects its results: no picture, a broken one,
    // a readable one.
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(c.language);
        ASSERT_EQ(lines.size(), 3U);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NE(lines[i].find(c.words[i]), std::string::npos) << lines[i];
            EXPECT_NE(lines[i].find("Escape"), std::string::npos) << "the key keeps its name";
        }
    }
}

}  // namespace
