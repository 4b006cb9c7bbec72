#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace vyr {

// Source images are compressed files; none of the decoders takes more.
inline constexpr uint64_t kMaxSourceImageBytes = uint64_t{1} << 29;

// The texture temporary file: the source images of the pool's textures, so that a texture can
// be made again after the GL context is lost and written into scene files as it was stored.
//
//   uint32 format word, uint32 version word, then records: uint32 length, length bytes.
//
// Records are only appended; a record's offset is that of its length word. A failed append
// leaves the file as it was before it.
class TextureTempFile {
public:
    TextureTempFile() = default;
    // The file is left in place; the context deletes it.
    ~TextureTempFile() = default;

    void SetPath(std::string path, uint32_t formatWord, uint32_t versionWord);
    const std::string& Path() const { return m_Path; }

    // Creates the file anew with its 8-byte head. False when it cannot be written.
    bool Create() const;

    // Appends a record; its offset, or -1 (with a log line) when it cannot be written or would
    // lie beyond the offsets that units store (int32).
    int32_t Append(std::span<const uint8_t> bytes) const;
    // Appends the whole regular file at the path; -1 when it cannot be read or written.
    int32_t AppendFile(const std::string& path) const;

    // The bytes of the record at the offset; false when there is none whole there.
    bool Read(int64_t offset, std::vector<uint8_t>& bytes) const;
    // The same from a file opened on Path(), for a caller that reads many records.
    static bool Read(std::FILE* file, int64_t offset, std::vector<uint8_t>& bytes);

private:
    std::string m_Path;
    uint32_t m_FormatWord = 0;
    uint32_t m_VersionWord = 0;
};

// Reads a whole regular file of at most maxBytes; false for anything else.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxBytes);

}  // namespace vyr
