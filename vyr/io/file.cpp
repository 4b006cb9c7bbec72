#include "vyr/io/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace vyr::io {

void FileCloser::operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);  // a file only read loses nothing on a failed close
}

UniqueFile OpenForReading(const std::string& path, OpenFailure* failure) {
    OpenFailure unused = OpenFailure::None;
    OpenFailure& why = failure != nullptr ? *failure : unused;
    why = OpenFailure::CannotOpen;
    // Without O_NONBLOCK the open of a pipe would wait for a writer; the type is then checked on
    // what was opened, so that nothing can be swapped in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            why = OpenFailure::Folder;
        } else if (status.st_mode != 0) {
            why = OpenFailure::NotRegularFile;
        }
        close(descriptor);
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* stream = nullptr;
    if (flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
        stream = fdopen(descriptor, "rb");
    }
    if (stream == nullptr) {
        close(descriptor);
        return nullptr;
    }
    why = OpenFailure::None;
    return UniqueFile(stream);
}

const char* DescribeOpenFailure(OpenFailure failure) {
    switch (failure) {
        case OpenFailure::None: return "";
        case OpenFailure::Folder: return "it is a folder";
        case OpenFailure::NotRegularFile: return "it is not a regular file";
        case OpenFailure::CannotOpen: break;
    }
    return "it cannot be opened";
}

bool FinishWriting(UniqueFile& file) {
    std::FILE* stream = file.release();
    if (stream == nullptr) return false;
    const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    return std::fclose(stream) == 0 && written;
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const std::string& path) {
    Discard();
    static std::atomic<unsigned> counter{0};
    // Beside the target, so that the rename stays within one file system. O_EXCL refuses a name
    // that is taken; the mode is what fopen would give, under the process's umask.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = path + ".~" + std::to_string(getpid()) + "_" +
                                std::to_string(counter.fetch_add(1)) + ".tmp";
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        m_File = fdopen(descriptor, "wb");
        if (m_File == nullptr) {
            close(descriptor);
            unlink(temporary.c_str());
            return false;
        }
        m_Path = path;
        m_TemporaryPath = std::move(temporary);
        return true;
    }
    return false;
}

bool ReplacingFile::Commit() {
    if (m_File == nullptr) return false;
    const bool written = std::fflush(m_File) == 0 && std::ferror(m_File) == 0;
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (!written || !closed || std::rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0) {
        unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
        return false;
    }
    m_TemporaryPath.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (m_File != nullptr) {
        std::fclose(m_File);
        m_File = nullptr;
    }
    if (!m_TemporaryPath.empty()) {
        unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
    }
}

}  // namespace vyr::io
