#pragma once

#include "vyr/math/vector_types.h"

namespace vyr {

// The plane a*x + b*y + c*z + d = 0 with normal (a, b, c), not necessarily of unit length.
struct D3DXPLANE {
    D3DXPLANE() = default;
    constexpr D3DXPLANE(float fa, float fb, float fc, float fd) : a(fa), b(fb), c(fc), d(fd) {}

    // The same plane facing the other way.
    constexpr D3DXPLANE operator-() const { return {-a, -b, -c, -d}; }

    float a, b, c, d;
};

static_assert(sizeof(D3DXPLANE) == 16 && kIsRawRecord<D3DXPLANE>);

}  // namespace vyr
