/*
 * Captures log entries and message boxes to check how a formatted text is finished: log text gets
 * a newline and is cut to a fixed length, while a message box gets neither newline nor tag.
 */
#include "vyr/util/log.h"

#include <gtest/gtest.h>

#include "platform/services/message_box.h"
#include "tests/support/captured_log.h"

namespace vyr {
namespace {

TEST(Log, EntriesCarryTagPriorityAndANewline) {
    const test::CapturedLog log;
    // The argument holds a percent sign of its own; it must come out as it is, not be formatted a
    // second time.
    VYR_LOG("%s", "100%d");
    VYR_LOG_ERR("%s", std::string(2000, 'x').c_str());

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "vyr info");
    EXPECT_EQ(entries[0].priority, platform::LogPriority::Debug);
    EXPECT_EQ(entries[0].text, "100%d\n");
    EXPECT_EQ(entries[1].priority, platform::LogPriority::Error);
    EXPECT_EQ(entries[1].text, std::string(1020, 'x') + "\n");
}

TEST(Log, MessageBoxIsTitledAndGetsNoNewline) {
    std::string shown;
    // The handler refers to a local variable, so the previous one is put back before the test
    // ends.
    auto previous = platform::SetMessageBoxHandler(
        [&](const std::string& text, const std::string& title) { shown = title + "|" + text; });
    VYR_MessageBox("%d models", 4);
    platform::SetMessageBoxHandler(std::move(previous));
    EXPECT_EQ(shown, "VYR|4 models");
}

}  // namespace
}  // namespace vyr
