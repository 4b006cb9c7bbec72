/*
 * Checks line wrapping with a made-up measure in place of a font, so that the expected breaks can
 * be worked out by hand.
 */
#include "platform/desktop/services/text_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::WrapLines;
using Lines = std::vector<std::string>;

// Every character, whatever its UTF-8 length, is 10 pixels wide.
int TenPerCharacter(std::string_view text) {
    int count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped. 字 is three bytes but counts
    // once, so it measures 10.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count * 10;
}

TEST(WrapLines, BreaksWhereTheBoxEnds) {
    // Width 0 turns wrapping off, though line feeds still break. At 80, "one two" takes 70 and
    // adding " three" would take 130, so the break falls there and its space is dropped.
    const struct {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 80, {"one two", "three"}},
        {"one   two", 40, {"one", "two"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"a\n\nb c", 10, {"a", "", "b", "c"}},
        {"", 100, {""}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"go abcdefgh", 40, {"go", "abcd", "efgh"}},
        // CJK text breaks between any two characters, also beside Latin.
        {"按住左下角圓圈", 30, {"按住左", "下角圓", "圈"}},
        {"1.VEXM檔:單指", 60, {"1.VEXM", "檔:單指"}},
        {"中文 text", 40, {"中文", "text"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapLines(c.text, c.width, TenPerCharacter), c.lines) << c.text;
}

TEST(WrapLines, AWidthBelowOneCharacterStillMakesProgress) {
    // A line takes at least one character even if it is too wide; otherwise the wrapping could
    // never end.
    EXPECT_EQ(WrapLines("abc", 5, TenPerCharacter), (Lines{"a", "b", "c"}));
    EXPECT_EQ(WrapLines("字字", 1, TenPerCharacter), (Lines{"字", "字"}));
}

TEST(WrapLines, BrokenUtf8IsKeptByteForByte) {
    const std::string broken = "ab\xE6\xAA\xFF";  // a cut sequence, then a stray byte
    // The measure counts a, b and the bytes E6 and FF, 40 pixels in total, so a width of 20 forces
    // breaks near the damage.
    const auto lines = WrapLines(broken, 20, TenPerCharacter);
    std::string joined;
    for (const auto& line : lines) joined += line;
    EXPECT_EQ(joined, broken);
}

}  // namespace
