#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/log.h"

namespace test {

// Takes the place of the log for as long as it lives.
class CapturedLog {
public:
    struct Entry {
        platform::LogPriority priority;
        std::string tag;
        std::string text;
    };

    CapturedLog();
    ~CapturedLog();

    std::vector<Entry> Entries() const;
    // The texts of all entries, or of the errors alone, joined.
    std::string Text() const;
    std::string Errors() const;
    bool Contains(std::string_view text) const { return Text().find(text) != std::string::npos; }
    void Clear();

private:
    std::string Join(platform::LogPriority lowest) const;

    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    platform::LogSink m_Previous;
};

}  // namespace test
