#include "bench/support/files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bench {

FileBytes ReadWhole(const std::filesystem::path& path) {
    FileBytes bytes;
    ReadWholeInto(path, bytes);
    return bytes;
}

bool ReadWholeInto(const std::filesystem::path& path, FileBytes& bytes) {
    bytes.size = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return false;
    if (bytes.capacity < size) {
        bytes.data = std::make_unique_for_overwrite<char[]>(size);
        bytes.capacity = size;
    }
    if (std::fread(bytes.data.get(), 1, size, file.get()) != size) return false;
    bytes.size = size;
    return true;
}

size_t FindBlock(std::span<const char> file, std::span<const uint8_t> block) {
    const auto* first = reinterpret_cast<const char*>(block.data());
    const auto found = std::search(file.begin(), file.end(), first, first + block.size());
    if (found == file.end()) throw std::runtime_error("the block is not in the file");
    return static_cast<size_t>(found - file.begin());
}

}  // namespace bench
