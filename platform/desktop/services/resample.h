#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Interleaved 16-bit frames played back pitch times as fast: the result holds about
// frames / pitch frames, interpolated linearly. pitch is clamped to [0.25, 4].
std::vector<int16_t> Resample(std::span<const int16_t> samples, int channels, float pitch);

}  // namespace platform
