#include "vyr/context/mesh_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/shape.h"
#include "vyr/util/scoped_value.h"
#include "vyr/util/transform_array.h"

namespace vyr {

namespace {

// Farther than any surface a virtual shadow may fall on.
constexpr float kNoSurface = 100000.0f;

// Positions as points, normals (where the format has them) as directions, in place.
void TransformVertices(std::vector<uint8_t>& vertices, uint32_t fvf, int stride,
                       const D3DXMATRIX& m) {
    const auto count = static_cast<uint32_t>(vertices.size() / static_cast<size_t>(stride));
    const auto step = static_cast<uint32_t>(stride);
    auto* positions = reinterpret_cast<D3DXVECTOR3*>(vertices.data());
    VYR_TransformCoordArray(positions, step, positions, step, &m, count);
    const int normal = VertexNormalOffset(fvf);
    if (normal >= 0 && normal + static_cast<int>(sizeof(D3DXVECTOR3)) <= stride) {
        auto* normals = reinterpret_cast<D3DXVECTOR3*>(vertices.data() + normal);
        VYR_TransformNormalArray(normals, step, normals, step, &m, count);
    }
}

// The ray's candidate shadow direction for a surface on that side: the caller's direction, given
// for a surface below, turned toward the side.
D3DXVECTOR3 CandidateDirection(int ray, const D3DXVECTOR3& d) {
    switch (ray) {
        case 0: return {-d.z, d.y, d.x};   // +X
        case 1: return {d.z, d.y, d.x};    // -X
        case 2: return {d.x, -d.z, d.y};   // +Y
        case 3: return {d.x, d.z, -d.y};   // -Y
        case 4: return {-d.x, d.y, -d.z};  // +Z
        default: return d;                 // -Z
    }
}

}  // namespace

bool VYR_FindVirtualShadowParam(CVYRNode* node, D3DXPLANE& plane, D3DXVECTOR3& direction) {
    if (node == nullptr || gpVYR == nullptr) {
        return false;
    }
    D3DXMATRIX world;
    node->GetMatrixInWorldSpace(&world, false);
    BOUNDBOX box;
    if (!node->GetBoundBoxInWorldSpace(box)) {
        return false;
    }
    const D3DXVECTOR3* corner = box.m_Corner;
    const auto halfLength = [corner](int to) {
        const D3DXVECTOR3 edge = corner[to] - corner[0];
        return D3DXVec3Length(&edge) / 2.0f;
    };
    // Corner 1 lies along x from corner 0, corner 4 along y, corner 3 along z.
    const float halfExtent[3] = {halfLength(1), halfLength(4), halfLength(3)};
    const D3DXVECTOR3 center = (corner[0] + corner[6]) / 2.0f;
    const std::array<D3DXVECTOR3, 3> unitAxes = {D3DXVECTOR3(1.0f, 0.0f, 0.0f),
                                                 D3DXVECTOR3(0.0f, 1.0f, 0.0f),
                                                 D3DXVECTOR3(0.0f, 0.0f, 1.0f)};

    float best = kNoSurface;
    bool found = false;
    D3DXVECTOR3 chosen = direction;
    {
        // The rays start inside the node: it must not hit itself.
        const ScopedValue unpickable(node->m_bPickable, false);
        for (int ray = 0; ray < 6; ++ray) {
            D3DXVECTOR3 axis;
            D3DXVec3TransformNormal(&axis, &unitAxes[static_cast<size_t>(ray / 2)], &world);
            // Distances come back in units of the ray's length: a scaled node's axes are made
            // unit so that the gaps of the three axes compare.
            if (D3DXVec3Length(&axis) <= 0.0f) {
                continue;
            }
            D3DXVec3Normalize(&axis, &axis);
            if (ray % 2 != 0) {
                axis = -axis;
            }
            float distance = 0.0f;
            std::vector<CVYRNode*> hits;
            D3DXVECTOR3 hitPoint;
            D3DXPLANE hitPlane;
            if (!gpVYR->Pick(center, axis, distance, hits, hitPoint, hitPlane, false, true)) {
                continue;
            }
            const float gap = distance - halfExtent[ray / 2];
            if (gap < best) {
                best = gap;
                plane = hitPlane;
                chosen = CandidateDirection(ray, direction);
                found = true;
            }
        }
    }
    if (!found) {
        return false;
    }
    D3DXMATRIX animated;
    node->GetMatrixInWorldSpace(&animated, true);
    D3DXVec3TransformNormal(&direction, &chosen, &animated);
    return true;
}

CVYRShape* VYR_Merge(const std::vector<CVYRShape*>& shapes, CVYRNode* parent) {
    D3DXMATRIX toParent;
    D3DXMatrixIdentity(&toParent);
    if (parent != nullptr) {
        D3DXMATRIX parentWorld;
        parent->GetMatrixInWorldSpace(&parentWorld, false);
        if (D3DXMatrixInverse(&toParent, nullptr, &parentWorld) == nullptr) {
            return nullptr;  // a flattened parent has no space to express the mesh in
        }
    }

    std::vector<uint8_t> merged;
    std::vector<unsigned> mergedIndices;
    uint32_t mergedFvf = 0;
    int mergedSize = 0;
    for (CVYRShape* shape : shapes) {
        uint32_t fvf = 0;
        std::vector<uint8_t> vertices;
        std::vector<unsigned> indices;
        if (shape == nullptr || !shape->GetGeometry(fvf, vertices, indices) || vertices.empty()) {
            continue;
        }
        const int size = VYR_GetVtxSize(fvf);
        if (size <= 0) {
            continue;
        }
        if (mergedSize == 0) {
            mergedFvf = fvf;
            mergedSize = size;
        }
        D3DXMATRIX m;
        shape->GetOriGeomMatrix(&m);
        D3DXMATRIX world;
        m *= *shape->GetMatrixInWorldSpace(&world, false);
        m *= toParent;
        TransformVertices(vertices, fvf, size, m);
        // A mirroring transform turns the faces inside out unless the winding turns with it.
        if (D3DXMatrixDeterminant(&m) < 0.0f) {
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                std::swap(indices[i], indices[i + 2]);
            }
        }

        const auto base = static_cast<unsigned>(merged.size() / static_cast<size_t>(mergedSize));
        for (const unsigned index : indices) {
            mergedIndices.push_back(index + base);
        }
        const auto count = vertices.size() / static_cast<size_t>(size);
        const auto kept = static_cast<size_t>(std::min(size, mergedSize));
        merged.reserve(merged.size() + count * static_cast<size_t>(mergedSize));
        for (size_t v = 0; v < count; ++v) {
            const uint8_t* vertex = vertices.data() + v * static_cast<size_t>(size);
            merged.insert(merged.end(), vertex, vertex + kept);
            merged.resize(merged.size() + static_cast<size_t>(mergedSize) - kept, 0);
        }
    }
    if (merged.empty() || mergedIndices.size() < 3) {
        return nullptr;
    }
    const auto vertexCount = static_cast<unsigned>(merged.size() / static_cast<size_t>(mergedSize));
    auto result =
        std::make_unique<CVYRShape>(merged.data(), vertexCount, mergedFvf, mergedIndices.data(),
                                    static_cast<unsigned>(mergedIndices.size()));
    if (!result->m_bGeomRegistered) {
        return nullptr;
    }
    if (parent != nullptr && !parent->AddChild(result.get())) {
        return nullptr;
    }
    return result.release();
}

}  // namespace vyr
