#pragma once

#include <jni.h>

namespace test {

// The Java VM of this test program, made at the first call with the test classes on its class
// path; a process can make only one, ever. The calling thread is attached.
JNIEnv* TestJavaEnv();

}  // namespace test
