#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vyr/image/decoded_image.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;
using Decoder = int (*)(const std::uint8_t*, std::int32_t, std::uint8_t**, std::int32_t*,
                        std::int32_t*, std::int32_t*);

// One decoder call with its standard output.
struct Decoded {
    int result = 0;
    vyr::ImagePixels pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t components = 0;
    std::string output;

    Bytes Pixels() const {
        const auto* p = pixels.get();
        return Bytes(p, p + std::size_t(width) * std::size_t(height) * std::size_t(components));
    }
};

inline Decoded Decode(Decoder decoder, const std::uint8_t* data, std::size_t size) {
    Decoded d;
    std::uint8_t* pixels = nullptr;
    ::testing::internal::CaptureStdout();
    d.result =
        decoder(data, static_cast<std::int32_t>(size), &pixels, &d.width, &d.height, &d.components);
    d.output = ::testing::internal::GetCapturedStdout();
    d.pixels.reset(pixels);
    if (d.result == 0) {
        EXPECT_EQ(pixels, nullptr);
    }
    return d;
}

inline Decoded Decode(Decoder decoder, const Bytes& data) {
    return Decode(decoder, data.data(), data.size());
}

// Every shorter prefix of a valid file must be refused or decoded without reading past its end;
// the sanitizers see the rest. Each prefix gets a buffer of its own so that a read past it shows.
// Prefixes shorter than refusedBelow must be refused; a longer one that decodes has the size of
// the whole file's image.
inline void DecodeEveryPrefix(Decoder decoder, const Bytes& file, std::size_t refusedBelow) {
    const Decoded whole = Decode(decoder, file);
    ASSERT_EQ(whole.result, 1);
    for (std::size_t n = 0; n < file.size(); ++n) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const Decoded d = Decode(decoder, prefix.data(), prefix.size());
        if (n < refusedBelow) {
            EXPECT_EQ(d.result, 0) << n << " bytes";
        } else if (d.result == 1) {
            EXPECT_EQ(d.width, whole.width) << n << " bytes";
            EXPECT_EQ(d.height, whole.height) << n << " bytes";
            EXPECT_EQ(d.components, whole.components) << n << " bytes";
        }
    }
}

}  // namespace test
