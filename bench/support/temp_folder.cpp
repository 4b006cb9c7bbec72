/*
 * Makes a uniquely named folder: mkdtemp fills in the X's in place, so pattern becomes the path.
 * Removal errors are ignored, not thrown.
 */
#include "bench/support/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    m_Path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}

}  // namespace bench
