// Parses the input as a PCD point cloud and checks the cloud it gives.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/check.h"
#include "vyr/context/pcd_reader.h"
#include "vyr/gl/vertex_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vyr::PCD_READ_RESULT pcd = vyr::VYR_ParsePCD(text);
    const vyr::PCD_CLOUD& cloud = pcd.Cloud;
    if (!pcd.Ok()) {
        FUZZ_CHECK(cloud.VtxCount == 0 && cloud.Vertices.empty());
        return 0;
    }
    // A node needs a point, and gets no more than POINTS announced.
    FUZZ_CHECK(cloud.VtxCount > 0);
    FUZZ_CHECK(pcd.Header.PointCount.has_value() && cloud.VtxCount <= *pcd.Header.PointCount);
    const bool colored = (pcd.Header.bColor || pcd.Header.bIntensity) && !pcd.Header.bNormal;
    FUZZ_CHECK(cloud.Fvf ==
               (colored ? vyr::VertexFormat::PositionColor : vyr::VertexFormat::Position));
    const size_t stride =
        static_cast<size_t>(vyr::VYR_GetVtxSize(static_cast<uint32_t>(cloud.Fvf)));
    FUZZ_CHECK(cloud.Vertices.size() == size_t{cloud.VtxCount} * stride);
    // Unreadable or infinite positions are dropped, so none reaches the bounds.
    for (size_t at = 0; at < cloud.Vertices.size(); at += stride) {
        float position[3];
        std::memcpy(position, cloud.Vertices.data() + at, sizeof position);
        for (const float value : position) FUZZ_CHECK(std::isfinite(value));
    }
    return 0;
}
