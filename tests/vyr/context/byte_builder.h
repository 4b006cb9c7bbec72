/*
 * Grows one byte vector by appending values, text, raw bytes or zeros at its end. Each appending
 * call returns the builder, so a layout can be written as one chain in stored order, with no
 * padding added between fields.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace test {

// Little-endian bytes put together by hand, to check stored layouts field by field.
class ByteBuilder {
public:
    // T must be trivially copyable. Bytes go in as the host holds them, so on a little-endian host
    // U16(0x1234) appends 34 12.
    template <class T>
    ByteBuilder& Put(T value) {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        // memcpy because the offset may not be aligned for T, as with a U32 after a single U8.
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
        return *this;
    }
    ByteBuilder& U8(uint8_t value) { return Put(value); }
    ByteBuilder& U16(uint16_t value) { return Put(value); }
    ByteBuilder& U32(uint32_t value) { return Put(value); }
    ByteBuilder& I32(int32_t value) { return Put(value); }
    ByteBuilder& F32(float value) { return Put(value); }
    // Adds the characters alone, with no length and no terminator; a layout that has them needs
    // its own U32 or Zeros(1).
    ByteBuilder& Text(std::string_view text) {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& Raw(const std::vector<uint8_t>& bytes) {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteBuilder& Zeros(size_t count) {
        m_Bytes.resize(m_Bytes.size() + count);
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

}  // namespace test
