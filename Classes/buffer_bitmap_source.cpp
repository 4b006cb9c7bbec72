/*
 * Turns colour pixels into grey bytes and hands them to a reader, a row at a time or whole.
 * ConvertToGray makes the bytes, and BufferBitmapSource holds a counted reference to such an
 * array. The span from getMatrix is no copy, so it must not be used once the last reference is
 * gone.
 */
#include "Classes/buffer_bitmap_source.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qrviddec {

BufferBitmapSource::BufferBitmapSource(int width, int height, GreyArray grey)
    : m_Grey(std::move(grey)), m_Height(height), m_Width(width) {}

std::span<std::uint8_t> BufferBitmapSource::getRow(int y, std::span<std::uint8_t> row) const {
    if (y < 0 || y >= m_Height) {
        std::fprintf(stderr, "ERROR, attempted to read row %d of a %d height image.\n", y,
                     m_Height);
        return {};
    }
    const auto width = static_cast<size_t>(m_Width);
    if (row.size() < width) {
        std::fprintf(stderr, "ERROR, a row buffer of %zu bytes is shorter than the width %d.\n",
                     row.size(), m_Width);
        return {};
    }
    // With a width of 640, row 2 starts at byte 1280 and ends at byte 1919.
    const auto source = getMatrix().subspan(static_cast<size_t>(y) * width, width);
    std::copy(source.begin(), source.end(), row.begin());
    return row.first(width);
}

std::span<const std::uint8_t> BufferBitmapSource::getMatrix() const {
    return {m_Grey->data(), static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height)};
}

}  // namespace qrviddec

std::vector<std::uint8_t> ConvertToGray(std::span<const std::int32_t> pixels, int width,
                                        int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::uint8_t> grey(count);
    for (size_t i = 0; i < count; ++i) {
        const auto argb = static_cast<std::uint32_t>(pixels[i]);
        const std::uint32_t sum = ((argb >> 16) & 0xFFU) + ((argb >> 8) & 0xFFU) + (argb & 0xFFU);
        // The sum is at most 765, so the quotient fits a byte: 0xFF102030 gives (16 + 32 + 48) / 3
        // = 32.
        grey[i] = static_cast<std::uint8_t>(sum / 3);
    }
    return grey;
}
