/*
 * Changes the speed of interleaved samples by stepping through the source frames at the pitch and
 * blending the two nearest ones.
 */
#include "platform/desktop/services/resample.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<int16_t> Resample(std::span<const int16_t> samples, int channels, float pitch) {
    if (channels <= 0 || !std::isfinite(pitch)) return {samples.begin(), samples.end()};
    const double step = std::clamp(static_cast<double>(pitch), 0.25, 4.0);
    const size_t width = static_cast<size_t>(channels);
    // An incomplete frame at the end is dropped.
    const size_t frames = samples.size() / width;
    if (frames == 0) return {};
    // Counts the steps that stay within the last frame: 5 frames at pitch 1.5 give floor(4 / 1.5)
    // + 1 = 3, read at 0, 1.5 and 3.
    const auto outFrames =
        static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<int16_t> out(outFrames * width);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first = std::min(static_cast<size_t>(at), frames - 1);
        const size_t second = std::min(first + 1, frames - 1);
        const double t = at - static_cast<double>(first);
        for (size_t c = 0; c < width; ++c) {
            const double a = samples[first * width + c];
            const double b = samples[second * width + c];
            // The blend lies between a and b, so it fits 16 bits.
            out[i * width + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace platform
