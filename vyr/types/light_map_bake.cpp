/*
 * Works out the geometry of a light map without touching GL: its side lengths and batch size, the
 * mesh's facing, the camera that looks straight at it, and one map coordinate per vertex. The
 * normal comes first and feeds the camera, whose first view and extents then turn vertices into
 * coordinates. A zero normal stands for a mesh without a usable face, and the camera step answers
 * it with false.
 */
#include "vyr/types/light_map_bake.h"
#include "vyr/math/value_forms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vyr/context/geometry_shadow.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/polygon.h"

namespace vyr {

namespace {

constexpr float kFieldOfView = 0.7853982f;  // pi / 4, vertical
// Any positive distance serves: the first view is used for its x and y extents without
// perspective, and these do not depend on it.
constexpr float kFirstViewDistance = 10.0f;
// The quad is this much larger than the view, so that its border never shows in the map.
constexpr double kQuadMargin = 1.2;
constexpr double kNearFraction = 0.85;  // of the distance to the mesh's plane
constexpr float kFarFraction = 2.0f;

}  // namespace

int32_t VYR_LightMapSide(int32_t stored, int32_t deviceMax) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in
    // order. A stored side of 0 gives 1.
    return std::clamp(stored, 1, std::max(std::min(kMaxLightMapSide, deviceMax), 1));
}

int VYR_LightMapBatchSize(int32_t activeLightLimit) {
    // At least 1, because the baking loop advances by this number and would never end with 0.
    return std::clamp(activeLightLimit, 1, kLightMapBatchCapacity);
}

D3DXVECTOR3 VYR_LightMapNormal(const GEOMETRY_UNIT& unit, const D3DXMATRIX& world) {
    D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
    // The arrays may be shorter than the counts claim: such a unit has no normal.
    const ShadowData shadow(unit);
    if (shadow.PositionCount() < static_cast<size_t>(std::max(unit.ShadowVtxCount, 0))) {
        return normal;
    }
    const auto position = [&](int32_t index) { return Transformed(shadow.Position(index), world); };
    // Stops at the first normal of length 1 or more. If the lengths are 0.2, 0 and 0.5 and the
    // triangles then run out, the third is taken and normalised below.
    for (size_t i = 0; i < shadow.TriangleCount() && D3DXVec3Length(&normal) < 1.0f; ++i) {
        int32_t corners[3];
        if (!shadow.Corners(i, corners)) {
            continue;
        }
        const D3DXVECTOR3 n =
            VYR_CaculateNormal(position(corners[0]), position(corners[1]), position(corners[2]));
        // A sliver without area says nothing of the face: keep the last one that did.
        if (D3DXVec3LengthSq(&n) > 0.0f) {
            normal = n;
        }
    }
    if (D3DXVec3LengthSq(&normal) > 0.0f) {
        D3DXVec3Normalize(&normal, &normal);
    }
    return normal;
}

bool VYR_ComputeLightMapCamera(const D3DXVECTOR3& normal, const BOUNDBOX& worldBox,
                               LIGHT_MAP_CAMERA& out) {
    if (D3DXVec3LengthSq(&normal) == 0.0f) {
        return false;
    }
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    VYR_GetMaxMinVtx(worldBox.m_Corner, BOUNDBOX::kCornerCount, maximum, minimum);
    out.centre = (maximum + minimum) * 0.5f;

    const D3DXVECTOR3 yAxis(0.0f, 1.0f, 0.0f);
    // Needs a unit normal. For a face looking straight up or down, y is parallel to the view
    // direction and cannot serve as up, so x replaces it.
    const bool horizontal = std::fabs(std::fabs(D3DXVec3Dot(&normal, &yAxis)) - 1.0f) < 1e-6f;
    out.up = horizontal ? D3DXVECTOR3(1.0f, 0.0f, 0.0f) : yAxis;

    const D3DXVECTOR3 firstEye = out.centre + normal * kFirstViewDistance;
    D3DXMatrixLookAtRH(&out.firstView, &firstEye, &out.centre, &out.up);
    BOUNDBOX seen;
    VYR_BoundTransform(seen, worldBox, out.firstView);
    D3DXVECTOR3 high;
    D3DXVECTOR3 low;
    VYR_GetMaxMinVtx(seen.m_Corner, BOUNDBOX::kCornerCount, high, low);
    out.width = high.x - low.x;
    out.height = high.y - low.y;
    out.low = D3DXVECTOR2(low.x, low.y);
    // A mesh seen edge-on, or a point, covers no texel.
    if (!(out.width > 0.0f) || !(out.height > 0.0f) || !std::isfinite(out.width) ||
        !std::isfinite(out.height)) {
        return false;
    }

    // At this distance the box height just fills the vertical view at the centre's plane. A box
    // seen as 4 by 2 gives 1 / tan(pi/8), about 2.41, with aspect 2, near plane 2.05 and far plane
    // 4.83.
    const float distance = out.height / 2.0f / std::tan(kFieldOfView / 2.0f);
    D3DXMatrixPerspectiveFovRH(&out.projection, kFieldOfView, out.width / out.height,
                               static_cast<float>(kNearFraction * distance),
                               kFarFraction * distance);
    out.eye = out.centre + normal * distance;
    // Same centre, direction and up vector as the first view, so x and y agree in both;
    // coordinates measured in one fit a map drawn with the other.
    D3DXMatrixLookAtRH(&out.view, &out.eye, &out.centre, &out.up);

    const auto halfHeight =
        static_cast<float>(kQuadMargin * distance * std::atan(kFieldOfView / 2.0f));
    const float halfWidth = halfHeight * out.width / out.height;
    D3DXMATRIX scaling;
    // The quad's corners lie at z = -1, so scaling z by the distance puts them on the plane
    // through the centre, in view space. The inverse view then carries them into the world.
    D3DXMatrixScaling(&scaling, halfWidth, halfHeight, distance);
    D3DXMATRIX fromView;
    if (D3DXMatrixInverse(&fromView, nullptr, &out.view) == nullptr) {
        return false;
    }
    out.quad = Product(scaling, fromView);
    return true;
}

void VYR_ComputeLightMapCoords(const GEOMETRY_UNIT& unit, const D3DXMATRIX& world,
                               const LIGHT_MAP_CAMERA& camera, std::vector<LIGHTMAP_COORD>& out) {
    const auto count = static_cast<size_t>(std::max(unit.VtxCount, 0));
    const auto stride = static_cast<size_t>(std::max(unit.Stride, 0));
    out.clear();
    // Each vertex must hold at least a position, and the bytes must cover the full count;
    // otherwise the output stays empty.
    if (stride < 3 * sizeof(float) || unit.Vertices.size() < count * stride) {
        return;
    }
    out.reserve(count);
    const D3DXMATRIX toView = Product(world, camera.firstView);
    const uint8_t* bytes = unit.Vertices.data();
    for (size_t i = 0; i < count; ++i) {
        D3DXVECTOR3 position;
        // Copied bytewise, as the stride does not guarantee float alignment.
        std::memcpy(&position, bytes + i * stride, sizeof position);
        const D3DXVECTOR3 p = Transformed(position, toView);
        // Division relies on the positive extents that a successful camera step ensures. With
        // low.x = -2 and width 4, a vertex at x = 1 gets 0.75.
        out.push_back({(p.x - camera.low.x) / camera.width, (p.y - camera.low.y) / camera.height});
    }
}

}  // namespace vyr
