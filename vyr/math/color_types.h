#pragma once

#include <bit>
#include <cstdint>

#include "vyr/math/vector_types.h"

namespace vyr {

// Plain colour record of materials and lights; nominally 0 to 1, never clamped in storage.
// D3DXCOLOR hands out its own storage as this type, hence may_alias.
struct [[gnu::may_alias]] _D3DCOLORVALUE {
    float r, g, b, a;
};

// The same four floats as _D3DCOLORVALUE, with packing to and from 0xAARRGGBB.
struct [[gnu::may_alias]] D3DXCOLOR {
    // Multiplied, never divided: byte 255 gives exactly 1.
    static constexpr float kByteScale = 1.0f / 255.0f;

    D3DXCOLOR() = default;
    constexpr D3DXCOLOR(std::uint32_t argb)  // NOLINT: implicit by design
        : r(static_cast<float>((argb >> 16) & 0xFFU) * kByteScale),
          g(static_cast<float>((argb >> 8) & 0xFFU) * kByteScale),
          b(static_cast<float>(argb & 0xFFU) * kByteScale),
          a(static_cast<float>(argb >> 24) * kByteScale) {}
    constexpr D3DXCOLOR(float fr, float fg, float fb, float fa) : r(fr), g(fg), b(fb), a(fa) {}
    constexpr D3DXCOLOR(const _D3DCOLORVALUE& c)  // NOLINT: implicit by design
        : r(c.r), g(c.g), b(c.b), a(c.a) {}

    // Packs to 0xAARRGGBB, each channel clamped to 0..255 and rounded.
    constexpr operator std::uint32_t() const {  // NOLINT: implicit by design
        return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
    }
    // The same storage, no copy: writes through the reference change this colour.
    operator _D3DCOLORVALUE&() {  // NOLINT: implicit by design
        return *reinterpret_cast<_D3DCOLORVALUE*>(this);
    }
    operator const _D3DCOLORVALUE&() const {  // NOLINT: implicit by design
        return *reinterpret_cast<const _D3DCOLORVALUE*>(this);
    }

    constexpr D3DXCOLOR operator*(float f) const { return {r * f, g * f, b * f, a * f}; }

    float r, g, b, a;

private:
    // NaN, which a file may hold, packs to 0 like any channel that is not above 0.
    static constexpr std::uint32_t PackChannel(float c) {
        if (c >= 1.0f) return 255;
        if (!(c > 0.0f)) return 0;
        // Rounded as stored colours were: half added in float, then truncated.
        const float scaled = c * 255.0f + 0.5f;
        return static_cast<std::uint32_t>(scaled);
    }
};

constexpr D3DXCOLOR operator*(float f, const D3DXCOLOR& c) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
constexpr D3DXCOLOR operator*(const D3DXCOLOR& c1, const D3DXCOLOR& c2) {
    return {c1.r * c2.r, c1.g * c2.g, c1.b * c2.b, c1.a * c2.a};
}

static_assert(std::bit_cast<std::uint32_t>(D3DXCOLOR::kByteScale) == 0x3B808081U);
static_assert(sizeof(_D3DCOLORVALUE) == 16 && kIsRawRecord<_D3DCOLORVALUE>);
static_assert(sizeof(D3DXCOLOR) == 16 && kIsRawRecord<D3DXCOLOR>);

}  // namespace vyr
