// Box mapping: one frame per face of the node's world box, handed down to the meshes, which
// derive their texture coordinates from it.

#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/node/plane_coord.h"
#include "vyr/util/polygon.h"

namespace vyr {

namespace {

// First, second and third corner of each face, in list order: z = z0, y = y0, x = x1, x = x0,
// y = y1, z = z1. The frame's x runs from the first corner towards the second.
constexpr int kMappingFaces[6][3] = {{5, 4, 1}, {1, 0, 2}, {6, 5, 2},
                                     {4, 7, 0}, {4, 5, 7}, {7, 6, 3}};

// World units; a face with a shorter edge has no usable frame.
constexpr float kMinFaceEdge = 0.1f;

}  // namespace

bool CVYRNode::ApplyBoxMapping() {
    BOUNDBOX box;
    if (!GetBoundBoxInWorldSpace(box)) {
        return false;
    }
    std::vector<PLANE_COORD> faces;
    for (const auto& corners : kMappingFaces) {
        const D3DXVECTOR3& c0 = box.m_Corner[corners[0]];
        const D3DXVECTOR3& c1 = box.m_Corner[corners[1]];
        const D3DXVECTOR3& c2 = box.m_Corner[corners[2]];
        const D3DXVECTOR3 edge1 = c1 - c0;
        const D3DXVECTOR3 edge2 = c2 - c0;
        if (D3DXVec3Length(&edge1) <= kMinFaceEdge || D3DXVec3Length(&edge2) <= kMinFaceEdge) {
            continue;
        }
        PLANE_COORD face;
        face.frame = VYR_GetCoordSysFrom3Vertice(c0, c1, c2);
        D3DXVec3TransformCoord(&face.origin, &c0, &face.frame);
        faces.push_back(face);
    }
    ApplyBoxMapping(faces);
    return true;
}

bool CVYRNode::ApplyBoxMapping(std::vector<PLANE_COORD>& faces) {
    for (const auto& child : m_Children) {
        child->ApplyBoxMapping(faces);
    }
    return true;
}

}  // namespace vyr
