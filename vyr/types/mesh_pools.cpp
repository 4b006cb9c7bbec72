/*
 * Gathers borrowed pointers to the current context's pools and save marks, and sets entries in
 * those marks; the pointers must not outlive the context.
 */
#include "vyr/types/mesh_pools.h"

#include "vyr/context/context.h"

namespace vyr {

MeshPools VYR_MeshPools() {
    MeshPools pools;
    if (gpVYR == nullptr) {
        return pools;
    }
    pools.geometry = &gpVYR->m_GeomPool;
    pools.textures = &gpVYR->m_TexPool;
    pools.texPixel = gpVYR->TexPixelForMeshes();
    pools.geometryUsage = gpVYR->GeomSaveMarks();
    pools.textureUsage = gpVYR->TexSaveMarks();
    return pools;
}

void VYR_MarkUsage(std::vector<uint8_t>* usage, int32_t index) {
    if (usage == nullptr || index < 0) {
        return;
    }
    const auto at = static_cast<size_t>(index);
    // Index 5 on a table of 3 grows it to 6.
    if (usage->size() <= at) {
        usage->resize(at + 1, 0);
    }
    (*usage)[at] = 1;
}

}  // namespace vyr
