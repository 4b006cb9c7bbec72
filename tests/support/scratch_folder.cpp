/*
 * Makes a uniquely named temporary folder, writes files below it for tests and deletes the whole
 * tree at the end; a free function reads a file back whole.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    m_Path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // With an error code, a failed removal doesn't throw from the destructor.
    std::filesystem::remove_all(m_Path, error);
}

std::filesystem::path ScratchFolder::Write(std::string_view name, std::string_view content) const {
    std::filesystem::path path = m_Path / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the content has left its buffer
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
