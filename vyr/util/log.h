#pragma once

namespace vyr {

// Like printf, cut after 1020 characters. The log entries get a newline appended. Any thread.
[[gnu::format(printf, 1, 2)]] void VYR_LOG(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void VYR_LOG_ERR(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void VYR_MessageBox(const char* format, ...);

[[noreturn]] void VYR_AssertionFailed(const char* file, int line, const char* function,
                                      const char* expression);

}  // namespace vyr

// For the engine's own mistakes only, never for what a file or a user can cause.
#ifdef NDEBUG
#define VYR_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define VYR_ASSERT(condition)           \
    ((condition) ? static_cast<void>(0) \
                 : ::vyr::VYR_AssertionFailed(__FILE__, __LINE__, __func__, #condition))
#endif
