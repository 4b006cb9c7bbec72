/*
 * Turns Java strings into UTF-8 and pending Java exceptions into text. JavaStringText passes a
 * string's UTF-16 units to Utf8FromUtf16, which joins surrogate pairs and encodes one code point
 * at a time. The two JNI functions use each other: TakeJavaException reads the result of toString
 * through JavaStringText, which clears an out-of-memory error through TakeJavaException.
 */
#include "platform/jni/java_text.h"

namespace platform {
namespace {

// The first byte's high bits give the length and each later byte carries six bits: U+20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    // A lower bound, exact for ASCII: no unit yields less than one byte.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the low half is then
            // skipped.
            AppendUtf8(out,
                       0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, IsHigh(c) || IsLow(c) ? U'\uFFFD' : char32_t(c));
        }
    }
    return out;
}

std::optional<std::string> JavaStringText(JNIEnv* env, jstring string) {
    if (!string) return std::nullopt;
    // The "UTF" form of JNI is not UTF-8 beyond the first plane, so the UTF-16 form is taken.
    const jsize length = env->GetStringLength(string);
    const jchar* chars = env->GetStringChars(string, nullptr);
    if (!chars) {
        TakeJavaException(env);  // out of memory
        return std::nullopt;
    }
    std::string text =
        Utf8FromUtf16({reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)});
    env->ReleaseStringChars(string, chars);
    return text;
}

std::optional<std::string> TakeJavaException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return std::nullopt;
    // Cleared before the lookups below, which JNI does not allow while an exception is pending.
    env->ExceptionClear();
    // Stays as the answer when toString cannot be found, throws or returns null.
    std::string description = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck()) {
            if (auto found = JavaStringText(env, text)) description = std::move(*found);
        }
        env->ExceptionClear();
        if (text) env->DeleteLocalRef(text);
    }
    // Drops what a failed FindClass or GetMethodID raised.
    env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace platform
