#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "vyr/io/reader.h"

namespace vyr::io {

// Writes a stored stream and checks every write. After the first failure nothing more is
// written and Ok() stays false, so a saver may write a whole section and test once.
class Writer {
public:
    // At the file's current position; the caller keeps the file open and owns it.
    explicit Writer(std::FILE* file);
    // Appends to the buffer.
    explicit Writer(std::vector<uint8_t>& buffer);

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool Write(const void* data, size_t length);
    template <RawValue T>
    bool Write(const T& value) {
        return Write(&value, sizeof value);
    }
    // One byte, 0 or 1.
    bool Write(bool value) {
        const uint8_t byte = value ? 1 : 0;
        return Write(&byte, 1);
    }
    bool WriteText(std::string_view text) { return Write(text.data(), text.size()); }
    // Zero bytes, for reserved fields.
    bool WriteZeros(size_t length);

    // Overwrites 4 bytes written before at this position (a size known only after its payload)
    // and goes on writing at the end. Fails on a file opened for appending, which cannot be
    // written anywhere but at its end.
    bool PatchInt32(uint64_t position, int32_t value);

    // Bytes written since construction.
    uint64_t Position() const { return m_Position; }
    bool Ok() const { return !m_Failed; }
    // Marks the stream as failed, for a value that cannot be stored. Returns false.
    bool Fail() {
        m_Failed = true;
        return false;
    }

private:
    std::FILE* m_File = nullptr;
    int64_t m_FileStart = 0;
    std::vector<uint8_t>* m_Buffer = nullptr;
    size_t m_BufferStart = 0;
    uint64_t m_Position = 0;
    bool m_Failed = false;
};

}  // namespace vyr::io
