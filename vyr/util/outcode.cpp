#include "vyr/util/outcode.h"

namespace vyr {
namespace {

// One bit for each plane that the point lies strictly beyond.
uint8_t Outcode(const D3DXVECTOR4& p) {
    uint8_t code = 0;
    if (p.x - p.w > 0) code |= 1;
    if (-p.x - p.w > 0) code |= 2;
    if (p.y - p.w > 0) code |= 4;
    if (-p.y - p.w > 0) code |= 8;
    if (p.z - p.w > 0) code |= 16;
    if (-p.z - p.w > 0) code |= 32;
    return code;
}

ClipResult Classify(const D3DXVECTOR4* points, int count) {
    uint8_t all = 0x3F;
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
