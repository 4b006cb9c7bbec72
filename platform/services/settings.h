#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Named values that survive a restart. Kept in memory; Flush writes them to the file, which is
// replaced atomically, so a crash leaves either the old or the new file. Any thread.
class Settings {
public:
    // In memory only: Flush keeps nothing and succeeds.
    Settings() = default;
    // Reads the file if it exists; lines it cannot read are ignored.
    explicit Settings(std::filesystem::path file);

    bool GetBool(const std::string& key, bool fallback = false) const;
    // Keys are not empty and hold no line break or "="; other keys are refused with false.
    bool SetBool(const std::string& key, bool value);
    // False, with a log line, when the file could not be written; the old file then stands.
    bool Flush();

private:
    mutable std::mutex m_Mutex;
    std::filesystem::path m_File;
    std::map<std::string, bool> m_Values;
};

// Without a host the settings live in memory.
Settings& GetSettings();
// Returns the settings that were in place.
std::shared_ptr<Settings> SetSettings(std::shared_ptr<Settings> settings);

}  // namespace platform
