// Decodes the input as a PNG file held in memory: once as it is, and once more with the check
// sums of its chunks made right, since almost every mutation breaks one and libpng refuses the
// file at the first bad sum, before any of the decoder's own paths.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/image_decoder.h"
#include "vyr/image/decoders.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The CRC-32 of PNG chunks (ISO 3309, reflected, polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Rewrites the sum of every whole chunk: length, type, data, sum, all big-endian.
void RepairChunkSums(std::vector<uint8_t>& png) {
    size_t at = sizeof kSignature;
    while (png.size() - at >= 12) {
        const uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12) return;
        const uint32_t crc = Crc32(&png[at + 4], size_t{length} + 4);
        uint8_t* sum = &png[at + 8 + length];
        for (int i = 0; i < 4; ++i) sum[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += size_t{length} + 12;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Components: grey, grey and alpha, RGB, RGBA.
    fuzz::DecodeAndCheck(vyr::load_png, data, size, {1, 2, 3, 4});
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return 0;
    std::vector<uint8_t> repaired(data, data + size);
    RepairChunkSums(repaired);
    if (std::memcmp(repaired.data(), data, size) != 0)
        fuzz::DecodeAndCheck(vyr::load_png, repaired.data(), repaired.size(), {1, 2, 3, 4});
    return 0;
}
