#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace bench {

// A file's bytes, not zeroed before the read.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;  // bytes of data
    std::span<const char> Span() const { return {data.get(), size}; }
};

// The whole file in one read, as the simplest loader takes it; empty when it cannot be read.
FileBytes ReadWhole(const std::filesystem::path& path);
// The same into bytes, whose array is kept when it is big enough: the repetitions of a
// baseline then read into memory that is the process's already, instead of mapping and
// faulting in a fresh block each time. False (size 0) when the file cannot be read.
bool ReadWholeInto(const std::filesystem::path& path, FileBytes& bytes);

// Writes an ASCII cloud of `count` points, x y z and a packed colour each, a grid of 1000 points
// a row, as PATH and returns it.
std::filesystem::path WriteCloudFile(const std::filesystem::path& path, uint32_t count);

// Where a block of bytes first lies in the file's bytes; throws when it is not there.
size_t FindBlock(std::span<const char> file, std::span<const uint8_t> block);

}  // namespace bench
