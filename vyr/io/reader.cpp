/*
 * Serves bounded forward reads from a FILE or from memory, checking each request against the bytes
 * left before copying. Small file reads go through a read-ahead block, so the file's own position
 * can run ahead of m_Position; the destructor and Skip both allow for that. Position and remaining
 * count move only once a request has succeeded, and a failure sticks.
 */
#include "vyr/io/reader.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

namespace vyr::io {

// Measures what is left by seeking to the end and back, so a null or unseekable file starts out
// failed.
Reader::Reader(std::FILE* file) : m_File(file) {
    const off_t start = file != nullptr ? ftello(file) : -1;
    if (start < 0 || fseeko(file, 0, SEEK_END) != 0) {
        m_Failed = true;
        return;
    }
    const off_t end = ftello(file);
    if (end < start || fseeko(file, start, SEEK_SET) != 0) {
        m_Failed = true;
        return;
    }
    m_FileStart = start;
    m_Remaining = static_cast<uint64_t>(end - start);
}

Reader::~Reader() {
    // The file stands where the reader has read ahead to; put it back after the bytes consumed.
    if (m_File != nullptr && m_BlockAt < m_Block.size())
        fseeko(m_File, static_cast<off_t>(m_FileStart + static_cast<int64_t>(m_Position)),
               SEEK_SET);
}

bool Reader::Refill(uint64_t fileLeft) {
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kBlockSize, fileLeft));
    m_Block.resize(length);
    m_BlockAt = 0;
    // Asks for one item of length bytes, so a short read counts as a failure. Clearing the block
    // then leaves nothing stale to consume.
    if (length != 0 && std::fread(m_Block.data(), length, 1, m_File) != 1) {
        m_Block.clear();
        return false;
    }
    return true;
}

Reader::Reader(std::span<const uint8_t> bytes) : m_Bytes(bytes.data()), m_Remaining(bytes.size()) {}

bool Reader::Read(void* out, size_t length) {
    if (m_Counter != nullptr) {
        // Saturates instead of wrapping on files beyond 2 GiB.
        const int64_t sum =
            int64_t{*m_Counter} + static_cast<int64_t>(std::min<size_t>(length, INT32_MAX));
        *m_Counter = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    }
    if (m_Failed || length > m_Remaining) return Fail();
    if (length == 0) return true;
    if (m_File == nullptr) {
        std::memcpy(out, m_Bytes + m_Position, length);
    } else {
        auto* target = static_cast<uint8_t*>(out);
        // m_Remaining drops only after the loop, hence the subtraction at the refill: with 10
        // bytes buffered and 1000 remaining, a read of 100 copies 10, refills with 990 and copies
        // 90 more.
        size_t left = length;
        while (left > 0) {
            if (m_BlockAt == m_Block.size()) {
                // Large blocks (vertex data, images) go straight into the caller's memory.
                if (left >= kBlockSize) {
                    if (std::fread(target, left, 1, m_File) != 1) return Fail();
                    break;
                }
                // The file holds what remains but for the part of this read copied so far.
                if (!Refill(m_Remaining - (length - left))) return Fail();
            }
            const size_t part = std::min(left, m_Block.size() - m_BlockAt);
            std::memcpy(target, m_Block.data() + m_BlockAt, part);
            m_BlockAt += part;
            target += part;
            left -= part;
        }
    }
    m_Remaining -= length;
    m_Position += length;
    return true;
}

bool Reader::Read(bool& value) {
    uint8_t byte = 0;
    if (!Read(&byte, 1)) return false;
    value = byte != 0;
    return true;
}

bool Reader::Skip(size_t length) {
    if (m_Failed || length > m_Remaining) return Fail();
    if (m_File != nullptr) {
        // The file already stands behind the block: with 100 bytes buffered, skipping 250 uses up
        // the block and seeks 150 further.
        const size_t buffered = m_Block.size() - m_BlockAt;
        if (length <= buffered) {
            m_BlockAt += length;
        } else {
            m_BlockAt = m_Block.size();
            if (fseeko(m_File, static_cast<off_t>(length - buffered), SEEK_CUR) != 0) return Fail();
        }
    }
    m_Remaining -= length;
    m_Position += length;
    return true;
}

bool Reader::ReadText(std::string& out, size_t length) {
    // Tested before the string is allocated, so a damaged length cannot demand more memory than
    // the stream has bytes.
    if (m_Failed || length > m_Remaining) return Fail();
    std::string text(length, '\0');
    if (!Read(text.data(), length)) return false;
    // Cuts at the first zero byte, though all length bytes stay consumed.
    text.resize(std::strlen(text.c_str()));
    out = std::move(text);
    return true;
}

}  // namespace vyr::io
