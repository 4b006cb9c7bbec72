/*
 * Starts one Java VM for the test process and hands out the JNI environment of the calling thread.
 */
#include "java_vm.h"

#include <stdexcept>
#include <string>

namespace test {
namespace {

JavaVM* CreateVm() {
    std::string classPath = std::string("-Djava.class.path=") + ORBEL_TEST_JAR;
    // The option points into classPath, which must live until the VM is made. -Xrs keeps the VM
    // from taking over signals such as SIGINT and SIGTERM.
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = 2;
    arguments.options = options;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &arguments) != JNI_OK) throw std::runtime_error("no Java VM");
    return vm;
}

}  // namespace

JNIEnv* TestJavaEnv() {
    // The static is initialised once, even when threads race to make the first call.
    static JavaVM* const vm = CreateVm();
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_8) == JNI_EDETACHED) vm->AttachCurrentThread(&env, nullptr);
    return static_cast<JNIEnv*>(env);
}

}  // namespace test
