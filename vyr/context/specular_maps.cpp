/*
 * Computes small luminance-alpha lookup textures, one per specular exponent, and hands them out by
 * index. Registering an exponent either finds an entry close enough or appends a new texture, so
 * an index stays good until the pool is cleared. The exponent is kept beside each texture name
 * because it is all that is needed to make the texture again after a lost context.
 */
#include "vyr/context/specular_maps.h"

#include <array>
#include <cmath>
#include <utility>

#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/util/gl_error.h"

namespace vyr {

namespace {

constexpr int kSide = 64;
constexpr double kReuseDistance = 0.05;

// A double outside the range of uint8_t must not be cast to it, so both ends are cut off first;
// 63.75 becomes 63.
uint8_t Truncated(double value) {
    // NaN, from a NaN exponent, is 0 like any value below the range.
    if (!(value > 0.0)) return 0;
    return value >= 255.0 ? 255 : static_cast<uint8_t>(value);
}

}  // namespace

int32_t SpecularMapPool::Register(float exponent) {
    for (size_t i = 0; i < m_Maps.size(); ++i) {
        // The first match wins, not the nearest: with 10.0 and 10.06 in the pool, 10.04 gets the
        // texture of 10.0.
        if (std::fabs(static_cast<double>(m_Maps[i].Exponent - exponent)) < kReuseDistance) {
            return static_cast<int32_t>(i);
        }
    }
    m_Maps.push_back({exponent, CreateSpecularMap(exponent)});
    return static_cast<int32_t>(m_Maps.size() - 1);
}

GLuint SpecularMapPool::GetTexture(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Maps.size()
               ? m_Maps[static_cast<size_t>(index)].Texture
               : 0;
}

void SpecularMapPool::Clear() {
    for (SPECULAR_MAP_UNIT& map : m_Maps) gl::Texture(std::exchange(map.Texture, 0u)).Reset();
    m_Maps.clear();
}

void SpecularMapPool::Rebuild() {
    for (SPECULAR_MAP_UNIT& map : m_Maps) map.Texture = CreateSpecularMap(map.Exponent);
}

GLuint SpecularMapPool::CreateSpecularMap(float exponent) {
    std::array<uint8_t, 2 * kSide * kSide> texels{};
    size_t texel = 0;
    for (int i = 0; i < kSide; ++i) {
        // With exponent 2, row 32 gives 255 x 0.25 = 63.75, stored as 63.
        const uint8_t luminance = Truncated(
            255.0 * std::pow(static_cast<double>(i) / kSide, static_cast<double>(exponent)));
        for (int j = 0; j < kSide; ++j, ++texel) {
            texels[2 * texel] = luminance;
            texels[2 * texel + 1] = Truncated(255.0 * static_cast<double>(j) / kSide);
        }
    }
    gl::Texture texture = gl::Texture::Create();
    {
        const gl::ScopedTexture2D bound(GL_TEXTURE0, texture.Get());
        const gl::ScopedPixelStore alignment(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL's default minifying filter needs mipmaps; none are made here, so the texture would be
        // incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, kSide, kSide, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, texels.data());
    }
    VYR_CHECK_GL_ERROR();
    return texture.Release();
}

}  // namespace vyr
