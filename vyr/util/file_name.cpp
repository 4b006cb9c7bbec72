#include "vyr/util/file_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace vyr {

namespace {

// The substring after the found position; the whole string when nothing was found.
std::string After(const std::string& text, std::string::size_type found) {
    return text.substr(found == std::string::npos ? 0 : found + 1);
}

// A descriptor opened for reading, closed with the scope.
class ReadOnlyFile {
public:
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    explicit ReadOnlyFile(const std::string& path)
        : m_Fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (m_Fd >= 0) close(m_Fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int Fd() const { return m_Fd; }

private:
    int m_Fd;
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
    const ReadOnlyFile file(path);
    if (file.Fd() < 0) return 0;
    struct stat status {};
    if (fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    // A 32-bit int cannot hold 2 GiB or more; such a file reports the largest size it can.
    return status.st_size > INT_MAX ? INT_MAX : static_cast<int>(status.st_size);
}

}  // namespace vyr
