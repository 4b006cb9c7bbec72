// Height maps made from their members: vertical rays cast down onto the ground nodes, then the
// cells no ray hit filled from the nearest hit cell.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/util/bound_box.h"

namespace vyr {

namespace {

// Rays start this far above the members' box; a cell that nothing fills lies as far below it.
constexpr float kRayStartAbove = 100.0f;
constexpr float kMissBelow = 100.0f;
// Hole filling looks this many cells away at most.
constexpr int32_t kFillReach = 999;
// A grid reaches one spacing beyond the box on each side: the box spans count - 3 spacings.
constexpr int32_t kBorderPoints = 3;

// A member with the frame its parent puts it in: the local matrices of its ancestors, parent
// first, without animation, under the stack top.
struct Member {
    CVYRNode* node;
    D3DXMATRIX parentFrame;
};

std::vector<Member> ResolveMembers(CVYR& context, const HMAP_UNIT& unit) {
    std::vector<Member> members;
    for (const NODE_INFO& entry : unit.NodeList) {
        CVYRNode* node = context.GetNodePtrByID(entry.ID);
        if (node == nullptr) {
            continue;
        }
        D3DXMATRIX frame;
        D3DXMatrixIdentity(&frame);
        for (CVYRNode* up = node->GetParent(); up != nullptr; up = up->GetParent()) {
            D3DXMATRIX local;
            up->GetMatrix(&local, false);
            D3DXMatrixMultiply(&frame, &frame, &local);
        }
        const D3DXMATRIX top = context.m_MatrixStack.GetTop();
        D3DXMatrixMultiply(&frame, &frame, &top);
        members.push_back({node, frame});
    }
    return members;
}

// The members' extremes in the stack top's frame; false when no member has a box.
bool MembersExtent(std::vector<Member>& members, D3DXVECTOR3& maximum, D3DXVECTOR3& minimum) {
    bool found = false;
    for (Member& member : members) {
        member.node->RecalculateBound();
        BOUNDBOX box;
        if (!member.node->GetBoundBox(box, false)) {
            continue;
        }
        VYR_BoundTransform(box, box, member.parentFrame);
        D3DXVECTOR3 high;
        D3DXVECTOR3 low;
        VYR_GetMaxMinVtx(box.m_Corner, BOUNDBOX::kCornerCount, high, low);
        if (!found) {
            maximum = high;
            minimum = low;
            found = true;
            continue;
        }
        maximum = D3DXVECTOR3(std::fmax(maximum.x, high.x), std::fmax(maximum.y, high.y),
                              std::fmax(maximum.z, high.z));
        minimum = D3DXVECTOR3(std::fmin(minimum.x, low.x), std::fmin(minimum.y, low.y),
                              std::fmin(minimum.z, low.z));
    }
    return found;
}

// The nearest hit of a downward ray on any member, as the distance along it.
bool CastDown(CVYR& context, std::vector<Member>& members, const D3DXVECTOR3& origin,
              float& distance) {
    constexpr double kNoHit = 1.7e308;
    context.m_PickNearestDist = kNoHit;
    context.m_bPickViewTest = false;
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    bool hit = false;
    CVYRMatrixStack& stack = context.m_MatrixStack;
    for (const Member& member : members) {
        const ScopedStackLevel level(stack);
        stack.LoadMatrix(member.parentFrame);
        // Each member's pick only accepts hits nearer than the nearest so far.
        hit = member.node->Pick_VYR(origin, down, false) != nullptr || hit;
    }
    distance = static_cast<float>(context.m_PickNearestDist);
    return hit;
}

// Cells that no ray hit take the height of the first hit cell found at the smallest distance k,
// along the axes and then the diagonals; filled cells feed no others.
void FillHoles(HMAP_UNIT& unit, const std::vector<uint8_t>& hit,
               const std::vector<int32_t>& missed) {
    const int32_t columns = unit.HVtxCount;
    const int32_t rows = unit.VVtxCount;
    for (const int32_t cell : missed) {
        const int32_t col = cell % columns;
        const int32_t row = cell / columns;
        bool filled = false;
        for (int32_t k = 1; k <= kFillReach && !filled; ++k) {
            const int32_t tries[8][2] = {{col + k, row},     {col, row + k},     {col - k, row},
                                         {col, row - k},     {col + k, row + k}, {col - k, row + k},
                                         {col - k, row - k}, {col + k, row - k}};
            for (const auto& at : tries) {
                if (at[0] < 0 || at[0] >= columns || at[1] < 0 || at[1] >= rows) {
                    continue;
                }
                const auto source = static_cast<size_t>(at[1]) * static_cast<size_t>(columns) +
                                    static_cast<size_t>(at[0]);
                if (hit[source] != 0) {
                    unit.Heights[static_cast<size_t>(cell)] = unit.Heights[source];
                    filled = true;
                    break;
                }
            }
        }
    }
}

// The grid, once its counts and spacings are known: heights by rays, then hole filling.
bool CastGrid(CVYR& context, HMAP_UNIT& unit, std::vector<Member>& members,
              const D3DXVECTOR3& maximum, const D3DXVECTOR3& minimum) {
    const auto cells = static_cast<size_t>(unit.HVtxCount) * static_cast<size_t>(unit.VVtxCount);
    unit.Heights = SharedArray<float>::AllocateForOverwrite(cells);
    if (unit.Heights.size() != cells) {
        std::puts("VYR ErrMsg: CVYR->HMap_CreateData() => Out of memory for the height map.");
        return false;
    }
    unit.StartPoint = D3DXVECTOR3(minimum.x - unit.HUnitLength, maximum.y + kRayStartAbove,
                                  minimum.z - unit.VUnitLength);
    std::vector<uint8_t> hit(cells, 0);
    std::vector<int32_t> missed;
    for (int32_t r = 0; r < unit.VVtxCount; ++r) {
        for (int32_t c = 0; c < unit.HVtxCount; ++c) {
            const auto cell = static_cast<size_t>(r) * static_cast<size_t>(unit.HVtxCount) +
                              static_cast<size_t>(c);
            const D3DXVECTOR3 origin(unit.StartPoint.x + static_cast<float>(c) * unit.HUnitLength,
                                     unit.StartPoint.y,
                                     unit.StartPoint.z + static_cast<float>(r) * unit.VUnitLength);
            float distance = 0.0f;
            if (CastDown(context, members, origin, distance)) {
                unit.Heights[cell] = unit.StartPoint.y - distance;
                hit[cell] = 1;
            } else {
                unit.Heights[cell] = minimum.y - kMissBelow;
                missed.push_back(static_cast<int32_t>(cell));
            }
        }
    }
    FillHoles(unit, hit, missed);
    unit.bGenerated = 1;
    return true;
}

// A count from a length and a spacing, (int)(length / spacing + 0.5) + 3, or -1 beyond the grid
// limit.
int64_t CountFor(float length, float spacing) {
    const double points =
        std::floor(static_cast<double>(length) / static_cast<double>(spacing) + 0.5) +
        kBorderPoints;
    if (!(points <= static_cast<double>(CVYR::kMaxHMapSamples))) {
        return -1;
    }
    return static_cast<int64_t>(points);
}

bool FitsLimit(int64_t columns, int64_t rows) {
    if (columns < 1 || rows < 1 || columns * rows > CVYR::kMaxHMapSamples) {
        std::printf("VYR ErrMsg: CVYR->HMap_CreateData() => A grid of %lld x %lld is too large.\n",
                    static_cast<long long>(columns), static_cast<long long>(rows));
        return false;
    }
    return true;
}

// Both forms: the members and their box first, then the grid's counts and spacings, then the rays.
// `size` sets the counts and spacings of the unit from the box's width and depth, or refuses.
template <class SizeGrid>
bool CreateHeights(CVYR& context, int32_t id, const SizeGrid& size) {
    HMAP_UNIT* unit = context.m_HMapPool.FindForEdit(id);
    if (unit == nullptr || unit->NodeList.empty()) {
        return false;
    }
    unit->DiscardHeights();
    std::vector<Member> members = ResolveMembers(context, *unit);
    D3DXVECTOR3 maximum(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 minimum(0.0f, 0.0f, 0.0f);
    if (members.empty() || !MembersExtent(members, maximum, minimum)) {
        return false;
    }
    if (!size(*unit, maximum.x - minimum.x, maximum.z - minimum.z)) {
        return false;
    }
    if (!CastGrid(context, *unit, members, maximum, minimum)) {
        unit->DiscardHeights();
        return false;
    }
    context.ReportShadowChanged(2);
    return true;
}

}  // namespace

bool CVYR::HMap_CreateDataByLength(int32_t id, float hUnit, float vUnit) {
    if (RefusedWhileLoading("HMap_CreateDataByLength")) return false;
    // Written so that NaN is refused too.
    if (!(hUnit > 0.0f) || !(vUnit > 0.0f)) {
        std::puts(
            "VYR ErrMsg: CVYR->HMap_CreateDataByLength() => Unit length can't be zero or less "
            "than zero.");
        return false;
    }
    return CreateHeights(*this, id, [hUnit, vUnit](HMAP_UNIT& unit, float width, float depth) {
        const int64_t columns = CountFor(width, hUnit);
        const int64_t rows = CountFor(depth, vUnit);
        if (!FitsLimit(columns, rows)) return false;
        unit.HUnitLength = hUnit;
        unit.VUnitLength = vUnit;
        unit.HVtxCount = static_cast<int32_t>(columns);
        unit.VVtxCount = static_cast<int32_t>(rows);
        return true;
    });
}

bool CVYR::HMap_CreateDataByVertice(int32_t id, int32_t hCount, int32_t vCount) {
    if (RefusedWhileLoading("HMap_CreateDataByVertice")) return false;
    if (hCount < 1 || vCount < 1) {
        std::puts(
            "VYR ErrMsg: CVYR->HMap_CreateDataByVertice() => The number of vertice must large than "
            "zero.");
        return false;
    }
    // The box spans count - 3 spacings: fewer than 4 points leave no spacing.
    if (hCount <= kBorderPoints || vCount <= kBorderPoints) {
        std::puts(
            "VYR ErrMsg: CVYR->HMap_CreateDataByVertice() => The number of vertice must be at "
            "least 4.");
        return false;
    }
    if (!FitsLimit(hCount, vCount)) return false;
    return CreateHeights(*this, id, [hCount, vCount](HMAP_UNIT& unit, float width, float depth) {
        const float hUnit = width / static_cast<float>(hCount - kBorderPoints);
        const float vUnit = depth / static_cast<float>(vCount - kBorderPoints);
        // A box without width or depth gives no spacing to sample with.
        if (!(hUnit > 0.0f) || !(vUnit > 0.0f) || !std::isfinite(hUnit * vUnit)) {
            std::puts(
                "VYR ErrMsg: CVYR->HMap_CreateDataByVertice() => The nodes have no extent to "
                "sample.");
            return false;
        }
        unit.HUnitLength = hUnit;
        unit.VUnitLength = vUnit;
        unit.HVtxCount = hCount;
        unit.VVtxCount = vCount;
        return true;
    });
}

}  // namespace vyr
