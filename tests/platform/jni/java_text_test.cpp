/*
 * Checks the conversion of Java's UTF-16 text to standard UTF-8.
 */
#include "platform/jni/java_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8FromUtf16, AllPlanesAndLoneSurrogates) {
    // A surrogate without its partner becomes U+FFFD, and two high ones in a row become two. A
    // zero character stays a single zero byte, unlike in JNI's modified UTF-8.
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"models", "models"},
        {u"模型", "模型"},
        {u"\U0001F600", "\U0001F600"},
        {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
        {std::u16string(1, char16_t(0xD83D)) + u"a", "\uFFFDa"},
        {std::u16string(1, char16_t(0xDE00)), "\uFFFD"},
        {std::u16string(2, char16_t(0xD83D)), "\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Utf8FromUtf16(c.utf16), c.utf8);
}

}  // namespace
