/*
 * Builds, transforms and compares boxes held as eight indexed corners, and derives a local frame
 * from them. VYR_SetBox and VYR_MakeBoundBox share one corner order through SetCorners; the
 * centre, the face table and GetV4 rely on it, so a change of order must reach them all.
 * VYR_BoundTransform keeps each index in place, so a transformed box still suits
 * VYR_GetCoordFromBoundBox.
 */
#include "vyr/util/bound_box.h"
#include "vyr/math/value_forms.h"

#include "vyr/math/float_math.h"

namespace vyr {
namespace {

// a and b are read again after corners have been written, so neither may refer into box.
void SetCorners(BOUNDBOX& box, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    box.m_Corner[0] = D3DXVECTOR3(a.x, a.y, a.z);
    box.m_Corner[1] = D3DXVECTOR3(b.x, a.y, a.z);
    box.m_Corner[2] = D3DXVECTOR3(b.x, a.y, b.z);
    box.m_Corner[3] = D3DXVECTOR3(a.x, a.y, b.z);
    box.m_Corner[4] = D3DXVECTOR3(a.x, b.y, a.z);
    box.m_Corner[5] = D3DXVECTOR3(b.x, b.y, a.z);
    box.m_Corner[6] = D3DXVECTOR3(b.x, b.y, b.z);
    box.m_Corner[7] = D3DXVECTOR3(a.x, b.y, b.z);
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    return n;
}

}  // namespace

// Taking a and b by value lets a caller pass two of box's own corners.
void VYR_SetBox(BOUNDBOX& box, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    // The axis points lie this many diagonals from the centre: just outside any corner.
    constexpr double kAxisPointReach = 0.55;
    SetCorners(box, a, b);
    const D3DXVECTOR3 c = (box.m_Corner[0] + box.m_Corner[6]) / 2.0f;
    const D3DXVECTOR3 diagonal = box.m_Corner[0] - box.m_Corner[6];
    // From (0,0,0) and (2,4,4) the diagonal is 6 and r is 3.3, while the corners lie 3 from the
    // centre.
    const auto r =
        static_cast<float>(static_cast<double>(D3DXVec3Length(&diagonal)) * kAxisPointReach);
    box.m_AxisPoint[0] = c - D3DXVECTOR3(r, 0, 0);
    box.m_AxisPoint[1] = c + D3DXVECTOR3(r, 0, 0);
    box.m_AxisPoint[2] = c - D3DXVECTOR3(0, r, 0);
    box.m_AxisPoint[3] = c + D3DXVECTOR3(0, r, 0);
    box.m_AxisPoint[4] = c - D3DXVECTOR3(0, 0, r);
    box.m_AxisPoint[5] = c + D3DXVECTOR3(0, 0, r);
}

BOUNDBOX VYR_MakeBoundBox(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    BOUNDBOX box;
    SetCorners(box, a, b);
    for (D3DXVECTOR3& point : box.m_AxisPoint) point = D3DXVECTOR3(0, 0, 0);
    return box;
}

void VYR_BoundTransform(BOUNDBOX& out, const BOUNDBOX& in, const D3DXMATRIX& m) {
    // Point by point, so out may be in.
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        D3DXVec3TransformCoord(&out.m_Corner[i], &in.m_Corner[i], &m);
    }
    for (int i = 0; i < BOUNDBOX::kAxisPointCount; ++i) {
        D3DXVec3TransformCoord(&out.m_AxisPoint[i], &in.m_AxisPoint[i], &m);
    }
}

void VYR_GetMaxMinVtx(const D3DXVECTOR3* points, int count, D3DXVECTOR3& max, D3DXVECTOR3& min) {
    if (count < 1) {
        max = min = D3DXVECTOR3(0, 0, 0);
        return;
    }
    // Starting from a real point matters: with zeros, points that all have x above 5 would report
    // a minimum of 0.
    min = max = points[0];
    for (int i = 1; i < count; ++i) {
        const D3DXVECTOR3& p = points[i];
        if (p.x > max.x) max.x = p.x;
        if (p.x < min.x) min.x = p.x;
        if (p.y > max.y) max.y = p.y;
        if (p.y < min.y) min.y = p.y;
        if (p.z > max.z) max.z = p.z;
        if (p.z < min.z) min.z = p.z;
    }
}

// Corners are matched by index, so one box built from (a, b) and again from (b, a) compares
// unequal.
bool VYR_CompareBoundBox(const BOUNDBOX& a, const BOUNDBOX& b) {
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        if (!(a.m_Corner[i] == b.m_Corner[i])) return false;
    }
    return true;
}

// Each corner has three neighbours along edges; the face table uses two, and this gives the third,
// as 5 for the face {1, 0, 2}.
int GetV4(int corner) {
    switch (corner) {
        case 1: return 5;
        case 3: return 2;
        case 4: return 0;
        case 5: return 6;
        case 6: return 7;
        case 7: return 4;
        default: return -1;
    }
}

D3DXMATRIX VYR_GetCoordFromBoundBox(const BOUNDBOX& box, float& first, float& second,
                                    float& third) {
    // Three corners of each face: the first, and its two neighbours on the face.
    static constexpr int kFaces[6][3] = {{5, 4, 1}, {1, 0, 2}, {6, 5, 2},
                                         {3, 0, 7}, {4, 5, 7}, {7, 6, 3}};
    const D3DXVECTOR3 up(0, 1, 0);
    const int* best = kFaces[0];
    float bestScore = 0;
    for (const int* face : kFaces) {
        const D3DXVECTOR3& p0 = box.m_Corner[face[0]];
        // Unit edges keep the face's size out of the score. For a box from (0,0,0) to (2,4,6),
        // face {1, 0, 2} gives (-1,0,0) x (0,0,1) = (0,1,0), score 1, and the lengths become 2, 4
        // and 6.
        const D3DXVECTOR3 n =
            Cross(Normalized(box.m_Corner[face[1]] - p0), Normalized(box.m_Corner[face[2]] - p0));
        const float score = D3DXVec3Dot(&n, &up);
        // The first face is taken whatever its score; on a tie the earlier face stays.
        if (face == kFaces[0] || score > bestScore) {
            best = face;
            bestScore = score;
        }
    }

    const D3DXVECTOR3& p0 = box.m_Corner[best[0]];
    const D3DXVECTOR3 e1 = box.m_Corner[best[1]] - p0;
    const D3DXVECTOR3 e2 = box.m_Corner[best[2]] - p0;
    const D3DXVECTOR3 e3 = box.m_Corner[GetV4(best[0])] - p0;
    first = D3DXVec3Length(&e1);
    second = D3DXVec3Length(&e3);
    third = D3DXVec3Length(&e2);

    const D3DXVECTOR3 x = Normalized(e1);
    const D3DXVECTOR3 y = Normalized(Cross(x, Normalized(e2)));
    // Derived from x and y rather than e2, so the axes stay perpendicular on a sheared box; it
    // points away from e2.
    const D3DXVECTOR3 z = Normalized(Cross(x, y));
    const D3DXVECTOR3 origin = (box.m_Corner[0] + box.m_Corner[6]) / 2.0f;
    D3DXMATRIX frame(x.x, x.y, x.z, 0,  //
                     y.x, y.y, y.z, 0,  //
                     z.x, z.y, z.z, 0,  //
                     origin.x, origin.y, origin.z, 1);
    // A collapsed box has no inverse; the frame itself is returned then.
    D3DXMatrixInverse(&frame, nullptr, &frame);
    return frame;
}

}  // namespace vyr
