/*
 * Sends entries to the installed sink, or errors alone to standard error when there is none, with
 * one mutex guarding both the sink and its calls.
 */
#include "platform/services/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex gMutex;
LogSink gSink;

}  // namespace

void Log(LogPriority priority, std::string_view tag, std::string_view text) {
    // Held during the sink's call, so a sink must not itself call Log or SetLogSink.
    const std::lock_guard lock(gMutex);
    if (gSink) {
        gSink(priority, tag, text);
    } else if (priority == LogPriority::Error) {
        WriteToStandardError(tag, text);
    }
}

LogSink SetLogSink(LogSink sink) {
    const std::lock_guard lock(gMutex);
    return std::exchange(gSink, std::move(sink));
}

void WriteToStandardError(std::string_view tag, std::string_view text) {
    while (text.ends_with('\n')) text.remove_suffix(1);
    // The lengths are passed because a view need not end in a null character.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace platform
