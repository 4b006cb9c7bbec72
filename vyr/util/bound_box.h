#pragma once

#include <cstddef>
#include <cstdint>

#include "vyr/math/matrix_types.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// A node's extent, stored raw in scene files. Not necessarily axis-aligned: once carried through
// a matrix it is the image of an axis-aligned box, so helpers address it by corner index alone.
//
// Corner order from two opposite corners a and b: (a.x a.y a.z) (b.x a.y a.z) (b.x a.y b.z)
// (a.x a.y b.z), then the same four at b.y. Corners 0 and 6 are opposite: the centre is their
// midpoint and the radius half their distance. Corner k + 4 differs from corner k in y alone.
struct BOUNDBOX {
    static constexpr int kCornerCount = 8;
    static constexpr int kAxisPointCount = 6;

    D3DXVECTOR3 m_Corner[kCornerCount];
    // Centre -/+ 0.55 diagonals along x, then y, then z.
    D3DXVECTOR3 m_AxisPoint[kAxisPointCount];
    // Travels with every copy of the box; nothing reads or writes it on its own.
    uint32_t m_Reserved[6] = {};
};

static_assert(sizeof(BOUNDBOX) == 192 && kIsRawRecord<BOUNDBOX>);
static_assert(offsetof(BOUNDBOX, m_AxisPoint) == 96);
static_assert(offsetof(BOUNDBOX, m_Reserved) == 168);

// The six faces, each as four corners in order around it.
inline constexpr int kBoxFaces[6][4] = {{0, 1, 5, 4}, {0, 3, 2, 1}, {1, 2, 6, 5},
                                        {3, 0, 4, 7}, {4, 5, 6, 7}, {2, 3, 7, 6}};

// Corners and axis points from two opposite corners, in either order; the reserved block stays.
void VYR_SetBox(BOUNDBOX& box, D3DXVECTOR3 a, D3DXVECTOR3 b);

// Corners alone; the axis points are zero.
BOUNDBOX VYR_MakeBoundBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

// Every corner and axis point through m, divided by w; out may be in. out's reserved block stays.
void VYR_BoundTransform(BOUNDBOX& out, const BOUNDBOX& in, const D3DXMATRIX& m);

// Component-wise extremes of count points packed 12 bytes apart. With no points both are zero.
void VYR_GetMaxMinVtx(const D3DXVECTOR3* points, int count, D3DXVECTOR3& max, D3DXVECTOR3& min);

// True when the corners of the two boxes are equal; axis points and reserved words don't count.
bool VYR_CompareBoundBox(const BOUNDBOX& a, const BOUNDBOX& b);

// The frame of the box's most upward-facing face, as a matrix that takes world points into it:
// x along the face's first edge, y the face's normal, origin at the box's centre. first and
// third are the lengths of the face's two edges, second the length across the box.
D3DXMATRIX VYR_GetCoordFromBoundBox(const BOUNDBOX& box, float& first, float& second, float& third);

// The corner across the box from the first corner of a face of VYR_GetCoordFromBoundBox's table;
// -1 for a corner that starts none.
int GetV4(int corner);

}  // namespace vyr
