#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

// A new empty folder under the system's temporary folder, removed with everything in it when
// the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(std::string_view name) const { return m_Path / name; }

    // Writes a file below the folder, making the folders on its way.
    std::filesystem::path Write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path m_Path;
};

std::string ReadFile(const std::filesystem::path& path);

}  // namespace test
