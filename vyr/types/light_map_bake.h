#pragma once

// The geometry of baking a flat mesh's light map, apart from GL: the face normal the map is
// baked along, the camera that looks at the mesh along it, the per-vertex light-map coordinates,
// and the bounds on what a scene file may ask for. All positions are in world space.

#include <cstdint>
#include <vector>

#include "vyr/context/geometry_unit.h"
#include "vyr/math/types.h"
#include "vyr/util/bound_box.h"

namespace vyr {

// One light-map texture coordinate of a vertex; the coordinates of a mesh are kept in a GL
// buffer in vertex order and fed to attribute "lmp_coord".
struct LIGHTMAP_COORD {
    float u;
    float v;
};
static_assert(sizeof(LIGHTMAP_COORD) == 8);

// Light maps are baked at this fraction of their brightness; the light-map programs multiply by
// its inverse, so the map keeps headroom above white.
inline constexpr float kLightMapScale = 1.2f;
// A batch of lights is one draw of the auxiliary quad: at most the per-light uniform arrays.
inline constexpr int kLightMapBatchCapacity = 8;
// The longest side a file may ask of a light map, before the device's own limit.
inline constexpr int32_t kMaxLightMapSide = 2048;

// The texels of one side: the stored side brought into 1 to kMaxLightMapSide and the device's
// largest texture side.
int32_t VYR_LightMapSide(int32_t stored, int32_t deviceMax);

// Lights per draw for the context's limit of active lights per mesh: 1 to 8, so that a limit
// below 1 still bakes every light.
int VYR_LightMapBatchSize(int32_t activeLightLimit);

// The unit normal of the mesh's face under world: the first triangle of the unit's shadow data
// whose cross product reaches length 1, else the last one with any length (small meshes).
// Zero when no triangle has an area.
D3DXVECTOR3 VYR_LightMapNormal(const GEOMETRY_UNIT& unit, const D3DXMATRIX& world);

// The camera of one baking. The first view looks at the box's centre from 10 units along the
// normal and measures the box across the view; the baking view looks from distance d, where the
// box's height just fills a 45 degree field of view. Both share their x and y axes. The
// matrices are set by VYR_ComputeLightMapCamera.
struct LIGHT_MAP_CAMERA {
    D3DXVECTOR3 centre{0.0f, 0.0f, 0.0f};  // of the box's extremes
    D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    D3DXMATRIX firstView;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    // Places the auxiliary quad (corners (+-1, +-1, -1)) in the plane through the centre facing
    // the camera, a little larger than the view.
    D3DXMATRIX quad;
    float width = 0.0f;  // of the box across the first view, world units
    float height = 0.0f;
    D3DXVECTOR2 low{0.0f, 0.0f};  // the box's smallest x and y in the first view
};

// The camera for a unit normal and the mesh's box in world space. False, for a mesh that cannot
// carry a light map, when the normal is zero or the box has no width or height across it.
bool VYR_ComputeLightMapCamera(const D3DXVECTOR3& normal, const BOUNDBOX& worldBox,
                               LIGHT_MAP_CAMERA& out);

// One coordinate per vertex of the unit (its first three floats are the position), the vertex
// carried by world and then the first view: (0, 0) at the box's lower left, (1, 1) at its upper
// right, as the baking view sees the mesh.
void VYR_ComputeLightMapCoords(const GEOMETRY_UNIT& unit, const D3DXMATRIX& world,
                               const LIGHT_MAP_CAMERA& camera, std::vector<LIGHTMAP_COORD>& out);

}  // namespace vyr
