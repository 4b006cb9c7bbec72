/*
 * Finds the calling thread's JNI environment and, after attaching a thread, leaves a thread-local
 * record whose destructor detaches it.
 */
#include "platform/jni/java_env.h"

namespace platform {
namespace {

// Detaches the threads that JavaEnv attached, as they end.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local Attachment tAttachment;

}  // namespace

JNIEnv* JavaEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED || tAttachment.vm) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // Set only after a successful attach, so a thread the VM already knew is not detached from
    // here.
    tAttachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

}  // namespace platform
