#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/services/run_files.h"

namespace platform {

// $XDG_DATA_HOME/orbelviewer/models, the data home defaulting to ~/.local/share.
std::filesystem::path DefaultStorageFolder();
// $XDG_CONFIG_HOME/orbelviewer, the config home defaulting to ~/.config.
std::filesystem::path ConfigFolder();
// The packaged files: a "Resources" folder beside the program or in one of the folders above
// it, so that it is found from a build tree and from an installation alike. Nothing when there
// is none.
std::optional<std::filesystem::path> ResourceFolder();

// A folder only this process may use, made at once in the system's temporary folder and removed
// with its content when the object goes. Empty path when it could not be made. It is locked
// while the process lives (platform/services/run_files.h); making one first removes the folders
// of processes that ended without removing theirs.
class PrivateTempFolder {
public:
    // The names of these folders begin with this.
    static constexpr std::string_view kPrefix = "orbelviewer-run-";

    PrivateTempFolder();
    // In the parent folder given instead of the system's.
    explicit PrivateTempFolder(const std::filesystem::path& parent);

    const std::filesystem::path& Path() const { return m_Folder.Path(); }

private:
    RunFolder m_Folder;
};

}  // namespace platform
