/*
 * Draws labels in a headless window and compares their sizes and single pixels with values worked
 * out by hand. The fixture packages a three-colour picture and its font description before each
 * test, so a glyph can be told by its colour. A test adds a label to the running scene and asks
 * the host for a frame before it reads pixels; sizes need no frame. The system font is checked
 * only for ink inside rectangles, as its shapes depend on the machine.
 */
#include "platform/ui/label.h"

#include <string>

#include "platform/ui/texture.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

using platform::Label;
using platform::TextAlign;

// A tiny font: "A" a white 4 x 6 block, "B" a red 2 x 6 one, "中" a green 6 x 6 one, each one
// point below the top of its 8-point line.
constexpr const char* kTinyFont =
    "# test font\n"
    "font picture=tiny.png line=8\n"
    "glyph code=65 x=0 y=0 width=4 height=6 left=0 top=1 advance=5\n"
    "glyph code=66 x=4 y=0 width=2 height=6 left=1 top=1 advance=4\n"
    "glyph code=32 x=0 y=0 width=0 height=0 advance=3\n"
    "glyph code=20013 x=6 y=0 width=6 height=6 left=0 top=1 advance=7\n";

class LabelTest : public UiTest {
protected:
    LabelTest() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Columns 0 to 3 are white, 4 and 5 red, 6 to 11 green, matching each glyph's x
                // and width in kTinyFont; change both together.
                const uint32_t colour = x < 4 ? kWhite : x < 6 ? kRed : kGreen;
                // Red sits in the lowest byte of a colour, so shifts of 0, 8, 16 and 24 yield the
                // R, G, B, A order encodePng takes.
                for (int byte = 0; byte < 4; ++byte) rgba.push_back((colour >> (8 * byte)) & 0xFF);
            }
        }
        host.writePackagedFile("fonts/tiny.png", encodePng(12, 6, rgba));
        const std::string description = kTinyFont;
        host.writePackagedFile("fonts/tiny.fnt", {description.begin(), description.end()});
    }

    // The scene takes ownership, so the returned pointer is borrowed: do not use it once the
    // scene's children are removed.
    Label* bitmapLabel(const std::string& text, TextAlign align = TextAlign::Left,
                       float width = 0.0F) {
        auto label = Label::createWithBitmapFont("fonts/tiny.fnt", text, align, width);
        label->setPosition({10, 10});
        return scene().addChild(std::move(label));
    }

    // Whether any pixel of the scene's rectangle differs from the background.
    bool inked(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (scenePixel(x, y) != kBackground) return true;
            }
        }
        return false;
    }
};

TEST_F(LabelTest, BitmapFontPlacesEachGlyphFromItsPicture) {
    Label* label = bitmapLabel("AB中");
    host.frame();
    // The width is the sum of the advances, 5 + 4 + 7 = 16, not the extent of the ink.
    EXPECT_EQ(label->getContentSize(), (platform::Size{16, 8}));
    EXPECT_EQ(scenePixel(10, 11), kWhite);  // A: x 10 to 13, y 11 to 16
    EXPECT_EQ(scenePixel(13, 16), kWhite);
    // The label spans y 10 to 17. Row 17 is blank because of top=1, and row 10 because 1 + 6 is
    // one short of the line's 8.
    EXPECT_EQ(scenePixel(10, 10), kBackground);
    EXPECT_EQ(scenePixel(10, 17), kBackground);
    EXPECT_EQ(scenePixel(14, 12), kBackground);
    EXPECT_EQ(scenePixel(16, 12), kRed);  // B: one point right of the pen at 15
    EXPECT_EQ(scenePixel(17, 16), kRed);
    EXPECT_EQ(scenePixel(19, 12), kGreen);  // 中 at the pen, 19
    EXPECT_EQ(scenePixel(24, 12), kGreen);
    EXPECT_EQ(scenePixel(25, 12), kBackground);

    label->setString("B");
    host.frame();
    EXPECT_EQ(label->getContentSize(), (platform::Size{4, 8}));
    EXPECT_EQ(scenePixel(11, 12), kRed);
    EXPECT_EQ(scenePixel(16, 12), kBackground);
}

// "A" over "AB": the short first line moves by the slack of 4 points, half of it centred.
TEST_F(LabelTest, BitmapFontAlignsAndWrapsLines) {
    struct Case {
        TextAlign align;
        int firstInk;
    };
    for (const Case& c :
         {Case{TextAlign::Left, 10}, Case{TextAlign::Center, 12}, Case{TextAlign::Right, 14}}) {
        // A left-aligned A from an earlier round covers x 10 to 13 and would spoil the background
        // check at x 11 in the centred case.
        scene().removeAllChildren();
        Label* label = bitmapLabel("A\nAB", c.align);
        host.frame();
        EXPECT_EQ(label->getContentSize(), (platform::Size{9, 16}));
        EXPECT_EQ(scenePixel(c.firstInk, 19), kWhite) << static_cast<int>(c.align);
        EXPECT_EQ(scenePixel(c.firstInk - 1, 19), kBackground) << static_cast<int>(c.align);
        EXPECT_EQ(scenePixel(10, 11), kWhite);  // the second line starts at the left always
    }
    scene().removeAllChildren();
    // 9 + 3 + 9 = 21 exceeds 10, so the text breaks at the space, which then adds nothing: the
    // width is 9, neither 12 nor the limit of 10.
    EXPECT_EQ(bitmapLabel("AB AB", TextAlign::Left, 10.0F)->getContentSize(),
              (platform::Size{9, 16}));
    EXPECT_EQ(bitmapLabel("AB AB")->getContentSize(), (platform::Size{21, 8}));
    // Malformed bytes and characters the font lacks are skipped.
    EXPECT_EQ(bitmapLabel("A\xff\xfe?B")->getContentSize(), (platform::Size{9, 8}));
}

