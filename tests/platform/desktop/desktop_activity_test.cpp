#include "platform/desktop/desktop_activity.h"

#include <gtest/gtest.h>

namespace {

using platform::DesktopActivity;
using platform::MethodKind;

TEST(DesktopActivity, AnswersAsThePhonesActivityDoes) {
    int cameraStarts = 0;
    DesktopActivity activity("/models", "/tmp/x", [&] { ++cameraStarts; });
    const auto rtn = activity.FindMethod(MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
    ASSERT_TRUE(rtn);
    const auto self = activity.CallObject(*rtn, nullptr);
    ASSERT_TRUE(self);

    const auto storage =
        activity.FindMethod(MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;");
    const auto temp =
        activity.FindMethod(MethodKind::Instance, "getTempPath", "()Ljava/lang/String;");
    const auto camera = activity.FindMethod(MethodKind::Instance, "StartCamera", "()V");
    ASSERT_TRUE(storage && temp && camera);
    EXPECT_EQ(activity.CallString(*storage, self.get()), "/models");
    EXPECT_EQ(activity.CallString(*temp, self.get()), "/tmp/x");
    EXPECT_TRUE(activity.CallVoid(*camera, self.get()));
    EXPECT_EQ(cameraStarts, 1);

    // What the activity class lacks, and calls that do not fit the method, come to nothing.
    EXPECT_FALSE(activity.FindMethod(MethodKind::Instance, "rtnActivity", "()Ljava/lang/Object;"));
    // The name exists, but the signature is part of the lookup, so a different return type finds
    // nothing.
    EXPECT_FALSE(activity.FindMethod(MethodKind::Instance, "getStoragePath", "()V"));
    EXPECT_FALSE(activity.FindMethod(MethodKind::Instance, "finish", "()V"));
    EXPECT_FALSE(activity.CallString(*camera, self.get()));
    EXPECT_FALSE(activity.CallVoid(*camera, nullptr));
    EXPECT_FALSE(activity.CallString(*storage, nullptr));
    // An object that the activity did not hand out is refused as the receiver, just as null is.
    const platform::HostObject stranger;
    EXPECT_FALSE(activity.CallVoid(*camera, &stranger));
    platform::HostMethod forged = *camera;
    // Kind, name and signature still fit here; only the handle is foreign, so the call has to be
    // refused on the handle alone.
    forged.handle = &cameraStarts;
    EXPECT_FALSE(activity.CallVoid(forged, self.get()));
    EXPECT_EQ(cameraStarts, 1);
}

}  // namespace
