#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vyr {

// total + amount, held at the ends of int32 instead of overflowing: for the triangle counts that
// sum what files store (a mesh's count, a unit shared by any number of meshes, a stored total).
inline int32_t VYR_ClampedSum(int32_t total, int64_t amount) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    // Both terms lie far inside int64 once the amount is clamped.
    const int64_t sum = int64_t{total} + std::clamp(amount, kLow, kHigh);
    return static_cast<int32_t>(std::clamp(sum, kLow, kHigh));
}

}  // namespace vyr
