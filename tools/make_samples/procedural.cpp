#include "tools/make_samples/procedural.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "vyr/image/jpeg_encoder.h"

namespace samples {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Smooth noise in [0, 1] on a grid of `period` cells that wraps, so the texture tiles.
class ValueNoise {
public:
    explicit ValueNoise(int period, uint32_t seed)
        : m_Period(period), m_Values(static_cast<size_t>(period) * static_cast<size_t>(period)) {
        for (float& value : m_Values) {
            seed = seed * 1664525U + 1013904223U;
            value = static_cast<float>(seed >> 8) / static_cast<float>(1U << 24);
        }
    }

    float At(float x, float y) const {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int x0 = Wrap(static_cast<int>(fx));
        const int y0 = Wrap(static_cast<int>(fy));
        const int x1 = Wrap(x0 + 1);
        const int y1 = Wrap(y0 + 1);
        const float tx = Smooth(x - fx);
        const float ty = Smooth(y - fy);
        const float top = Lerp(Value(x0, y0), Value(x1, y0), tx);
        const float bottom = Lerp(Value(x0, y1), Value(x1, y1), tx);
        return Lerp(top, bottom, ty);
    }

private:
    int Wrap(int i) const { return ((i % m_Period) + m_Period) % m_Period; }
    float Value(int x, int y) const {
        return m_Values[static_cast<size_t>(y) * static_cast<size_t>(m_Period) +
                        static_cast<size_t>(x)];
    }
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }

    int m_Period;
    std::vector<float> m_Values;
};

void Append(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

template <class T>
void AppendLittle(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The square picture as a JPEG file; empty when it cannot be encoded.
template <class Colour>
std::vector<uint8_t> EncodeSquare(int size, Colour colour) {
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float value[3];
            colour(static_cast<float>(x) / static_cast<float>(size),
                   static_cast<float>(y) / static_cast<float>(size), value);
            for (int c = 0; c < 3; ++c) {
                rgb[(static_cast<size_t>(y) * size + x) * 3 + c] =
                    static_cast<uint8_t>(std::lround(std::clamp(value[c], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    std::vector<uint8_t> jpeg(rgb.size() + 4096);
    const int32_t length =
        vyr::save_jpeg(jpeg.data(), static_cast<int32_t>(jpeg.size()), rgb.data(), size, size);
    jpeg.resize(static_cast<size_t>(std::max(length, 0)));
    return jpeg;
}

float SmoothStep(float low, float high, float x) {
    const float t = std::clamp((x - low) / (high - low), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::vector<uint8_t> JadeTextureJpeg(int size) {
    const ValueNoise coarse(3, 5);
    const ValueNoise middle(6, 23);
    const float deep[3] = {0.08f, 0.36f, 0.22f};
    const float pale[3] = {0.50f, 0.78f, 0.58f};
    return EncodeSquare(size, [&](float u, float v, float* out) {
        const float cloud =
            0.7f * coarse.At(u * 3.0f, v * 3.0f) + 0.3f * middle.At(u * 6.0f, v * 6.0f);
        const float mix = SmoothStep(0.35f, 0.85f, cloud);
        // A few veins where a bent stripe crosses zero: thin and faint.
        const float stripe =
            std::sin(2.0f * kPi * (u + 2.0f * v + 0.8f * middle.At(u * 6.0f, v * 6.0f)));
        const float vein = 0.12f * std::pow(1.0f - std::fabs(stripe), 30.0f);
        for (int c = 0; c < 3; ++c) out[c] = deep[c] + (pale[c] - deep[c]) * mix + vein;
    });
}

std::vector<uint8_t> WoodTextureJpeg(int size) {
    const ValueNoise coarse(4, 17);
    const ValueNoise fine(32, 91);
    // Golden heartwood and the brown of its grain lines.
    const float light[3] = {0.74f, 0.47f, 0.23f};
    const float dark[3] = {0.45f, 0.24f, 0.10f};
    return EncodeSquare(size, [&](float u, float v, float* out) {
        // Grain lines run along u; the noise bends them gently, as in flat-sawn wood. A whole
        // number of lines fits a tile, so the texture repeats seamlessly.
        const float bend =
            0.45f * coarse.At(u * 4.0f, v * 4.0f) + 0.06f * fine.At(u * 32.0f, v * 32.0f);
        const float ring = 0.5f + 0.5f * std::sin(2.0f * kPi * (19.0f * v + 6.0f * bend));
        const float line = 0.35f * ring * ring + 0.65f * std::pow(ring, 8.0f);
        // Faint flecks.
        const float streak = 0.92f + 0.08f * fine.At(u * 32.0f, v * 32.0f);
        for (int c = 0; c < 3; ++c) out[c] = (light[c] + (dark[c] - light[c]) * line) * streak;
    });
}

std::vector<uint8_t> ChimeWav() {
    constexpr int kRate = 22050;  // samples per second
    constexpr float kSeconds = 1.6f;
    // Two strikes a falling third apart; a bell's partials stand at these ratios to its note.
    constexpr float kNotes[2][2] = {{659.25f, 0.0f}, {523.25f, 0.28f}};  // Hz, start in s
    constexpr float kPartials[4][3] = {
        {1.0f, 1.0f, 2.2f}, {2.0f, 0.45f, 3.5f}, {2.76f, 0.25f, 5.0f}, {5.4f, 0.08f, 8.0f}};
    const int count = static_cast<int>(kSeconds * kRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float sum = 0.0f;
        for (const auto& note : kNotes) {
            const float local = t - note[1];
            if (local < 0.0f) continue;
            // A 3 ms attack keeps the strike from clicking.
            const float attack = std::min(1.0f, local / 0.003f);
            for (const auto& partial : kPartials) {
                sum += attack * partial[1] * std::exp(-partial[2] * local) *
                       std::sin(2.0f * kPi * note[0] * partial[0] * local);
            }
        }
        // The fade in the last 50 ms ends the file in silence.
        const float fade = std::min(1.0f, (kSeconds - t) / 0.05f);
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::clamp(0.3f * sum * fade, -1.0f, 1.0f) * 32767.0f);
    }

    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);  // the header is 44 bytes
    Append(wav, "RIFF");
    AppendLittle<uint32_t>(wav, 36 + dataBytes);
    Append(wav, "WAVEfmt ");
    AppendLittle<uint32_t>(wav, 16);  // format chunk size
    AppendLittle<uint16_t>(wav, 1);   // integer samples
    AppendLittle<uint16_t>(wav, 1);   // mono
    AppendLittle<uint32_t>(wav, kRate);
    AppendLittle<uint32_t>(wav, kRate * 2);  // bytes per second
    AppendLittle<uint16_t>(wav, 2);          // bytes per frame
    AppendLittle<uint16_t>(wav, 16);         // bits per sample
    Append(wav, "data");
    AppendLittle<uint32_t>(wav, dataBytes);
    for (const int16_t sample : samples) AppendLittle<uint16_t>(wav, static_cast<uint16_t>(sample));
    return wav;
}

}  // namespace samples
