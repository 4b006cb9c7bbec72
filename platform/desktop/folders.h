#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// $XDG_DATA_HOME/orbelviewer/models, the data home defaulting to ~/.local/share.
std::filesystem::path DefaultStorageFolder();
// $XDG_CONFIG_HOME/orbelviewer, the config home defaulting to ~/.config.
std::filesystem::path ConfigFolder();
// The packaged files: a "Resources" folder beside the program or in one of the folders above
// it, so that it is found from a build tree and from an installation alike. Nothing when there
// is none.
std::optional<std::filesystem::path> ResourceFolder();

// A folder only this process may use, made at once and removed with its content when the
// object goes. Empty path when it could not be made.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace platform
