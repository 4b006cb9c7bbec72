/*
 * Checks what the service getters answer when these tests install no host, and how the result type
 * is cut out of a JVM method signature. The first test calls straight through the getters, the
 * second runs a table of signatures through one function.
 */
#include <gtest/gtest.h>

#include "platform/services/activity.h"
#include "platform/services/audio.h"
#include "platform/services/text.h"

namespace {

// The engine and the 2D layer run without a host: they must get answers, not crashes.
TEST(Fallbacks, WithoutAHostNothingIsFoundDrawnOrHeard) {
    EXPECT_FALSE(platform::GetActivity().FindMethod(platform::MethodKind::Static, "rtnActivity",
                                                    "()Ljava/lang/Object;"));
    EXPECT_FALSE(platform::RenderText("Orbelviewer", {}));
    auto& audio = platform::GetAudio();
    audio.Preload("missing.wav");
    EXPECT_EQ(audio.Play("missing.wav", true, 1, 0, 1), 0U);
    audio.Stop(0);
    audio.StopAll();
}

// The result is what follows the closing parenthesis, so "([IIII)Z" gives "Z". Text without a
// complete parameter list, such as "V" or "(I", gives an empty result.
TEST(Activity, SignatureResults) {
    const struct {
        const char* signature;
        const char* result;
    } cases[] = {
        {"()V", "V"},      {"()Ljava/lang/String;", "Ljava/lang/String;"},
        {"([IIII)Z", "Z"}, {"V", ""},
        {"(I", ""},        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SignatureResult(c.signature), c.result) << c.signature;
}

}  // namespace
