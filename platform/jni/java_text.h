#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 as Java keeps it, to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// The text of a Java string; nothing for null.
std::optional<std::string> JavaStringText(JNIEnv* env, jstring string);

// When a Java exception is pending: clears it and returns its description ("class: message"),
// else nothing. Leaves no exception pending either way.
std::optional<std::string> TakeJavaException(JNIEnv* env);

}  // namespace platform
