/*
 * Finds and calls the methods of one Java class on behalf of code that knows only the Activity
 * interface. FindMethod turns a name and signature into a method ID and records it in m_Found.
 * CallObject, CallString and CallVoid first go through Prepare, which checks the method against
 * that record, the expected result and the target, then make the Java call and ask Failed about an
 * exception before they use the result.
 */
#include "platform/jni/jni_activity.h"

#include "platform/jni/java_env.h"
#include "platform/jni/java_text.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "jni";

// "Ljava/lang/String;" passes too, so a method that returns a string may also be called through
// CallObject.
bool ReturnsObject(std::string_view result) {
    return result.starts_with('L') || result.starts_with('[');
}
bool ReturnsString(std::string_view result) {
    return result == "Ljava/lang/String;";
}
bool ReturnsVoid(std::string_view result) {
    return result == "V";
}

JavaVM* VmOf(JNIEnv* env) {
    JavaVM* vm = nullptr;
    return env->GetJavaVM(&vm) == JNI_OK ? vm : nullptr;
}

}  // namespace

// A local reference ends with its native frame and belongs to one thread; the global one can be
// kept and used from others. The caller still owns the reference it passed in.
JavaObject::JavaObject(JavaVM* vm, JNIEnv* env, jobject object)
    : m_VM(vm), m_Object(object ? env->NewGlobalRef(object) : nullptr) {}

// The last holder may let go on any thread, so the environment is asked for anew instead of being
// stored.
JavaObject::~JavaObject() {
    JNIEnv* env = JavaEnv(m_VM);
    if (env && m_Object) env->DeleteGlobalRef(m_Object);
}

// m_VM is declared before m_Class and so is already set when it is passed on here.
JniActivity::JniActivity(JNIEnv* env, jclass activityClass)
    : m_VM(VmOf(env)), m_Class(std::make_shared<JavaObject>(m_VM, env, activityClass)) {}

std::shared_ptr<JniActivity> JniActivity::ForClass(JNIEnv* env, const char* className) {
    jclass found = env->FindClass(className);
    if (!found) {
        const auto why = TakeJavaException(env);
        Log(LogPriority::Error, kTag,
            std::string("no activity class ") + className + ": " + why.value_or("not found"));
        return nullptr;
    }
    auto activity = std::make_shared<JniActivity>(env, found);
    env->DeleteLocalRef(found);
    return activity;
}

std::optional<HostMethod> JniActivity::FindMethod(MethodKind kind, std::string_view name,
                                                  std::string_view signature) {
    JNIEnv* env = JavaEnv(m_VM);
    // A signature without a result, such as "V" or "()", is turned down before it reaches the VM.
    if (!env || !m_Class->Get() || SignatureResult(signature).empty()) return std::nullopt;
    // A string_view need not end in a zero byte, which JNI's C strings must.
    const std::string nameText(name);
    const std::string signatureText(signature);
    const auto cls = static_cast<jclass>(m_Class->Get());
    jmethodID id = kind == MethodKind::Static
                       ? env->GetStaticMethodID(cls, nameText.c_str(), signatureText.c_str())
                       : env->GetMethodID(cls, nameText.c_str(), signatureText.c_str());
    // A missing method is an answer, not a failure: NoSuchMethodError is dropped unlogged.
    if (TakeJavaException(env) || !id) return std::nullopt;
    HostMethod method{kind, nameText, signatureText, id};
    const std::lock_guard lock(m_Mutex);
    m_Found[id] = method;
    return method;
}

// An empty Call, recognised by its null env, stands for a refusal; the callers test just that.
JniActivity::Call JniActivity::Prepare(const HostMethod& method, const HostObject* target,
                                       bool (*returns)(std::string_view)) {
    {
        const std::lock_guard lock(m_Mutex);
        // JNI does not check that an ID fits the call made with it, so kind and signature must
        // equal what was recorded when the ID was found. The lock ends with this block, before
        // Java code runs, so that code may call back into this activity.
        const auto found = m_Found.find(static_cast<jmethodID>(const_cast<void*>(method.handle)));
        if (found == m_Found.end() || found->second.kind != method.kind ||
            found->second.signature != method.signature) {
            Log(LogPriority::Error, kTag,
                "refused to call " + method.name + ": not found by this activity");
            return {};
        }
    }
    // Calls pass no arguments, so only methods that take none may be called.
    if (!method.signature.starts_with("()") || !returns(SignatureResult(method.signature))) {
        Log(LogPriority::Error, kTag,
            "refused to call " + method.name + method.signature + ": wrong kind of call");
        return {};
    }
    Call call{JavaEnv(m_VM), static_cast<jmethodID>(const_cast<void*>(method.handle)), nullptr};
    if (method.kind == MethodKind::Instance) {
        // The cast gives null both for a missing target and for a HostObject of another kind. The
        // null reference is tested separately because IsInstanceOf answers true for it.
        const auto* object = dynamic_cast<const JavaObject*>(target);
        if (!call.env || !object || !object->Get() ||
            !call.env->IsInstanceOf(object->Get(), static_cast<jclass>(m_Class->Get()))) {
            Log(LogPriority::Error, kTag,
                "refused to call " + method.name + ": no activity object to call it on");
            return {};
        }
        call.target = object->Get();
    }
    // A static method leaves target null, by which the callers choose the static form of the call.
    return call;
}

bool JniActivity::Failed(JNIEnv* env, const HostMethod& method) {
    const auto exception = TakeJavaException(env);
    if (exception) Log(LogPriority::Error, kTag, method.name + " threw " + *exception);
    return exception.has_value();
}

HostObjectPtr JniActivity::CallObject(const HostMethod& method, const HostObject* target) {
    const Call call = Prepare(method, target, ReturnsObject);
    if (!call.env) return nullptr;
    jobject result = call.target ? call.env->CallObjectMethod(call.target, call.method)
                                 : call.env->CallStaticObjectMethod(
                                       static_cast<jclass>(m_Class->Get()), call.method);
    // The exception comes first: a result is not valid after a throw, and few JNI functions may be
    // called while one is pending.
    if (Failed(call.env, method) || !result) return nullptr;
    auto object = std::make_shared<JavaObject>(m_VM, call.env, result);
    // On an attached native thread local references pile up until it detaches, so each is deleted
    // here.
    call.env->DeleteLocalRef(result);
    return object;
}

std::optional<std::string> JniActivity::CallString(const HostMethod& method,
                                                   const HostObject* target) {
    const Call call = Prepare(method, target, ReturnsString);
    if (!call.env) return std::nullopt;
    auto result =
        static_cast<jstring>(call.target ? call.env->CallObjectMethod(call.target, call.method)
                                         : call.env->CallStaticObjectMethod(
                                               static_cast<jclass>(m_Class->Get()), call.method));
    if (Failed(call.env, method)) return std::nullopt;
    auto text = JavaStringText(call.env, result);
    if (result) call.env->DeleteLocalRef(result);
    return text;
}

bool JniActivity::CallVoid(const HostMethod& method, const HostObject* target) {
    const Call call = Prepare(method, target, ReturnsVoid);
    if (!call.env) return false;
    if (call.target) {
        call.env->CallVoidMethod(call.target, call.method);
    } else {
        call.env->CallStaticVoidMethod(static_cast<jclass>(m_Class->Get()), call.method);
    }
    // A void method has no result, so an exception is its only sign of failure.
    return !Failed(call.env, method);
}

}  // namespace platform
