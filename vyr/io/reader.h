#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace vyr::io {

// Scene files store numbers, floats and raw blocks in the machine's own order. Every target
// (x86 hosts, ARM phones) is little-endian, as the files are.
static_assert(std::endian::native == std::endian::little, "stored files are little-endian");

// A value stored as its bytes: numbers, enumerations, the float math types and the plain blocks
// that files keep as they are. A bool is not one (a stored byte may hold any value), and nor is
// any struct with a bool member. A stored struct names its padding as members with initial
// values, so that no byte of it reaches a file unset.
template <class T>
concept RawValue = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                   !std::is_same_v<std::remove_cv_t<T>, bool>;

// Reads a stored stream, bounded by the bytes that remain in it. Every read is all or nothing and
// checked; after the first failure every further read fails too, so a loader may read a whole
// record and test once. Counts and lengths are refused before anything is allocated when what
// they announce cannot fit in the bytes that remain.
class Reader {
public:
    // From the file's current position to its end. The caller keeps the file open and owns it;
    // the reader moves its position, and while it lives the file is read through it alone.
    explicit Reader(std::FILE* file);
    // Bytes held in memory; they must outlive the reader.
    explicit Reader(std::span<const uint8_t> bytes);
    // Leaves the file at the first byte not consumed.
    ~Reader();

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool Read(void* out, size_t length);
    template <RawValue T>
    bool Read(T& value) {
        return Read(&value, sizeof value);
    }
    // One byte: 0 is false, any other value true.
    bool Read(bool& value);

    bool Skip(size_t length);

    // Reads a count of elements that follow, each at least elementSize bytes long; refuses a
    // negative count and one whose elements could not fit in what remains.
    template <class Count>
    requires std::is_integral_v<Count>
    bool ReadCount(Count& count, size_t elementSize) {
        if (!Read(count)) return false;
        if constexpr (std::is_signed_v<Count>) {
            if (count < 0) return Fail();
        }
        if (elementSize != 0 && static_cast<uint64_t>(count) > Remaining() / elementSize)
            return Fail();
        return true;
    }

    // length bytes, kept up to the first zero byte (stored names carry no terminator, but some
    // writers pad them).
    bool ReadText(std::string& out, size_t length);
    // A text stored after its length (uint16 for names and sound files).
    template <class Length>
    requires std::is_integral_v<Length>
    bool ReadPrefixedText(std::string& out) {
        Length length = 0;
        return ReadCount(length, 1) && ReadText(out, static_cast<size_t>(length));
    }

    // count elements; out keeps its old contents when the read fails.
    template <RawValue T>
    bool ReadArray(std::vector<T>& out, size_t count) {
        if (count > Remaining() / sizeof(T)) return Fail();
        std::vector<T> values(count);
        if (!Read(values.data(), count * sizeof(T))) return false;
        out = std::move(values);
        return true;
    }
    bool ReadBytes(std::vector<uint8_t>& out, size_t length) { return ReadArray(out, length); }

    // Bytes not yet read; 0 after a failure.
    uint64_t Remaining() const { return m_Failed ? 0 : m_Remaining; }
    // Bytes consumed since construction.
    uint64_t Position() const { return m_Position; }
    bool Failed() const { return m_Failed; }
    // Marks the stream as failed, for a value that the caller finds out of range. Returns false
    // so that a reader can end with `return reader.Fail();`.
    bool Fail() {
        m_Failed = true;
        return false;
    }

    // Adds the length of every request to *counter, whether or not it succeeds: the load progress
    // of the scene context. Null stops counting.
    void CountInto(int32_t* counter) { m_Counter = counter; }

private:
    // Reads files ahead in blocks: the small fields of record lists cost a copy, not a call.
    static constexpr size_t kBlockSize = 64 * 1024;
    bool Refill(uint64_t fileLeft);

    std::FILE* m_File = nullptr;
    int64_t m_FileStart = 0;
    std::vector<uint8_t> m_Block;  // read ahead from the file
    size_t m_BlockAt = 0;          // first byte of m_Block not consumed
    const uint8_t* m_Bytes = nullptr;
    uint64_t m_Remaining = 0;
    uint64_t m_Position = 0;
    int32_t* m_Counter = nullptr;
    bool m_Failed = false;
};

}  // namespace vyr::io
