/*
 * Checks the desktop argument parser through its result, which carries either an options value or
 * an error text. A full argument list shows that the values land in their fields, an empty list
 * shows the defaults, and a table of bad lists must give errors. The usage text is tested apart
 * from the parser.
 */
#include "platform/desktop/options.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseDesktopOptions;

TEST(DesktopOptions, EveryOptionIsRead) {
    const auto parsed = ParseDesktopOptions({"--storage", "/m", "--size", "640x480", "--camera",
                                             "qr.png", "--screenshot", "shot.png", "--verbose"});
    // The assertion ends the test here when parsing failed, since reading through the empty
    // optional below would be undefined.
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->storage, "/m");
    EXPECT_EQ(parsed.options->width, 640);
    EXPECT_EQ(parsed.options->height, 480);
    EXPECT_EQ(parsed.options->camera, "qr.png");
    EXPECT_EQ(parsed.options->screenshot, "shot.png");
    EXPECT_TRUE(parsed.options->verbose);
    EXPECT_FALSE(parsed.options->help);

    const auto defaults = ParseDesktopOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->width, 1024);
    EXPECT_EQ(defaults.options->height, 768);
    EXPECT_TRUE(ParseDesktopOptions({"--help"}).options->help);
}

TEST(DesktopOptions, BadOptionsGiveOneLine) {
    // The text to look for is the offending argument, or the option's name where its value is
    // missing or empty. 0x768 is well formed but has a zero width; 10x10x has text left over after
    // the height.
    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"model.vyr"}, "model.vyr"},
        {{"--storage"}, "--storage"},
        {{"--camera", ""}, "--camera"},
        {{"--size", "1024"}, "1024"},
        {{"--size", "0x768"}, "0x768"},
        {{"--size", "-5x10"}, "-5x10"},
        {{"--size", "+5x10"}, "+5x10"},
        {{"--size", "100x99999999999"}, "100x99999999999"},
        {{"--size", "10x10x"}, "10x10x"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDesktopOptions(c.arguments);
        EXPECT_FALSE(parsed.options) << c.mentions;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

TEST(DesktopOptions, UsageNamesEveryOption) {
    const std::string usage = platform::DesktopUsage("orbelviewer");
    for (const char* option :
         {"--storage", "--size", "--camera", "--screenshot", "--verbose", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
