/*
 * Checks picture decoding against files made in memory with libpng and libjpeg, so the expected
 * pixels are known without stored samples. The inputs go through decodePicture, which yields RGBA
 * whatever the source layout, or an empty result with the picture's name in the log. A forged
 * header tests the size limit, and raw pixel buffers are checked against their stated dimensions.
 */
#include "platform/ui/picture.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <gtest/gtest.h>
#include <png.h>

#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "tests/support/captured_log.h"
#include "tests/support/host/png_writer.h"

namespace test {
namespace {

using platform::decodePicture;

std::vector<unsigned char> encodeGreyPng(int width, int height, const std::vector<uint8_t>& grey) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the file. A
    // row stride of 0 means rows without padding.
    png_image_write_to_memory(&image, nullptr, &size, 0, grey.data(), 0, nullptr);
    std::vector<unsigned char> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, grey.data(), 0, nullptr);
    return bytes;
}

std::vector<unsigned char> encodeJpeg(int width, int height, int components, uint8_t value) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // Must be set before jpeg_set_defaults, which derives the file's colour space from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components, value);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // buffer and size are final only after this call, and destroying info does not free buffer.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);  // NOLINT: handed over by jpeg_mem_dest
    return bytes;
}

uint32_t crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFU;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // When the low bit is 1, 0 - 1 gives a mask of all ones and the polynomial is applied;
        // when it is 0, the mask is 0 and only the shift remains.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// PNG stores integers highest byte first: 100000 becomes 00 01 86 A0.
void putBigEndian(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

TEST(Picture, DecodesPngOfAnyLayoutToRgba) {
    // The last pixel's colours exceed its alpha of 6, so they would not survive a decoder that
    // premultiplied.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6};
    const auto picture = decodePicture(encodePng(2, 2, rgba), "rgba.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->rgba, rgba);

    const auto grey = decodePicture(encodeGreyPng(3, 1, {0, 100, 255}), "grey.png");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->rgba,
              (std::vector<uint8_t>{0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}));
}

TEST(Picture, DecodesJpegInColourAndGrey) {
    for (const int components : {1, 3}) {
        const auto picture = decodePicture(encodeJpeg(16, 8, components, 200), "photo.jpg");
        ASSERT_TRUE(picture) << components;
        EXPECT_EQ(picture->width, 16);
        EXPECT_EQ(picture->height, 8);
        for (size_t i = 0; i < picture->rgba.size(); i += 4) {
            // JPEG is lossy, so even a flat picture may come back slightly off.
            EXPECT_NEAR(picture->rgba[i], 200, 2);
            EXPECT_NEAR(picture->rgba[i + 2], 200, 2);
            EXPECT_EQ(picture->rgba[i + 3], 255);
        }
    }
}

TEST(Picture, RefusesBrokenForgedAndUnknownData) {
    const auto png = solidPng(4, 4, 0xFF0000FF);
    const auto jpeg = encodeJpeg(8, 8, 3, 10);
    auto forged = png;
    // IHDR's width and height, with a correct checksum: 100000 x 100000 would be 40 GB.
    putBigEndian(&forged[16], 100000);
    putBigEndian(&forged[20], 100000);
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, so it must be
    // computed after both changes. With a wrong one the file could be refused for its checksum
    // instead of its size.
    putBigEndian(&forged[29], crc32(&forged[12], 17));
    const std::vector<std::vector<unsigned char>> broken = {
        {png.begin(), png.begin() + png.size() / 2},
        {jpeg.begin(), jpeg.begin() + 20},
        forged,
        {'G', 'I', 'F', '8', '9', 'a'},
        {},
    };
    for (const auto& bytes : broken) {
        CapturedLog log;
        EXPECT_FALSE(decodePicture(bytes, "bad.pic")) << bytes.size();
        EXPECT_TRUE(log.Contains("bad.pic")) << bytes.size();
        if (bytes == forged) {
            EXPECT_TRUE(log.Contains("too large")) << log.Text();
        }
    }
}

TEST(Picture, RawPixelsMustMatchTheirSize) {
    const std::vector<unsigned char> rgb(2 * 3 * 3, 7);
    EXPECT_TRUE(platform::pictureFromPixels(rgb, 2, 3, 3));
    EXPECT_FALSE(platform::pictureFromPixels(rgb, 3, 3, 3));
    EXPECT_FALSE(platform::pictureFromPixels(rgb, 2, 3, 2));
    EXPECT_FALSE(platform::pictureFromPixels(rgb, 0, 3, 3));
    // -2 x -3 x 3 is 18, exactly the buffer's length, so comparing the product alone would accept
    // it.
    EXPECT_FALSE(platform::pictureFromPixels(rgb, -2, -3, 3));
    EXPECT_EQ(platform::Sprite::createWithPixels(rgb, 3, 3, 3), nullptr);
}

}  // namespace
}  // namespace test
