#include "vyr/util/outcode.h"

namespace vyr {
namespace {

// One bit for each plane of the view volume.
enum OutcodeBit : uint8_t {
    kBeyondRight = 1,
    kBeyondLeft = 2,
    kBeyondTop = 4,
    kBeyondBottom = 8,
    kBeyondFar = 16,
    kBeyondNear = 32,
    kAllPlanes = 63,
};

// The bits of the planes that the point lies strictly beyond: a point on a plane is inside.
uint8_t Outcode(const D3DXVECTOR4& p) {
    uint8_t code = 0;
    if (p.x - p.w > 0) code |= kBeyondRight;
    if (-p.x - p.w > 0) code |= kBeyondLeft;
    if (p.y - p.w > 0) code |= kBeyondTop;
    if (-p.y - p.w > 0) code |= kBeyondBottom;
    if (p.z - p.w > 0) code |= kBeyondFar;
    if (-p.z - p.w > 0) code |= kBeyondNear;
    return code;
}

ClipResult Classify(const D3DXVECTOR4* points, int count) {
    uint8_t all = kAllPlanes;
    uint8_t any = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t code = Outcode(points[i]);
        all &= code;
        any |= code;
    }
    if (all != 0) return ClipResult::Outside;
    return any == 0 ? ClipResult::Inside : ClipResult::Crossing;
}

}  // namespace

ClipResult VYR_ClipMesh(const D3DXVECTOR4* points) {
    return Classify(points, 8);
}

ClipResult VYR_ClipTri(const D3DXVECTOR4* points) {
    return Classify(points, 3);
}

int32_t VYR_OccluderClip(const BOUNDBOX& /*box*/, int32_t n) {
    return n;
}

}  // namespace vyr
