#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "vyr/context/texture_unit.h"

namespace vyr {

// The specular lookup textures of the shaded render paths, one per distinct exponent. Entries
// are only appended; Clear() deletes them all with the context's device objects. GL thread.
class SpecularMapPool {
public:
    SpecularMapPool() = default;
    SpecularMapPool(const SpecularMapPool&) = delete;
    SpecularMapPool& operator=(const SpecularMapPool&) = delete;

    // The index of the first texture made for an exponent within 0.05 of this one; a new one
    // otherwise.
    int32_t Register(float exponent);
    // 0 outside the pool.
    GLuint GetTexture(int32_t index) const;
    size_t Size() const { return m_Maps.size(); }
    void Clear();
    // After the GL context was lost: every texture made again for its exponent; the names of
    // the lost context are forgotten, not deleted. The indices stay.
    void Rebuild();

    // 64 x 64 luminance and alpha: row i holds 255 x (i / 64)^exponent, column j alpha
    // 255 x j / 64, both truncated (and clamped to 0..255 for exponents that would leave it).
    static GLuint CreateSpecularMap(float exponent);

private:
    std::vector<SPECULAR_MAP_UNIT> m_Maps;
};

}  // namespace vyr
