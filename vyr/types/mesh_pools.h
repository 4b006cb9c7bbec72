#pragma once

#include <cstdint>
#include <vector>

#include "vyr/context/geometry_pool.h"
#include "vyr/context/texture_pool.h"
#include "vyr/gl/texture_prep.h"

namespace vyr {

// The pools of the current scene context as the mesh nodes reach them: the geometry pool, the
// texture pool (with its temporary file), the program that fits images into textures, and the
// marks in which a saver notes the entries a file needs (one per pool index). Without a current
// context every pointer is null; the marks are null until the context's pool sections are
// installed (Init does it).
struct MeshPools {
    GeometryPool* geometry = nullptr;
    TexturePool* textures = nullptr;
    TexPixelProgram texPixel;
    std::vector<uint8_t>* geometryUsage = nullptr;
    std::vector<uint8_t>* textureUsage = nullptr;
};

// The current context's pools, looked up afresh on each call.
MeshPools VYR_MeshPools();

// Marks a pool index in a usage table, growing it as needed; nothing for a null table.
void VYR_MarkUsage(std::vector<uint8_t>* usage, int32_t index);

}  // namespace vyr
