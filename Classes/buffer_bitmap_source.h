#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qrviddec {

// A grey image held by reference count: one byte a pixel, 0 black to 255 white, rows from the
// top, width x height bytes.
using GreyArray = std::shared_ptr<const std::vector<std::uint8_t>>;

// The camera frame as the QR reader sees it: a grey image it reads row by row or whole.
class BufferBitmapSource {
public:
    // Keeps a reference to grey, which holds at least width x height bytes.
    BufferBitmapSource(int width, int height, GreyArray grey);

    int getWidth() const { return m_Width; }
    int getHeight() const { return m_Height; }

    // Copies row y into the front of row and returns that part. For a row outside the image,
    // or a row buffer shorter than the width, prints an error line and returns an empty span.
    std::span<std::uint8_t> getRow(int y, std::span<std::uint8_t> row) const;
    // The whole image.
    std::span<const std::uint8_t> getMatrix() const;

private:
    GreyArray m_Grey;
    int m_Height = 0;
    int m_Width = 0;
};

}  // namespace qrviddec

// The grey level of each 0xAARRGGBB pixel (alpha ignored): (R + G + B) / 3, rounded down.
// pixels holds at least width x height values, row by row.
std::vector<std::uint8_t> ConvertToGray(std::span<const std::int32_t> pixels, int width,
                                        int height);
