/*
 * Measures planar polygons given as closed loops of 3D points. One search for three points that
 * span a plane decides whether a polygon is valid and also supplies the frame for its 2D
 * coordinates. The area is taken from those 2D coordinates, while the normal comes from a plane
 * computed over the corners. The functions keep no state between calls.
 */
#include "vyr/util/polygon.h"
#include "vyr/math/value_forms.h"

#include <cmath>

#include "vyr/geom/polygon.h"
#include "vyr/math/float_math.h"

namespace vyr {
namespace {

// FindSpanningPoints and VYR_ComputePolygonNormal compare the result with zero, taking a zero
// vector to mean that v had no direction.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    return n;
}

// Finds the first point that differs from pts[0] and the first after it that lies off their
// line; a direction within 0.0001 of the line's cosine, either way along it, counts as on it.
bool FindSpanningPoints(const Polygon& pts, size_t& second, size_t& third) {
    constexpr float kOnLine = 0.0001f;
    const D3DXVECTOR3 zero(0, 0, 0);
    size_t i = 1;
    D3DXVECTOR3 along = zero;
    for (; i < pts.size() && along == zero; ++i) along = Normalized(pts[i] - pts[0]);
    if (along == zero) return false;
    // The loop steps i once more after it finds a direction: with pts[1] equal to pts[0] and
    // pts[2] apart from it, i ends at 3 and second is 2.
    second = i - 1;
    for (; i < pts.size(); ++i) {
        const D3DXVECTOR3 direction = Normalized(pts[i] - pts[0]);
        // A point equal to pts[0], such as the closing one, has to be skipped: its dot product of
        // 0 would otherwise pass for a direction off the line.
        if (direction == zero) continue;
        // The inner fabs folds opposite directions together. A cosine of 0.9999 is an angle of
        // about 0.8 degrees.
        if (std::fabs(std::fabs(D3DXVec3Dot(&along, &direction)) - 1) >= kOnLine) {
            third = i;
            return true;
        }
    }
    return false;
}

}  // namespace

D3DXVECTOR3 VYR_CaculateNormal(D3DXVECTOR3 p0, D3DXVECTOR3 p1, D3DXVECTOR3 p2) {
    return Cross(p1 - p0, p2 - p0);
}

D3DXMATRIX VYR_GetCoordSysFrom3Vertice(D3DXVECTOR3 p0, D3DXVECTOR3 p1, D3DXVECTOR3 p2) {
    const D3DXVECTOR3 x = Normalized(p1 - p0);
    const D3DXVECTOR3 z = Normalized(Cross(x, Normalized(p2 - p0)));
    const D3DXVECTOR3 y = Normalized(Cross(z, x));
    // With the axes as rows, the matrix takes local coordinates to world ones for row vectors. Its
    // inverse goes the other way, so a transformed point holds its dot products with x, y and z.
    D3DXMATRIX frame(x.x, x.y, x.z, 0,  //
                     y.x, y.y, y.z, 0,  //
                     z.x, z.y, z.z, 0,  //
                     0, 0, 0, 1);
    // Singular for points on one line: the rows are returned as they are.
    D3DXMatrixInverse(&frame, nullptr, &frame);
    return frame;
}

// For a = (1, 0), b = (0, 1) and p = (0, 0) this gives 1 * 1 - 0 * 0 = 1, twice the area of 0.5.
double left_right(D3DXVECTOR2 a, D3DXVECTOR2 b, D3DXVECTOR2 p) {
    return (a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x);
}

bool VYR_ValidatePolygon(const Polygon& pts) {
    size_t second = 0;
    size_t third = 0;
    return FindSpanningPoints(pts, second, third);
}

bool VYR_ComputePolygonNormal(D3DXVECTOR3& normal, const Polygon& pts) {
    if (!VYR_ValidatePolygon(pts)) return false;
    geom::Points corners;
    // A valid polygon has at least three points, so size() - 1 cannot wrap around. The closing
    // point is left out of the corners.
    corners.reserve(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) corners.emplace_back(pts[i].x, pts[i].y, pts[i].z);
    const geom::V3 n = geom::compute_plane(corners, geom::g_epsilon * geom::g_epsilon).normal();
    const D3DXVECTOR3 unit = Normalized(
        D3DXVECTOR3(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)));
    if (unit == D3DXVECTOR3(0, 0, 0)) return false;
    // Written on success alone: a caller's normal keeps its old value when the result is false.
    normal = unit;
    return true;
}

bool VYR_Convert3Dto2D(const Polygon& pts, std::vector<D3DXVECTOR2>& out) {
    size_t second = 0;
    size_t third = 0;
    if (!FindSpanningPoints(pts, second, third)) return false;
    const D3DXMATRIX frame = VYR_GetCoordSysFrom3Vertice(pts[0], pts[second], pts[third]);
    out.reserve(out.size() + pts.size());
    for (const D3DXVECTOR3& p : pts) {
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &p, &frame);
        // The dropped local.z is the same for all points of a planar polygon, so no shape is lost.
        out.emplace_back(local.x, local.y);
    }
    return true;
}

float VYR_CalcCircumference(const Polygon& pts) {
    float sum = 0;
    // The closing edge counts because the first corner is repeated at the end. Fewer than two
    // points give 0.
    for (size_t i = 1; i < pts.size(); ++i) {
        const D3DXVECTOR3 edge = pts[i] - pts[i - 1];
        sum += D3DXVec3Length(&edge);
    }
    return sum;
}

float VYR_CalcArea(const Polygon& pts) {
    std::vector<D3DXVECTOR2> q;
    if (!VYR_Convert3Dto2D(pts, q)) return 0;
    const size_t n = q.size() - 1;  // corners: the last point repeats the first
    if (n <= 2) return 0;
    // The shoelace formula, each corner's y times the x step of its neighbours.
    float s = q[0].y * (q[n - 1].x - q[1].x) + q[n - 1].y * (q[n - 2].x - q[0].x);
    // The unit square (0, 0), (1, 0), (1, 1), (0, 1) has s = 1 before the loop, gains 0 and 1 in
    // it, and ends at an area of 2 / 2 = 1.
    for (size_t i = 1; i + 1 < n; ++i) s += q[i].y * (q[i - 1].x - q[i + 1].x);
    // The sign depends on the frame: a polygon that starts at a reflex corner runs clockwise in
    // it.
    return std::fabs(s / 2);
}

}  // namespace vyr
