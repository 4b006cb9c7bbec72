/*
 * Keeps named booleans in a map behind a mutex and stores them as text lines. The constructor
 * fills the map from the file, SetBool changes memory alone, and Flush turns the whole map into
 * text and swaps it in for the old file through a temporary one. A slot hands out the host's
 * object, or one without a file.
 */
#include "platform/services/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/services/log.h"
#include "platform/services/service_slot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTag = "settings";

void LogFailure(const std::string& what, const fs::path& path, int error) {
    Log(LogPriority::Error, kTag, what + " " + path.string() + ": " + std::strerror(error));
}

// One "key=true" or "key=false" a line.
std::string Serialised(const std::map<std::string, bool>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + (value ? "=true\n" : "=false\n");
    return text;
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A write may take only part of the text, so the loop goes on with the rest; a result of 0
        // ends it rather than spinning.
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes a sibling file, makes it durable, then renames it over the target.
bool ReplaceFile(const fs::path& file, std::string_view text) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    // It lies beside the target because rename cannot cross file systems; mkstemp puts the unique
    // name it chose into this string.
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        LogFailure("cannot create", temporary, errno);
        return false;
    }
    // Synced before the rename, so that the target's name does not come to stand for data still
    // missing from the disk.
    const bool written = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
    // Saved here because close may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
        LogFailure("cannot write", file, written && closed ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts once the folder's entry is on disk.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Failures from here on are not reported: the new file is already in place.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

// A key "a=b" would be written as "a=b=true" and read back as key "a" with the value "b=true",
// which is dropped.
bool IsValidKey(const std::string& key) {
    return !key.empty() && key.find_first_of("=\n\r") == std::string::npos;
}

ServiceSlot<Settings>& Slot() {
    static ServiceSlot<Settings> slot(std::make_shared<Settings>());
    return slot;
}

}  // namespace

Settings::Settings(fs::path file) : m_File(std::move(file)) {
    std::ifstream in(m_File);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (!IsValidKey(key)) continue;
        // The match is exact, and of repeated keys the last valid line wins.
        if (value == "true") m_Values[key] = true;
        if (value == "false") m_Values[key] = false;
    }
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    const std::lock_guard lock(m_Mutex);
    const auto found = m_Values.find(key);
    return found == m_Values.end() ? fallback : found->second;
}

bool Settings::SetBool(const std::string& key, bool value) {
    if (!IsValidKey(key)) return false;
    const std::lock_guard lock(m_Mutex);
    m_Values[key] = value;
    return true;
}

bool Settings::Flush() {
    const std::lock_guard lock(m_Mutex);
    // The lock is held through the disk work, so flushes of one object never overlap and its
    // readers wait.
    return m_File.empty() || ReplaceFile(m_File, Serialised(m_Values));
}

Settings& GetSettings() {
    return Slot().Get();
}

std::shared_ptr<Settings> SetSettings(std::shared_ptr<Settings> settings) {
    return Slot().Set(std::move(settings));
}

}  // namespace platform
