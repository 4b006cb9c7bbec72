#pragma once

#include <cstddef>
#include <cstdint>

#include "vyr/math/vector_types.h"

namespace vyr {

// The shadow-volume records of a geometry unit: its triangles with their face normals, and the
// edges shared by two triangles. Indices point into the unit's welded positions.

struct CEdge {
    int32_t m_Vtx0 = 0;  // in the direction in which m_Face0 runs along the edge
    int32_t m_Vtx1 = 0;
    int32_t m_Face0 = -1;
    int32_t m_Face1 = -1;  // the triangle with the edge the other way; -1 until one is found

    // The same edge seen from its second face.
    CEdge InverseIdx() const { return {m_Vtx1, m_Vtx0, m_Face1, m_Face0}; }
};

// Stored raw, 28 bytes, in the geometry pool of scene files.
struct CTriangle {
    uint8_t m_Flag = 0;
    uint8_t m_Reserved[3] = {};  // written as zeros, ignored when read
    int32_t m_Vtx0 = 0;
    int32_t m_Vtx1 = 0;
    int32_t m_Vtx2 = 0;
    D3DXVECTOR3 m_Normal;  // normalise((P1 - P0) x (P2 - P0)), set once the positions are known
};

static_assert(sizeof(CEdge) == 16 && kIsRawRecord<CEdge>);
static_assert(sizeof(CTriangle) == 28 && kIsRawRecord<CTriangle>);
static_assert(offsetof(CTriangle, m_Vtx0) == 4 && offsetof(CTriangle, m_Normal) == 16);

}  // namespace vyr
