#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The files packaged with the program, and the folder it may write to. The host installs one at
// start-up; any thread may read through it afterwards.
class Assets {
public:
    virtual ~Assets() = default;

    // The full path of a packaged file, or of an existing file given by an absolute path; empty
    // when there is no such file. Names use "/" and are relative to the package's root.
    virtual std::string FullPath(const std::string& name) const = 0;
    // The whole file, or nothing when it is missing or cannot be read.
    virtual std::optional<std::vector<unsigned char>> Read(const std::string& name) const;
    // A folder the program may write to, ending in "/".
    virtual std::string WritableFolder() const = 0;
};

// Packaged files looked up in a list of folders, the first that has the file wins. Names that
// would leave a folder ("..", absolute paths) are not looked up in the folders.
class FolderAssets : public Assets {
public:
    FolderAssets(std::vector<std::filesystem::path> roots, const std::filesystem::path& writable);

    std::string FullPath(const std::string& name) const override;
    std::string WritableFolder() const override;

private:
    std::vector<std::filesystem::path> m_Roots;
    std::string m_Writable;
};

// Without a host, packaged files are looked up in the working folder, which is also writable.
const Assets& GetAssets();
// Returns the assets that were in place. Install before other threads start reading.
std::shared_ptr<const Assets> SetAssets(std::shared_ptr<const Assets> assets);

}  // namespace platform
