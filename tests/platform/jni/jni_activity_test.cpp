/*
 * Exercises the C++ wrapper that looks up and calls methods of a Java activity, against small Java
 * classes in the test VM. A test first finds a method by kind, name and signature, then passes the
 * result and an object to the call that fits its return type. The wrapper is expected to check
 * that these belong together before entering JNI, where a mismatch is undefined behaviour.
 * Refusals, Java exceptions and null results come back as empty or false answers, and no exception
 * may stay pending.
 */
#include "platform/jni/jni_activity.h"

#include <gtest/gtest.h>

#include <thread>

#include "java_vm.h"
#include "tests/support/captured_log.h"

namespace {

using platform::HostMethod;
using platform::JniActivity;
using platform::MethodKind;

class JniActivityTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Env);
        ASSERT_TRUE(m_Host);
        ASSERT_TRUE(m_Bare);
    }
    void TearDown() override {
        // A pending exception would make later JNI calls on this thread invalid, so the test that
        // left it is the one to fail.
        EXPECT_FALSE(m_Env->ExceptionCheck()) << "an exception was left pending";
    }

    HostMethod Find(JniActivity& activity, MethodKind kind, const char* name,
                    const char* signature) {
        auto method = activity.FindMethod(kind, name, signature);
        EXPECT_TRUE(method) << name;
        // A missing method becomes a default HostMethod, so the test goes on after the failure is
        // recorded.
        return method.value_or(HostMethod{});
    }

    // Reads the Java class's static counter directly through JNI, so the check does not depend on
    // the wrapper under test.
    int CameraStarts() {
        jclass cls = m_Env->FindClass("orbeltest/HostActivity");
        const jint starts =
            m_Env->GetStaticIntField(cls, m_Env->GetStaticFieldID(cls, "cameraStarts", "I"));
        m_Env->DeleteLocalRef(cls);
        return starts;
    }

    // The environment is declared first because the two activities are made from it.
    JNIEnv* m_Env = test::TestJavaEnv();
    std::shared_ptr<JniActivity> m_Host = JniActivity::ForClass(m_Env, "orbeltest/HostActivity");
    std::shared_ptr<JniActivity> m_Bare = JniActivity::ForClass(m_Env, "orbeltest/BareActivity");
};

