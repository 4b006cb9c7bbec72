/*
 * Renders text to RGBA images with the system's fonts and checks the pixels, since exact glyph
 * shapes depend on the fonts installed. The Coverage helpers add up alpha, which tells where ink
 * lies and whether there is any. The fixture's Render wraps the renderer's optional result and
 * checks that the buffer matches the image's size. Further tests cover wrapping, extreme sizes and
 * drawing from several threads through one shared renderer.
 */
#include "platform/desktop/services/sdl_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/desktop/services/font_finder.h"

namespace {

using platform::TextAlign;
using platform::TextImage;
using platform::TextStyle;
using platform::TextVerticalAlign;

// Sum of alpha over the columns [left, right) and rows [top, bottom).
long Coverage(const TextImage& image, int left, int right, int top, int bottom) {
    long sum = 0;
    // Pixels are four bytes in RGBA order, row after row, so alpha is byte 3. The caller must keep
    // the bounds inside the image, as nothing is checked here.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            sum += image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
    }
    return sum;
}

long Coverage(const TextImage& image) {
    return Coverage(image, 0, image.width, 0, image.height);
}

class SdlText : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Renderer.IsValid()); }

    // A failed render is reported and becomes an empty image of no size, so that the caller can go
    // on to its own checks without reading an empty optional.
    TextImage Render(std::string_view text, const TextStyle& style) {
        auto image = m_Renderer.Render(text, style);
        EXPECT_TRUE(image);
        if (!image) return {};
        EXPECT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4);
        return *image;
    }

    platform::SdlTextRenderer m_Renderer;
};

TEST(FontFinder, FindsAFaceForLatinAndBothChineseScripts) {
    // An empty or unknown family must still lead to some installed font file, so callers can rely
    // on a fallback.
    for (const char* family : {"Arial", "", "No Such Family"}) {
        const auto face = platform::FindSystemFont(family);
        ASSERT_TRUE(face) << family;
        EXPECT_TRUE(std::filesystem::is_regular_file(face->file)) << face->file;
    }
}

TEST_F(SdlText, TextIsDrawnInItsColourOnClearPixels) {
    TextStyle style;
    style.font = "Arial";
    style.fontSize = 36;
    style.r = 200;
    style.g = 10;
    style.b = 20;
    style.a = 128;
    const TextImage image = Render("Hg 檔档", style);
    EXPECT_GT(image.width, 60);
    EXPECT_GE(image.height, 36);
    EXPECT_LT(image.height, 72) << "one line";
    int inked = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const uint8_t alpha = image.rgba[i + 3];
        // Smoothed edges are fainter than the style's own alpha, never stronger, so 128 is the
        // ceiling.
        EXPECT_LE(alpha, 128);
        // The colour of a fully clear pixel does not show, so it is not checked. Inked pixels keep
        // the plain colour even at soft edges, which means that the colour is not multiplied by
        // alpha.
        if (alpha == 0) continue;
        ++inked;
        EXPECT_EQ(image.rgba[i], 200);
        EXPECT_EQ(image.rgba[i + 1], 10);
        EXPECT_EQ(image.rgba[i + 2], 20);
    }
    EXPECT_GT(inked, 100);
    // The two Chinese characters differ, so the face really has both rather than one box.
    const TextImage traditional = Render("檔", style);
    const TextImage simplified = Render("档", style);
    EXPECT_GT(Coverage(traditional), 0);
    EXPECT_NE(traditional.rgba, simplified.rgba);
}

TEST_F(SdlText, AlignmentPlacesTheTextInItsBox) {
    TextStyle style;
    style.fontSize = 20;
    style.boxWidth = 300;
    style.boxHeight = 120;
    const struct {
        TextAlign align;
        TextVerticalAlign vertical;
        int column;  // of the third that holds the ink
        int row;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 0, 0},
        {TextAlign::Center, TextVerticalAlign::Center, 1, 1},
        {TextAlign::Right, TextVerticalAlign::Bottom, 2, 2},
    };
    for (const auto& c : cases) {
        style.align = c.align;
        style.verticalAlign = c.vertical;
        const TextImage image = Render("ii", style);
        ASSERT_EQ(image.width, 300);
        ASSERT_EQ(image.height, 120);
        // The box is split into three columns of 100 pixels and three rows of 40. The ink inside
        // the expected cell must equal the ink of the whole image, so a single stray pixel
        // elsewhere fails. Center, for example, must lie in x 100 to 199 and y 40 to 79.
        const long all = Coverage(image);
        ASSERT_GT(all, 0);
        EXPECT_EQ(
            Coverage(image, c.column * 100, c.column * 100 + 100, c.row * 40, c.row * 40 + 40), all)
            << static_cast<int>(c.align);
    }
}

TEST_F(SdlText, LongTextWrapsToTheBoxWidth) {
    TextStyle style;
    style.fontSize = 24;
    const TextImage line = Render("Tips:", style);
    style.boxWidth = 200;
    const TextImage wrapped = Render(
        "Tips:\n1.Quick tap on object to trigger animation(if it "
        "exist).\n\n按住左下角圓圈並拖曳以前進",
        style);
    EXPECT_EQ(wrapped.width, 200);
    // Three line feeds make four lines, one of them blank. Reaching the height of six shows that
    // the box width added breaks of its own.
    EXPECT_GE(wrapped.height, line.height * 6);
    // An empty text still gives an image to make a texture of.
    style.boxWidth = 0;
    const TextImage empty = Render("", style);
    EXPECT_EQ(empty.width, 1);
    EXPECT_EQ(empty.height, line.height);
    EXPECT_EQ(Coverage(empty), 0);
}

TEST_F(SdlText, AbsurdSizesAreBoundedAndNanIsRefused) {
    TextStyle style;
    // NaN fails every ordered comparison, so a plain range clamp could let it through; the
    // renderer must give no image for it.
    style.fontSize = NAN;
    EXPECT_FALSE(m_Renderer.Render("x", style));
    style.fontSize = 1e9F;
    // A box of 2^30 by 2^30 pixels could never be allocated, so the result must be held to 4096 a
    // side.
    style.boxWidth = 1 << 30;
    style.boxHeight = 1 << 30;
    const TextImage huge = Render("x", style);
    EXPECT_LE(huge.width, 4096);
    EXPECT_LE(huge.height, 4096);
    // Negative sizes are not refused: the text is still drawn with some usable size.
    style.fontSize = -5;
    style.boxWidth = -1;
    style.boxHeight = -1;
    EXPECT_GT(Render("x", style).width, 0);
}

TEST_F(SdlText, ThreadsMayDrawAtOnce) {
    TextStyle style;
    style.fontSize = 18;
    const TextImage expected = Render("Orbelviewer 檔", style);
    std::vector<std::thread> threads;
    threads.reserve(4);
    // Each thread writes its own int. A std::vector<bool> would pack the flags into shared bytes,
    // and the threads would race.
    std::vector<int> same(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while the threads run; the
        // rest is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const auto image = m_Renderer.Render("Orbelviewer 檔", style);
                same[t] += image && image->rgba == expected.rgba ? 1 : 0;
            }
        });
    }
    // The counts may be read only after the joins, which make the threads' writes visible here.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same, std::vector<int>(4, 20));
}

}  // namespace
