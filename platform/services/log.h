#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The values are those of the phone's system log.
enum class LogPriority { Debug = 3, Error = 6 };

using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view text)>;

// Any thread may log; entries reach the sink one at a time.
void Log(LogPriority priority, std::string_view tag, std::string_view text);

// Returns the sink that was in place. Without one, errors go to standard error and the rest is
// dropped.
LogSink SetLogSink(LogSink sink);

// Writes an entry to standard error as one line, however many newlines it ends with.
void WriteToStandardError(std::string_view tag, std::string_view text);

}  // namespace platform
