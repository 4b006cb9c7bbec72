#include "vyr/util/convex_hull.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "vyr/math/float_math.h"

namespace vyr {
namespace {

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    return n;
}

Polygon PointsOf(const Polygon& pts, const std::vector<int>& idx) {
    Polygon points;
    points.reserve(idx.size());
    for (const int i : idx) points.push_back(pts[i]);
    return points;
}

}  // namespace

bool VYR_FindConvex(const Polygon& pts, std::vector<int>& idx) {
    if (idx.size() <= 2) return false;
    const auto names = [&](int i) { return i >= 0 && static_cast<size_t>(i) < pts.size(); };
    if (!std::all_of(idx.begin(), idx.end(), names)) return false;
    D3DXVECTOR3 n;
    if (!VYR_ComputePolygonNormal(n, pts)) return false;

    // A walk round the list with the corner mid between prev and next. The kept entries are
    // idx[0, end); a reflex corner is removed and its neighbours are looked at again. The walk
    // ends once `limit` corners in a row have been kept.
    constexpr float kOnTheWay = 0.0001f;
    size_t end = idx.size();
    size_t it = 0;
    D3DXVECTOR3 prev = pts[idx[end - 1]];
    D3DXVECTOR3 mid = pts[idx[it]];
    int cur = idx[it];  // mid's corner
    ++it;
    auto limit = static_cast<int>(pts.size()) - 1;
    int kept = 0;
    while (kept != limit && end > 0) {
        if (it == end) it = 0;
        const D3DXVECTOR3 next = pts[idx[it]];
        const D3DXVECTOR3 a = Normalized(mid - prev);
        const D3DXVECTOR3 b = Normalized(next - prev);
        D3DXVECTOR3 turn;
        D3DXVec3Cross(&turn, &a, &b);
        if (std::fabs(D3DXVec3Dot(&a, &b) - 1) < kOnTheWay || D3DXVec3Dot(&n, &turn) > 0) {
            prev = mid;
            cur = idx[it];
            ++it;
            ++kept;
        } else {
            // Removing mid's entry moves the later ones forward, so `it` shows the one after
            // next from now on.
            const int reflex = cur;
            cur = idx[it];
            end = static_cast<size_t>(std::remove(idx.begin(), idx.begin() + end, reflex) -
                                      idx.begin());
            if (it > end) it = end;
            --limit;
            kept = 0;
        }
        mid = next;
    }
    idx.erase(idx.begin() + end, idx.end());
    if (!idx.empty()) idx.push_back(idx.front());
    return true;
}

bool VYR_MakeConvexHull(Polygon& pts, std::vector<Polygon>& pockets) {
    if (pts.size() <= 3) return false;
    const int corners = static_cast<int>(pts.size()) - 1;
    std::vector<int> hull(corners);
    std::iota(hull.begin(), hull.end(), 0);
    if (!VYR_FindConvex(pts, hull)) return false;

    for (size_t j = 0; j + 1 < hull.size(); ++j) {
        if ((hull[j] + 1) % corners == hull[j + 1]) continue;
        // The corners cut off between two neighbours of the hull, walked back the other way.
        std::vector<int> pocket;
        for (int k = hull[j]; k != hull[j + 1]; k = (k + 1) % corners) pocket.push_back(k);
        pocket.push_back(hull[j + 1]);
        std::reverse(pocket.begin(), pocket.end());
        if (VYR_FindConvex(pts, pocket)) pockets.push_back(PointsOf(pts, pocket));
    }
    pts = PointsOf(pts, hull);
    return true;
}

}  // namespace vyr