// The viewer's own road: the activity object, its folders, its camera.
TEST_F(JniActivityTest, TheViewersCallsReachTheActivity) {
    const auto rtn = Find(*m_Host, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
    const auto activity = m_Host->CallObject(rtn, nullptr);
    ASSERT_TRUE(activity);

    const auto storage =
        Find(*m_Host, MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;");
    // The path mixes Chinese with an emoji, which Java stores as a surrogate pair. JNI's modified
    // UTF-8 would give six bytes for it instead of the four expected here.
    EXPECT_EQ(m_Host->CallString(storage, activity.get()), "/sdcard/Orbelviewer/模型 \U0001F600");
    const auto temp = Find(*m_Host, MethodKind::Instance, "getTempPath", "()Ljava/lang/String;");
    EXPECT_EQ(m_Host->CallString(temp, activity.get()), "/data/cache");

    // The counter is static and lives as long as the class in the shared VM, so the test compares
    // with an earlier reading, not with zero.
    const int before = CameraStarts();
    const auto camera = Find(*m_Host, MethodKind::Instance, "StartCamera", "()V");
    EXPECT_TRUE(m_Host->CallVoid(camera, activity.get()));
    EXPECT_EQ(CameraStarts(), before + 1);
}

TEST_F(JniActivityTest, MissingMethodsAreNotFoundQuietly) {
    const test::CapturedLog log;
    EXPECT_FALSE(m_Bare->FindMethod(MethodKind::Instance, "getTempPath", "()Ljava/lang/String;"));
    EXPECT_FALSE(m_Bare->FindMethod(MethodKind::Instance, "StartCamera", "()V"));
    EXPECT_FALSE(m_Host->FindMethod(MethodKind::Instance, "getStoragePath", "()I"))
        << "other signature";
    EXPECT_FALSE(m_Host->FindMethod(MethodKind::Static, "getStoragePath", "()Ljava/lang/String;"))
        << "an instance method is not static";
    EXPECT_FALSE(m_Host->FindMethod(MethodKind::Instance, "getStoragePath", "garbage"));
    // A failed lookup raises NoSuchMethodError in Java. It must be cleared without an error in the
    // log, since a host may lack these methods.
    EXPECT_EQ(log.Errors(), "");
    // The bare activity still answers what it has.
    const auto rtn = Find(*m_Bare, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
    const auto activity = m_Bare->CallObject(rtn, nullptr);
    const auto storage =
        Find(*m_Bare, MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;");
    EXPECT_EQ(m_Bare->CallString(storage, activity.get()), "/bare");
}

TEST_F(JniActivityTest, CallsThatJniCouldNotSurviveAreRefused) {
    const auto host = m_Host->CallObject(
        Find(*m_Host, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;"), nullptr);
    const auto bare = m_Bare->CallObject(
        Find(*m_Bare, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;"), nullptr);
    const auto camera = Find(*m_Host, MethodKind::Instance, "StartCamera", "()V");
    const auto storage =
        Find(*m_Host, MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;");
    const auto withArgument = Find(*m_Host, MethodKind::Instance, "withArgument", "(I)V");
    const int before = CameraStarts();

    // The lookups above are done before the log is captured, so its errors come from the refused
    // calls.
    const test::CapturedLog log;
    EXPECT_FALSE(m_Host->CallString(camera, host.get())) << "a void method gives no string";
    EXPECT_FALSE(m_Host->CallVoid(camera, nullptr)) << "an instance method needs its object";
    EXPECT_FALSE(m_Host->CallVoid(camera, bare.get())) << "an object of another class";
    EXPECT_FALSE(m_Host->CallVoid(withArgument, host.get())) << "calls pass no arguments";
    EXPECT_FALSE(m_Host->CallObject(storage, nullptr));
    // The method was found through the host's class. Its name and signature also exist in the bare
    // class, but a JNI method ID is valid just for the class it came from.
    EXPECT_FALSE(m_Bare->CallString(storage, bare.get())) << "found by another activity";
    // The copy keeps a real method but claims that it returns nothing. Trusting the text would
    // call a String method as a void one.
    HostMethod forged = storage;
    forged.signature = "()V";
    EXPECT_FALSE(m_Host->CallVoid(forged, host.get())) << "a signature changed after the lookup";
    // An unchanged counter shows that the refused StartCamera calls did not run the Java method.
    EXPECT_EQ(CameraStarts(), before);
    EXPECT_NE(log.Errors().find("refused to call StartCamera"), std::string::npos) << log.Errors();
}

TEST_F(JniActivityTest, JavaExceptionsAndNullsBecomeAnswers) {
    const auto host = m_Host->CallObject(
        Find(*m_Host, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;"), nullptr);
    const test::CapturedLog log;
    // The exception's class and message must reach the log, and the caller gets an empty answer.
    // TearDown then checks that it was cleared.
    EXPECT_FALSE(m_Host->CallString(
        Find(*m_Host, MethodKind::Instance, "brokenPath", "()Ljava/lang/String;"), host.get()));
    EXPECT_TRUE(log.Contains("brokenPath threw java.lang.IllegalStateException: no storage"))
        << log.Text();
    // A Java null is an empty answer too, not an empty string.
    EXPECT_FALSE(m_Host->CallString(
        Find(*m_Host, MethodKind::Instance, "nullPath", "()Ljava/lang/String;"), host.get()));
    // An unknown class gives a null pointer instead of an activity, and the log names it.
    EXPECT_FALSE(JniActivity::ForClass(m_Env, "orbeltest/NoSuchActivity"));
    EXPECT_TRUE(log.Contains("orbeltest/NoSuchActivity"));
}

TEST_F(JniActivityTest, AnotherThreadIsAttachedAndDetached) {
    // The methods are found on the main thread and used on another: method IDs may be shared
    // between threads, while a JNIEnv may not.
    const auto rtn = Find(*m_Host, MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
    const auto storage =
        Find(*m_Host, MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;");
    std::optional<std::string> seen;
    // The new thread is unknown to the VM, so the wrapper has to attach it by itself. The activity
    // is fetched and released inside the thread.
    std::thread([&] {
        const auto activity = m_Host->CallObject(rtn, nullptr);
        seen = m_Host->CallString(storage, activity.get());
    }).join();
    // The join comes first, so the value written by the thread can be read here without a lock.
    EXPECT_EQ(seen, "/sdcard/Orbelviewer/模型 \U0001F600");
}

}  // namespace
