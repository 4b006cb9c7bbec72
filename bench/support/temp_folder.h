#pragma once

#include <filesystem>
#include <string_view>

namespace bench {

// A new empty folder under the system's temporary folder, removed with its files when the
// object goes. The benchmarks write their data into it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(std::string_view name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

}  // namespace bench
