#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vyr/math/types.h"

namespace vyr {

class CVYRLight;
class CVYRShape;

// One transparent mesh queued in the main pass for the deferred transparent pass, with the state
// it is to be drawn with.
struct TRANS_SHAPE_INFO {
    CVYRShape* pShape = nullptr;
    std::vector<CVYRLight*> ActiveLights;  // the current-light list when queued
    D3DXMATRIX WorldMat;                   // the matrix-stack top when queued
    uint8_t bWaterShade = 0;
    float WaterShadeScale = 0.002f;
};

// Depth of an entry for the transparent pass: the z of its mesh's box centre in the camera's own
// frame (times the mirror matrix while mirroring).
float VYR_TransShapeDepth(const TRANS_SHAPE_INFO& entry);

// The comparison of the old qsort callers: 1 when the first entry lies deeper than the second,
// else -1, equal depths included. Never 0, so no sort may rely on it for equal entries.
int VYR_CallBackSortTransShape(const void* first, const void* second);

// The frame's transparent meshes in drawing order: water surfaces first (the one queued last
// first), then the others as queued until SortByDepth. Entries and their light lists keep their
// storage from frame to frame, so a steady frame queues without allocating.
class TransShapeQueue {
public:
    void Clear();
    // Water surfaces go to the front.
    void Push(CVYRShape* shape, const std::vector<CVYRLight*>& lights, const D3DXMATRIX& world,
              uint8_t waterShade, float waterShadeScale, bool water);

    size_t Size() const { return m_Order.size(); }
    bool Empty() const { return m_Order.empty(); }
    // The leading water entries.
    size_t WaterCount() const { return m_WaterCount; }
    const TRANS_SHAPE_INFO& operator[](size_t position) const {
        return m_Entries[m_Order[position]];
    }

    // Orders the entries from `first` on by ascending depth; equal depths keep their queue order
    // and NaN depths go last, in queue order.
    void SortByDepth(size_t first);

private:
    std::vector<TRANS_SHAPE_INFO> m_Entries;  // storage; the first m_Used are this frame's
    size_t m_Used = 0;
    std::vector<uint32_t> m_Order;  // drawing order, indices into m_Entries
    size_t m_WaterCount = 0;
    std::vector<float> m_Depth;    // by storage index, filled by SortByDepth
    std::vector<uint32_t> m_Rank;  // by storage index: the queue position before the sort
};

}  // namespace vyr
