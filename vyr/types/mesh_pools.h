#pragma once

#include <cstdint>
#include <vector>

#include "vyr/context/geometry_pool.h"
#include "vyr/context/texture_pool.h"
#include "vyr/gl/texture_prep.h"

namespace vyr {

// The pools of the current scene context as the mesh nodes reach them: the geometry pool, the
// texture pool (with its temporary file), the program that fits images into textures, and the
// usage tables in which a saver marks the entries a file needs (one mark per pool index). The
// context installs its own; a missing pool reads as an empty one.
struct MeshPools {
    GeometryPool* geometry = nullptr;
    TexturePool* textures = nullptr;
    TexPixelProgram texPixel;
    std::vector<uint8_t>* geometryUsage = nullptr;
    std::vector<uint8_t>* textureUsage = nullptr;
};

// The installed pools; all null until some are installed.
MeshPools& VYR_MeshPools();

// Marks a pool index in a usage table, growing it as needed; nothing for a null table.
void VYR_MarkUsage(std::vector<uint8_t>* usage, int32_t index);

}  // namespace vyr
