#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/vyr/image/decode.h"
#include "vyr/image/decoders.h"
#include "vyr/image/jpeg_encoder.h"
#include "vyr/image/jpeg_memory_source.h"

namespace vyr {
namespace {

using test::Bytes;
using test::Decode;

// Encodes top-down rows with libjpeg itself, at a quality that keeps flat areas within a few
// levels.
Bytes EncodeJpeg(const Bytes& pixels, int width, int height, int components,
                 bool progressive = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPLE*>(pixels.data() +
                                         std::size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes file(out, out + size);
    std::free(out);
    return file;
}

constexpr int kSide = 16;

// Top half red (255, 0, 0), bottom half blue (0, 0, 200), in top-down rows.
Bytes RedOverBlue() {
    Bytes rgb;
    for (int y = 0; y < kSide; ++y) {
        const bool top = y < kSide / 2;
        for (int x = 0; x < kSide; ++x) {
            rgb.push_back(top ? 255 : 0);
            rgb.push_back(0);
            rgb.push_back(top ? 0 : 200);
        }
    }
    return rgb;
}

// The sample at (x, y) of a decoded image.
int At(const test::Decoded& d, int x, int y, int channel) {
    return d.pixels.get()[std::size_t(y * d.width + x) * d.components + channel];
}

TEST(Jpeg, ColourDecodesToTopDownRgb) {
    const auto d = Decode(load_jpeg, EncodeJpeg(RedOverBlue(), kSide, kSide, 3));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, kSide);
    EXPECT_EQ(d.height, kSide);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.output, "");
    // Away from the edge between the halves, where the blocks blur it.
    EXPECT_NEAR(At(d, 3, 1, 0), 255, 4);
    EXPECT_NEAR(At(d, 3, 1, 2), 0, 4);
    EXPECT_NEAR(At(d, 12, 14, 0), 0, 4);
    EXPECT_NEAR(At(d, 12, 14, 2), 200, 4);
}

TEST(Jpeg, GreyDecodesToOneComponent) {
    Bytes grey;
    for (int i = 0; i < 8 * 8; ++i) grey.push_back(i < 32 ? 40 : 220);
    const auto d = Decode(VYR_LoadJPG, EncodeJpeg(grey, 8, 8, 1));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.components, 1);
    EXPECT_NEAR(At(d, 4, 0, 0), 40, 4);
    EXPECT_NEAR(At(d, 4, 7, 0), 220, 4);
}

// Where the scan header (SOS) of a baseline file starts, and where its entropy-coded data starts.
struct Scan {
    std::size_t header;
    std::size_t data;
};

Scan FindScan(const Bytes& file) {
    for (std::size_t i = 2; i + 3 < file.size();) {
        const std::size_t length = std::size_t(file[i + 2]) << 8 | file[i + 3];
        if (file[i + 1] == 0xDA) return {i, i + 2 + length};
        i += 2 + length;
    }
    ADD_FAILURE() << "no scan";
    return {file.size(), file.size()};
}

TEST(Jpeg, DataCutInTheScanDecodesWithItsRowsFilled) {
    const Bytes file = EncodeJpeg(RedOverBlue(), kSide, kSide, 3);
    const Scan scan = FindScan(file);
    const Bytes cut(file.begin(), file.begin() + static_cast<long>(scan.data + 20));
    const auto d = Decode(load_jpeg, cut);
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, kSide);
    EXPECT_EQ(d.height, kSide);
    EXPECT_NE(d.output.find("Premeture end of jpeg file(1)"), std::string::npos);

    // Cut before the scan header, there is no image to decode.
    const Bytes header(file.begin(), file.begin() + static_cast<long>(scan.header));
    EXPECT_EQ(Decode(load_jpeg, header).result, 0);
    // Every prefix either decodes or is refused; none reads past its end.
    test::DecodeEveryPrefix(load_jpeg, file, scan.header);
}

