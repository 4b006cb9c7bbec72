/*
 * Formats printf-style messages into a bounded string and hands them to the platform's log or
 * message box. The three variadic functions share one formatter, and a failed assertion goes
 * through the error log before the process aborts.
 */
#include "vyr/util/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/services/log.h"
#include "platform/services/message_box.h"

namespace vyr {
namespace {

constexpr const char* kLogTag = "vyr info";
constexpr size_t kMaxTextLength = 1020;

// Uses up the caller's va_list: after this call the caller may do no more than va_end it.
[[gnu::format(printf, 1, 0)]] std::string Format(const char* format, va_list arguments) {
    std::array<char, kMaxTextLength + 1> text{};
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return text.data();
}

}  // namespace

void VYR_LOG(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The newline is added after the cut, so a message of full length still ends its line.
    platform::Log(platform::LogPriority::Debug, kLogTag, Format(format, arguments) + '\n');
    va_end(arguments);
}

void VYR_LOG_ERR(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    platform::Log(platform::LogPriority::Error, kLogTag, Format(format, arguments) + '\n');
    va_end(arguments);
}

void VYR_MessageBox(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    platform::ShowMessageBox(Format(format, arguments), "VYR");
    va_end(arguments);
}

void VYR_AssertionFailed(const char* file, int line, const char* function, const char* expression) {
    VYR_LOG_ERR("%s:%d: %s: assertion \"%s\" failed", file, line, function, expression);
    std::abort();
}

}  // namespace vyr
