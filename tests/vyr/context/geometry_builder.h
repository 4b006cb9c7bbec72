/*
 * Builds small meshes in memory and hands them back as geometry units whose counts, byte arrays
 * and buffer descriptions agree with one another. MakeCube lays out its faces and goes through
 * MakeUnit, which does the packing. Neither makes GL buffers or shadow data, or sets an ID or a
 * reference count, so a test does that itself where it needs them.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "vyr/context/geometry_unit.h"

namespace test {

// A geometry unit made from positions (format 2) and 16- or 32-bit indices, as meshes built at
// run time make them.
inline vyr::GEOMETRY_UNIT MakeUnit(const std::vector<vyr::D3DXVECTOR3>& positions,
                                   const std::vector<uint32_t>& indices,
                                   vyr::_D3DFORMAT format = vyr::_D3DFORMAT::Index16) {
    vyr::GEOMETRY_UNIT unit;
    unit.FVF = vyr::StoredFvf(vyr::VertexFormat::Position);
    unit.Stride = 12;
    unit.VtxCount = static_cast<int32_t>(positions.size());
    unit.Vertices = vyr::SharedArray<uint8_t>::Allocate(positions.size() * 12);
    for (size_t v = 0; v < positions.size(); ++v) {
        const float xyz[3] = {positions[v].x, positions[v].y, positions[v].z};
        std::memcpy(unit.Vertices.data() + 12 * v, xyz, 12);
    }
    unit.VBDesc.Size = static_cast<uint32_t>(unit.Vertices.size());
    unit.VBDesc.FVF = unit.FVF;
    unit.IdxFormat = format;
    unit.IdxSize = vyr::IndexSize(format);
    unit.IdxCount = static_cast<int32_t>(indices.size());
    // One or two trailing indices stay in IdxCount but add no triangle: five indices give one.
    unit.PrimCount = unit.IdxCount / 3;
    // Needs IdxSize from above: three indices take 6 bytes at 16 bits and 12 at 32.
    unit.Indices = vyr::SharedArray<uint8_t>::Allocate(indices.size() * unit.IdxSize);
    for (size_t i = 0; i < indices.size(); ++i) {
        if (format == vyr::_D3DFORMAT::Index16) {
            // An index above 65535 keeps its low 16 bits, so 65536 would be stored as 0.
            const auto value = static_cast<uint16_t>(indices[i]);
            std::memcpy(unit.Indices.data() + 2 * i, &value, 2);
        } else {
            std::memcpy(unit.Indices.data() + 4 * i, &indices[i], 4);
        }
    }
    unit.IBDesc.Format = static_cast<uint32_t>(format);
    unit.IBDesc.Size = static_cast<uint32_t>(unit.Indices.size());
    return unit;
}

// The unit cube as 24 vertices, four per face, and 12 triangles.
inline vyr::GEOMETRY_UNIT MakeCube() {
    std::vector<vyr::D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    // Each face: a corner and its two edge directions, so that (a, b, c) faces outward.
    const float faces[6][9] = {
        {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 1, 0},
        {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
    };
    for (const auto& f : faces) {
        const vyr::D3DXVECTOR3 o(f[0], f[1], f[2]);
        const vyr::D3DXVECTOR3 u(f[3], f[4], f[5]);
        const vyr::D3DXVECTOR3 w(f[6], f[7], f[8]);
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {o, o + u, o + u + w, o + w});
        // The two triangles share the diagonal from base to base + 2. For the first face the edges
        // (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), which points out of the cube.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return MakeUnit(positions, indices);
}

}  // namespace test
