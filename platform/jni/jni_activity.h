#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/activity.h"

namespace platform {

// A Java object held by a global reference, released when the last holder lets go.
class JavaObject : public HostObject {
public:
    JavaObject(JavaVM* vm, JNIEnv* env, jobject object);
    ~JavaObject() override;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    jobject Get() const { return m_Object; }

private:
    JavaVM* m_VM;
    jobject m_Object;  // a global reference
};

// The host activity reached through a Java VM: the methods of one Java class, called on the
// thread that asks, which is attached to the VM if it was not.
class JniActivity : public Activity {
public:
    // Keeps a global reference to the class.
    JniActivity(JNIEnv* env, jclass activityClass);
    // The activity for a class named in the JNI form ("org/example/Main"); null, with a log
    // line, when the VM has no such class.
    static std::shared_ptr<JniActivity> ForClass(JNIEnv* env, const char* className);

    std::optional<HostMethod> FindMethod(MethodKind kind, std::string_view name,
                                         std::string_view signature) override;
    HostObjectPtr CallObject(const HostMethod& method, const HostObject* target) override;
    std::optional<std::string> CallString(const HostMethod& method,
                                          const HostObject* target) override;
    bool CallVoid(const HostMethod& method, const HostObject* target) override;

private:
    // The environment and receiver for a call that expects the given kind of result, or null
    // when the call must be refused.
    struct Call {
        JNIEnv* env = nullptr;
        jmethodID method = nullptr;
        jobject target = nullptr;  // null for a static method
    };
    Call Prepare(const HostMethod& method, const HostObject* target,
                 bool (*returns)(std::string_view));
    // Logs and clears a pending exception; true when there was one.
    static bool Failed(JNIEnv* env, const HostMethod& method);

    JavaVM* m_VM = nullptr;
    std::shared_ptr<JavaObject> m_Class;
    std::mutex m_Mutex;
    // What FindMethod handed out, so that nothing else is ever called.
    std::map<jmethodID, HostMethod> m_Found;
};

}  // namespace platform
