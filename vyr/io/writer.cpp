/*
 * Appends bytes to a FILE or a caller's vector and counts them in m_Position, which starts at 0
 * wherever the target stood. Patching maps such a position back through the recorded start. A
 * failure sticks and stops later writes.
 */
#include "vyr/io/writer.h"

#include <fcntl.h>
#include <sys/types.h>

#include <cstring>

namespace vyr::io {

Writer::Writer(std::FILE* file) : m_File(file) {
    const off_t start = file != nullptr ? ftello(file) : -1;
    if (start < 0) {
        m_Failed = true;
        return;
    }
    m_FileStart = start;
}

Writer::Writer(std::vector<uint8_t>& buffer) : m_Buffer(&buffer), m_BufferStart(buffer.size()) {}

bool Writer::Write(const void* data, size_t length) {
    if (m_Failed) return false;
    if (length == 0) return true;
    if (m_File != nullptr) {
        // Success means only that stdio took the bytes; a buffered write can still fail at the
        // flush or close.
        if (std::fwrite(data, length, 1, m_File) != 1) return Fail();
    } else {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Buffer->insert(m_Buffer->end(), bytes, bytes + length);
    }
    m_Position += length;
    return true;
}

bool Writer::WriteZeros(size_t length) {
    static constexpr uint8_t kZeros[64] = {};
    while (length > 0) {
        const size_t part = length < sizeof kZeros ? length : sizeof kZeros;
        if (!Write(kZeros, part)) return false;
        length -= part;
    }
    return true;
}

bool Writer::PatchInt32(uint64_t position, int32_t value) {
    if (m_Failed) return false;
    // All four bytes must already be written: a patch at 8 needs m_Position of at least 12.
    if (position + sizeof value > m_Position) return Fail();
    if (m_File != nullptr) {
        // A file opened for appending would put the patch at its end.
        const int flags = fcntl(fileno(m_File), F_GETFL);
        if (flags < 0 || (flags & O_APPEND) != 0) return Fail();
        // The second seek returns to the end, or the next write would overwrite what follows the
        // patch.
        if (fseeko(m_File, static_cast<off_t>(m_FileStart + static_cast<int64_t>(position)),
                   SEEK_SET) != 0 ||
            std::fwrite(&value, sizeof value, 1, m_File) != 1 ||
            fseeko(m_File, static_cast<off_t>(m_FileStart + static_cast<int64_t>(m_Position)),
                   SEEK_SET) != 0)
            return Fail();
    } else {
        // If the vector held 10 bytes at construction, position 4 is its byte 14.
        std::memcpy(m_Buffer->data() + m_BufferStart + position, &value, sizeof value);
    }
    return true;
}

}  // namespace vyr::io
