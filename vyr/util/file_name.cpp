#include "vyr/util/file_name.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace vyr {

namespace {

// The substring after the found position; the whole string when nothing was found.
std::string After(const std::string& text, std::string::size_type found) {
    return text.substr(found == std::string::npos ? 0 : found + 1);
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::string VYR_GetFileName(const std::string& path) {
    return After(path, path.rfind('/'));
}

std::string VYR_GetPath(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

std::string VYR_GetFileExt(const std::string& name) {
    return VYR_ConvertToLowercase(After(name, name.rfind('.')));
}

std::string VYR_ConvertToLowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(lower_case(static_cast<unsigned char>(c)));
    return text;
}

// The "C" locale's tolower, but defined for every int: bytes above 127 arrive negative where char
// is signed, and std::tolower must not see them.
int lower_case(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int VYR_GetFileSize(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return 0;
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    // A 32-bit int cannot hold 2 GiB or more; such a file reports the largest size it can.
    return status.st_size > INT_MAX ? INT_MAX : static_cast<int>(status.st_size);
}

}  // namespace vyr
