#include "vyr/util/polygon_clipper.h"

namespace vyr {

bool VYR_ClipTriExact(const D3DXVECTOR4* triangle, bool acceptPartial) {
    std::vector<D3DXVECTOR4> clipped;
    clipped.reserve(12);  // a triangle cut by six planes keeps at most nine corners
    // Built from the inside out: a vertex meets x >= -w first and z <= w last.
    const auto chain = make_clipper(
        ConstPlane<-1, 0, 0, -1>(),
        make_clipper(ConstPlane<1, 0, 0, -1>(),
                     make_clipper(ConstPlane<0, -1, 0, -1>(),
                                  make_clipper(ConstPlane<0, 1, 0, -1>(),
                                               make_clipper(ConstPlane<0, 0, -1, -1>(),
                                                            make_clipper(ConstPlane<0, 0, 1, -1>(),
                                                                         ClipperSink(clipped)))))));
    const bool cut = clip_polygon(triangle, triangle + 3, chain);
    if (clipped.empty()) return false;
    return acceptPartial || !cut;
}

}  // namespace vyr
