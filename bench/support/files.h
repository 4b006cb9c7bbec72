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
    std::span<const char> Span() const { return {data.get(), size}; }
};

// The whole file in one read, as the simplest loader takes it; empty when it cannot be read.
FileBytes ReadWhole(const std::filesystem::path& path);

// Where a block of bytes first lies in the file's bytes; throws when it is not there.
size_t FindBlock(std::span<const char> file, std::span<const uint8_t> block);

}  // namespace bench
