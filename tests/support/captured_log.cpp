/*
 * Puts in a log sink that appends a copy of each message to a list, and hands the log back to the
 * earlier sink at destruction. Sink and readers share one mutex, so messages may arrive from other
 * threads while a test reads.
 */
#include "tests/support/captured_log.h"

#include <utility>

namespace test {

using platform::LogPriority;

CapturedLog::CapturedLog() {
    m_Previous = platform::SetLogSink(
        [this](LogPriority priority, std::string_view tag, std::string_view text) {
            const std::lock_guard lock(m_Mutex);
            m_Entries.push_back({priority, std::string(tag), std::string(text)});
        });
}

CapturedLog::~CapturedLog() {
    platform::SetLogSink(std::move(m_Previous));
}

std::vector<CapturedLog::Entry> CapturedLog::Entries() const {
    const std::lock_guard lock(m_Mutex);
    return m_Entries;
}

std::string CapturedLog::Text() const {
    return Join(LogPriority::Debug);
}

std::string CapturedLog::Errors() const {
    return Join(LogPriority::Error);
}

void CapturedLog::Clear() {
    const std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

// Texts are joined without a separator: "ab" and "cd" give "abcd".
std::string CapturedLog::Join(LogPriority lowest) const {
    std::string joined;
    // Entries() copies under the mutex and releases it before the loop starts. The mutex is not
    // recursive, so holding it here around that call would deadlock.
    for (const Entry& entry : Entries()) {
        if (entry.priority >= lowest) joined += entry.text;
    }
    return joined;
}

}  // namespace test