TEST_F(LabelTest, BrokenFontDescriptionsAreRefused) {
    const auto picture = platform::Texture::fromFile("fonts/tiny.png");
    // In the second entry, x 10 plus width 4 ends at 14, past the picture's 12 columns.
    const char* broken[] = {
        "font picture=tiny.png\nglyph code=65 x=0 y=0 width=4 height=6\n",  // no line height
        "font line=8\nglyph code=65 x=10 y=0 width=4 height=6\n",           // outside the picture
        "font line=8\nglyph code=65 x=0 y=0 width=four height=6\n",         // not a number
        "font line=8\nglyph code=-1 x=0 y=0 width=1 height=1\n",            // not a character
        "font line=8\nglyph code=65 x=0 y=0 width=1e30 height=1\n",         // absurd
    };
    for (const char* description : broken) {
        CapturedLog log;
        EXPECT_EQ(platform::BitmapFont::parse(description, picture, "broken"), nullptr)
            << description;
        EXPECT_TRUE(log.Contains("bitmap font broken")) << description;
    }
    CapturedLog log;
    EXPECT_EQ(Label::createWithBitmapFont("fonts/missing.fnt", "A"), nullptr);
    EXPECT_TRUE(log.Contains("missing.fnt"));
}

TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
    EXPECT_EQ(platform::decodeUtf8("A\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80"),
              (std::u32string{U'A', U'\u00e9', U'\u4e2d', U'\U0001F600'}));
    // Each malformed byte gives its own U+FFFD, not each sequence: C0 can never start a character,
    // and AF is a continuation byte without a lead.
    EXPECT_EQ(platform::decodeUtf8("\xc0\xaf"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
    // These bytes would spell the surrogate U+D800, which UTF-8 forbids.
    EXPECT_EQ(platform::decodeUtf8("\xed\xa0\x80"), (std::u32string(3, U'\uFFFD')));
    EXPECT_EQ(platform::decodeUtf8("\xe4\xb8"), (std::u32string(2, U'\uFFFD')));
}

TEST_F(LabelTest, SystemFontDrawsLatinAndChineseWrappedAndAligned) {
    auto hello = Label::createWithSystemFont("Hello", "Sans", 24.0F);
    const platform::Size one = hello->getContentSize();
    ASSERT_GT(one.width, 20.0F) << "no system font";
    EXPECT_GT(one.height, 20.0F);
    hello->setPosition({10, 100});
    scene().addChild(std::move(hello));
    auto chinese = Label::createWithSystemFont("中文", "Sans", 24.0F);
    chinese->setPosition({10, 40});
    Label* shownChinese = scene().addChild(std::move(chinese));
    host.frame();
    EXPECT_TRUE(
        inked(10, 100, 10 + static_cast<int>(one.width), 100 + static_cast<int>(one.height)));
    const platform::Size two = shownChinese->getContentSize();
    EXPECT_TRUE(inked(10, 40, 10 + static_cast<int>(two.width), 40 + static_cast<int>(two.height)));
    EXPECT_FALSE(inked(150, 0, kWidth, kHeight));

    auto wrapped =
        Label::createWithSystemFont("one two three four five", "Sans", 24.0F, {80.0F, 0.0F});
    // The given width becomes the label's width, while a height of 0 lets it grow with the text;
    // more than 2.5 lines means at least three.
    EXPECT_EQ(wrapped->getContentSize().width, 80.0F);
    EXPECT_GT(wrapped->getContentSize().height, 2.5F * one.height);

    for (const TextAlign align : {TextAlign::Left, TextAlign::Right}) {
        scene().removeAllChildren();
        auto label = Label::createWithSystemFont("Hi", "Sans", 24.0F, {200.0F, 0.0F}, align);
        label->setPosition({0, 0});
        const int height = static_cast<int>(label->getContentSize().height);
        scene().addChild(std::move(label));
        host.frame();
        // Both halves of the 200-point box are checked in each round, so ink must be in the
        // aligned half and absent from the other.
        EXPECT_EQ(inked(0, 0, 100, height), align == TextAlign::Left);
        EXPECT_EQ(inked(100, 0, 200, height), align == TextAlign::Right);
    }
}

}  // namespace
}  // namespace test
