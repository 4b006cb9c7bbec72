/*
 * Finds the folders for models, settings, packaged files and temporary data from the environment,
 * the password database and the program's own location. The storage and config paths are only
 * computed here, so callers create them; the private temporary folder is made as soon as its
 * object is constructed.
 */
#include "platform/desktop/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return "/";
}

// XDG base directories ignore values that are not absolute paths.
fs::path XdgHome(const char* variable, const char* fallback) {
    // An empty value fails this test too, since its first character is the terminator.
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return Home() / fallback;
}

fs::path SystemTempFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : base;
}

}  // namespace

fs::path DefaultStorageFolder() {
    return XdgHome("XDG_DATA_HOME", ".local/share") / "orbelviewer" / "models";
}

fs::path ConfigFolder() {
    return XdgHome("XDG_CONFIG_HOME", ".config") / "orbelviewer";
}

std::optional<fs::path> ResourceFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    fs::path folder = program.parent_path();
    // Looks in at most four folders. For /opt/v/bin/viewer these are /opt/v/bin, /opt/v, /opt and
    // /, and the nearest Resources wins.
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        const fs::path candidate = folder / "Resources";
        if (fs::is_directory(candidate, error)) return candidate;
        // The root is its own parent, so going on would test it again.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(SystemTempFolder()) {}

PrivateTempFolder::PrivateTempFolder(const fs::path& parent) {
    // What a killed run kept there, the viewer's temporary files among it, goes now.
    RemoveUnlockedFolders(parent, kPrefix);
    m_Folder = RunFolder(parent, kPrefix);
}

}  // namespace platform
