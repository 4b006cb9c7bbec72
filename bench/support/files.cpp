/*
 * Gives the benchmarks their file input: whole-file reads into a buffer that can be reused, a
 * generated point cloud, and the place of a known block of bytes in a file.
 */
#include "bench/support/files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

FileBytes ReadWhole(const std::filesystem::path& path) {
    FileBytes bytes;
    ReadWholeInto(path, bytes);
    return bytes;
}

bool ReadWholeInto(const std::filesystem::path& path, FileBytes& bytes) {
    // Set first, so that every failed return leaves the buffer marked empty, whatever old bytes it
    // still holds.
    bytes.size = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return false;
    // The buffer only grows, so reading the same file again allocates nothing. Its new bytes are
    // not zeroed, as fread overwrites them.
    if (bytes.capacity < size) {
        bytes.data = std::make_unique_for_overwrite<char[]>(size);
        bytes.capacity = size;
    }
    if (std::fread(bytes.data.get(), 1, size, file.get()) != size) return false;
    bytes.size = size;
    return true;
}

std::filesystem::path WriteCloudFile(const std::filesystem::path& path, uint32_t count) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"),
                                                               &std::fclose);
    std::fprintf(file.get(),
                 "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\n"
                 "FIELDS x y z rgb\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
                 "WIDTH %u\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS %u\nDATA ascii\n",
                 count, count);
    // to_chars: printf takes a millisecond for each denormal colour.
    std::string line;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t row = i / 1000;
        // The values depend on i alone, so every run writes the same cloud. Point 1500 is in row 1
        // and gets x 0, y -4.99 and z 0.15. The colour's top byte is masked off, so its bits are
        // never an infinity or a NaN and survive as text.
        const float values[4] = {static_cast<float>(i % 1000) * 0.01f - 5.0f,
                                 static_cast<float>(row) * 0.01f - 5.0f,
                                 0.3f * static_cast<float>((i * 7919U) % 1000U) / 1000.0f,
                                 std::bit_cast<float>((i * 2654435761U) & 0xFFFFFFU)};
        line.clear();
        for (const float value : values) {
            std::array<char, 32> text{};
            const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
            line.append(text.data(), end).push_back(' ');
        }
        // Replaces the space behind the last value.
        line.back() = '\n';
        std::fputs(line.c_str(), file.get());
    }
    return path;
}

size_t FindBlock(std::span<const char> file, std::span<const uint8_t> block) {
    const auto* first = reinterpret_cast<const char*>(block.data());
    const auto found = std::search(file.begin(), file.end(), first, first + block.size());
    // Throws because any returned number would look like a valid offset.
    if (found == file.end()) throw std::runtime_error("the block is not in the file");
    return static_cast<size_t>(found - file.begin());
}

}  // namespace bench