TEST(Jpeg, RefusesOtherDataAndOversizedHeaders) {
    EXPECT_EQ(Decode(load_jpeg, Bytes{}).output, "size of jpg file is negative.\n");
    EXPECT_EQ(Decode(load_jpeg, Bytes(100, 0x55)).result, 0);

    const Bytes file = EncodeJpeg(RedOverBlue(), kSide, kSide, 3);
    // The frame header (SOF0) holds the height and then the width, big-endian.
    std::size_t sof = 2;
    while (file[sof + 1] != 0xC0) sof += 2 + (std::size_t(file[sof + 2]) << 8 | file[sof + 3]);
    for (const auto [w, h] : {std::array<int, 2>{16385, 16}, {16, 16385}, {8192, 8193}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Bytes big = file;
        big[sof + 5] = std::uint8_t(h >> 8);
        big[sof + 6] = std::uint8_t(h);
        big[sof + 7] = std::uint8_t(w >> 8);
        big[sof + 8] = std::uint8_t(w);
        const auto d = Decode(load_jpeg, big);
        EXPECT_EQ(d.result, 0);
        EXPECT_NE(d.output.find("out of range"), std::string::npos);
    }
}

TEST(Jpeg, MemorySourceSkipsNoFurtherThanItsData) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    cinfo.err = InstallJpegErrors(errors);
    jpeg_create_decompress(&cinfo);
    const Bytes data(10, 0);
    set_memsrc_jpeg(&cinfo, data.data(), 10);
    memsrc_skip_input(&cinfo, 4);
    EXPECT_EQ(cinfo.src->next_input_byte, data.data() + 4);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 6u);
    memsrc_skip_input(&cinfo, 0);
    memsrc_skip_input(&cinfo, -3);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 6u);
    memsrc_skip_input(&cinfo, 100);
    EXPECT_EQ(cinfo.src->next_input_byte, data.data() + 10);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 0u);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(memsrc_fill_input(&cinfo), TRUE);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Premeture end of jpeg file(1)\n");
    ASSERT_EQ(cinfo.src->bytes_in_buffer, 2u);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 0xFF);
    EXPECT_EQ(cinfo.src->next_input_byte[1], JPEG_EOI);
    jpeg_destroy_decompress(&cinfo);
}

// Each scan walks the whole image again, so a file of endless scans would hold the GL thread.
TEST(Jpeg, RefusesAFileOfTooManyScans) {
    const Bytes file = EncodeJpeg(RedOverBlue(), kSide, kSide, 3, true);
    ASSERT_EQ(Decode(load_jpeg, file).result, 1);
    // Repeat the last scan (header and data, up to the end-of-image marker) until the file holds
    // more than a thousand: libjpeg takes a repeated scan with a warning.
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xDA) last = i;
    }
    const Bytes scan(file.begin() + static_cast<long>(last), file.end() - 2);
    Bytes many(file.begin(), file.end() - 2);
    for (int i = 0; i < 1000; ++i) many.insert(many.end(), scan.begin(), scan.end());
    many.insert(many.end(), {0xFF, 0xD9});
    const auto d = Decode(load_jpeg, many);
    EXPECT_EQ(d.result, 0);
    EXPECT_NE(d.output.find("too many scans"), std::string::npos);
}

// The encoder takes bottom-up rows: the last row of its input is the top of the picture.
TEST(JpegEncoder, WritesBottomUpRowsUpright) {
    const Bytes bottomUp = RedOverBlue();  // so the file shows blue over red
    Bytes buffer(4096);
    const std::int32_t size =
        save_jpeg(buffer.data(), std::int32_t(buffer.size()), bottomUp.data(), kSide, kSide);
    ASSERT_GT(size, 0);
    const auto d = Decode(load_jpeg, buffer.data(), std::size_t(size));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, kSide);
    EXPECT_EQ(d.components, 3);
    EXPECT_LT(At(d, 3, 1, 0), 30);
    EXPECT_NEAR(At(d, 3, 1, 2), 200, 25);
    EXPECT_GT(At(d, 3, 14, 0), 225);
    EXPECT_LT(At(d, 3, 14, 2), 30);

    EXPECT_EQ(save_jpeg(buffer.data(), 200, bottomUp.data(), kSide, kSide), 0);
    EXPECT_EQ(save_jpeg(buffer.data(), std::int32_t(buffer.size()), bottomUp.data(), 0, kSide), 0);
}

TEST(JpegEncoder, WritesTheSameFileToDisk) {
    const Bytes bottomUp = RedOverBlue();
    Bytes buffer(4096);
    const std::int32_t size =
        save_jpeg(buffer.data(), std::int32_t(buffer.size()), bottomUp.data(), kSide, kSide);
    buffer.resize(std::size_t(size));

    const std::string path = ::testing::TempDir() + "encoded_" + std::to_string(getpid()) + ".jpg";
    ASSERT_TRUE(save_jpeg_ToFile(path.c_str(), bottomUp.data(), kSide, kSide));
    std::ifstream in(path, std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(written, buffer);

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(
        save_jpeg_ToFile((path + ".missing/x.jpg").c_str(), bottomUp.data(), kSide, kSide));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Save file error!\n");
}

}  // namespace
}  // namespace vyr
