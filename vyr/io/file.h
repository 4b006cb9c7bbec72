#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vyr::io {

struct FileCloser {
    void operator()(std::FILE* file) const;
};
// An open stdio stream that closes itself. Where a close must be checked (a file being written),
// use ReplacingFile.
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Why OpenForReading gave no file.
enum class OpenFailure { None, CannotOpen, Folder, NotRegularFile };

// A regular file opened for reading; null for anything else, at once: a named pipe without a
// writer, a device or a folder is refused without waiting for it. failure, when given, says why.
UniqueFile OpenForReading(const std::string& path, OpenFailure* failure = nullptr);
// The reason for messages: "it is a folder", "it is not a regular file", "it cannot be opened";
// empty for None.
const char* DescribeOpenFailure(OpenFailure failure);

// Closes a file that was written in place (a temporary file that only grows, for one): false
// when a buffered write or the close failed. The file is closed and null afterwards either way.
bool FinishWriting(UniqueFile& file);

// A file written under a temporary name beside its target, which replaces the target only when
// everything was written and closed: a failed save leaves the old file as it was.
//
//     ReplacingFile out;
//     if (!out.Open(path)) return false;
//     io::Writer writer(out.File());
//     ... write ...
//     return writer.Ok() && out.Commit();
class ReplacingFile {
public:
    ReplacingFile() = default;
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file in the target's folder. False when it cannot be created.
    bool Open(const std::string& path);
    std::FILE* File() const { return m_File; }

    // Flushes and closes the temporary file and renames it to the target. False, with the
    // temporary file removed and the target untouched, when any write, the close or the rename
    // failed.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Discard();

    const std::string& TemporaryPath() const { return m_TemporaryPath; }

private:
    std::FILE* m_File = nullptr;
    std::string m_Path;
    std::string m_TemporaryPath;
};

}  // namespace vyr::io
