#pragma once

#include <jni.h>

namespace platform {

// The JNI environment of the calling thread. A thread that the VM does not know is attached,
// and detached again when it ends. Null when the VM refuses.
JNIEnv* JavaEnv(JavaVM* vm);

}  // namespace platform
