/*
 * Collects a frame's transparent meshes and gives them a drawing order. Push fills a storage slot
 * and puts its index into the order list, so sorting moves small indices and not whole entries. A
 * frame starts with Clear, then come the pushes, then SortByDepth if wanted, and then access by
 * position. Depths are computed during the sort from the global context, so its camera and mirror
 * state at that moment counts, not that at Push.
 */
#include "vyr/context/trans_shapes.h"

#include <algorithm>
#include <cmath>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/shape.h"

namespace vyr {

float VYR_TransShapeDepth(const TRANS_SHAPE_INFO& entry) {
    const BOUNDBOX& box = entry.pShape->m_BoundBox;
    const D3DXVECTOR3 centre = (box.m_Corner[0] + box.m_Corner[6]) / 2.0f;
    // Row-vector convention: the world matrix applies first, then the mirror, then the camera.
    // Swapping the factors would mirror in the wrong space.
    D3DXMATRIX toCamera = entry.WorldMat;
    if (gpVYR->m_bMirroring) {
        D3DXMatrixMultiply(&toCamera, &toCamera, &gpVYR->m_MirrorMat);
    }
    D3DXMatrixMultiply(&toCamera, &toCamera, &gpVYR->m_InvCameraMat);
    D3DXVECTOR3 inCamera;
    D3DXVec3TransformCoord(&inCamera, &centre, &toCamera);
    return inCamera.z;
}

int VYR_CallBackSortTransShape(const void* first, const void* second) {
    const float a = VYR_TransShapeDepth(*static_cast<const TRANS_SHAPE_INFO*>(first));
    const float b = VYR_TransShapeDepth(*static_cast<const TRANS_SHAPE_INFO*>(second));
    return a > b ? 1 : -1;
}

void TransShapeQueue::Clear() {
    // The entries stay, with their light lists' storage, for the next frame.
    m_Used = 0;
    m_Order.clear();
    m_WaterCount = 0;
}

void TransShapeQueue::Push(CVYRShape* shape, const std::vector<CVYRLight*>& lights,
                           const D3DXMATRIX& world, uint8_t waterShade, float waterShadeScale,
                           bool water) {
    // Storage grows only when this frame needs more slots than were ever used. A reused slot still
    // holds an earlier frame's values, so every field has to be assigned below.
    if (m_Used == m_Entries.size()) {
        m_Entries.emplace_back();
    }
    TRANS_SHAPE_INFO& entry = m_Entries[m_Used];
    entry.pShape = shape;
    entry.ActiveLights.assign(lights.begin(), lights.end());
    entry.WorldMat = world;
    entry.bWaterShade = waterShade;
    entry.WaterShadeScale = waterShadeScale;
    const auto index = static_cast<uint32_t>(m_Used++);
    if (water) {
        // Pushing mesh A, water W1, mesh B and water W2 gives the order W2, W1, A, B, stored as
        // the indices 3, 1, 0, 2.
        m_Order.insert(m_Order.begin(), index);
        ++m_WaterCount;
    } else {
        m_Order.push_back(index);
    }
}

void TransShapeQueue::SortByDepth(size_t first) {
    // Fewer than two entries from `first` on need no sorting. Passing WaterCount() as `first`
    // keeps the water surfaces in front.
    if (first + 2 > m_Order.size()) {
        return;
    }
    // Each depth once, not once per comparison, and the queue position as the tie-break: a
    // total order that std::sort can use without the temporary buffer of a stable sort.
    m_Depth.resize(m_Used);
    // Both arrays are indexed by storage slot, not by position, so they need m_Used elements even
    // when `first` skips some.
    m_Rank.resize(m_Used);
    for (size_t position = first; position < m_Order.size(); ++position) {
        const uint32_t index = m_Order[position];
        m_Depth[index] = VYR_TransShapeDepth(m_Entries[index]);
        m_Rank[index] = static_cast<uint32_t>(position);
    }
    // NaN after every number, and equal to another NaN.
    const auto less = [this](uint32_t a, uint32_t b) {
        const float da = m_Depth[a];
        const float db = m_Depth[b];
        const bool nanA = std::isnan(da);
        const bool nanB = std::isnan(db);
        // A plain < on NaN would break the strict ordering that std::sort requires. Depths 5, NaN,
        // 2, 5 at positions 0 to 3 come out as positions 2, 0, 3, 1.
        if (nanA != nanB) {
            return nanB;
        }
        if (!nanA && da != db) {
            return da < db;
        }
        return m_Rank[a] < m_Rank[b];
    };
    std::sort(m_Order.begin() + static_cast<std::ptrdiff_t>(first), m_Order.end(), less);
}

}  // namespace vyr
