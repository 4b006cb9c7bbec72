/*
 * Stores images as length-prefixed records in a file that is opened afresh for each operation, so
 * the object itself holds just the path and the two head words. SetPath has to come first, then
 * Create, which writes the head that records follow. Append returns the offset that Read later
 * takes, and AppendFile gets there by loading a file whole through ReadWholeFile. Failures come
 * back as false or -1, not as exceptions from the file calls.
 */
#include "vyr/context/texture_temp_file.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "vyr/io/file.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Leaves the position at the end of the file, which is where Append then writes. The result is -1
// when either call fails.
int64_t FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

}  // namespace

void TextureTempFile::SetPath(std::string path, uint32_t formatWord, uint32_t versionWord) {
    m_Path = std::move(path);
    m_FormatWord = formatWord;
    m_VersionWord = versionWord;
}

bool TextureTempFile::Create() const {
    // Mode "wb" empties an existing file, so offsets handed out earlier no longer lead to their
    // records. The first new record lies at offset 8, after the two 4-byte words.
    io::UniqueFile file(std::fopen(m_Path.c_str(), "wb"));
    if (file == nullptr) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->CreateTempFile() => Can't create the temporary file!");
        return false;
    }
    io::Writer writer(file.get());
    writer.Write(m_FormatWord);
    writer.Write(m_VersionWord);
    if (!writer.Ok() || !io::FinishWriting(file)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->CreateTempFile() => Can't write the temporary file!");
        return false;
    }
    return true;
}

int32_t TextureTempFile::Append(std::span<const uint8_t> bytes) const {
    // Mode "r+b" fails on a missing file instead of making one, so no record ends up in a file
    // without its head.
    io::UniqueFile file(std::fopen(m_Path.c_str(), "r+b"));
    const int64_t end = file != nullptr ? FileSize(file.get()) : -1;
    // A negative end also covers a file that did not open. The int32 limit applies to where the
    // record starts, not to where it ends.
    if (end < 0 || bytes.size() > std::numeric_limits<uint32_t>::max() ||
        end > std::numeric_limits<int32_t>::max()) {
        VYR_LOG_ERR(
            "VYR ErrMsg: CVYR->AddOriginTextureFileIntoTmpFile() => Can't write the "
            "temporary file!");
        return -1;
    }
    io::Writer writer(file.get());
    writer.Write(static_cast<uint32_t>(bytes.size()));
    writer.Write(bytes.data(), bytes.size());
    const bool written = writer.Ok() && io::FinishWriting(file);
    if (!written) {
        // A cut record would only be garbage after the last good one; take it away.
        std::error_code error;
        // Cuts the file back to its size before this append. The overload with an error code does
        // not throw, so the call still ends with the log line and -1 if the cut fails.
        std::filesystem::resize_file(m_Path, static_cast<uintmax_t>(end), error);
        VYR_LOG_ERR("insufficient disk space.");
        return -1;
    }
    return static_cast<int32_t>(end);
}

int32_t TextureTempFile::AppendFile(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxSourceImageBytes)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->AddOriginTextureFileIntoTmpFile() => Can't read %s!",
                    path.c_str());
        return -1;
    }
    return Append(bytes);
}

bool TextureTempFile::Read(int64_t offset, std::vector<uint8_t>& bytes) const {
    const io::UniqueFile file = io::OpenForReading(m_Path);
    return file != nullptr && Read(file.get(), offset, bytes);
}

bool TextureTempFile::Read(std::FILE* file, int64_t offset, std::vector<uint8_t>& bytes) {
    // Refuses the -1 of a unit whose image was not stored. Otherwise the offset is that of the
    // length word: a 100-byte image at offset 8 has its bytes from 12, and the next record starts
    // at 112.
    if (offset < 0 || std::fseek(file, offset, SEEK_SET) != 0) return false;
    io::Reader reader(file);
    uint32_t length = 0;
    return reader.ReadCount(length, 1) && reader.ReadBytes(bytes, length);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxBytes) {
    // Refuses a pipe, a device or a folder without waiting on it.
    const io::UniqueFile file = io::OpenForReading(path);
    if (file == nullptr) return false;
    io::Reader reader(file.get());
    // Checked before the read, so an oversized file is turned down without filling the buffer; a
    // file of exactly maxBytes is accepted.
    if (reader.Remaining() > maxBytes) return false;
    return reader.ReadBytes(bytes, static_cast<size_t>(reader.Remaining()));
}

}  // namespace vyr
