/*
 * Checks that a switch node answers for its bounds, silhouette, picking and dirty marks through
 * the one child its m_FrameIdx names, while a clone still takes all the children. The fixture
 * hangs three squares 10 apart under one switch, so an x coordinate in a result tells which square
 * it came from. The index is a plain field: after writing it, a test calls
 * ReportBoundChangedAndRecalculate on the context before it reads new scene bounds. The last test
 * leaves the scene aside at first and checks stored records by saving, loading and saving again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/vyr/types/entire_data.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"
#include "vyr/types/switch.h"

namespace test {
namespace {

using vyr::BOUNDBOX;
using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::CVYRSwitch;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// A switch 5 above the root holding three unit squares (facing +y) at x = 0, 10 and 20.
class SwitchTest : public MeshTest {
protected:
    SwitchTest() {
        m_Switch = new CVYRSwitch();  // NOLINT: handed to the root
        EXPECT_TRUE(Context().AddChild(m_Switch));
        m_Switch->SetMatrix(Translation(0.0f, 5.0f, 0.0f));
        // Square i covers x from 10i to 10i + 1, so the spans never overlap and a bound or a hit
        // belongs to exactly one square.
        for (int i = 0; i < 3; ++i) {
            CVYRShape* square = NewSquare().release();
            square->SetMatrix(Translation(10.0f * static_cast<float>(i), 0.0f, 0.0f));
            EXPECT_TRUE(m_Switch->AddChild(square));
            m_Squares.push_back(square);
        }
        // The middle square is made active before the recalculation, so the bounds each test
        // starts from are those of x = 10 to 11. Index 0 would not differ from a new switch's
        // default.
        m_Switch->m_FrameIdx = 1;
        Context().ReportBoundChangedAndRecalculate();
    }

    // The first node hit by a ray straight down through (x, 0.5) of the squares' plane.
    CVYRNode* PickDownAt(float x) {
        std::vector<CVYRNode*> hits;
        D3DXVECTOR3 point;
        float distance = 0.0f;
        // The ray starts at y = 20, above the squares' plane at y = 5, and z = 0.5 runs through
        // the middle of their depth. The hit list is read only after Pick succeeds, so front() has
        // an element; a miss comes back as nullptr.
        if (!Context().Pick(D3DXVECTOR3(x, 20.0f, 0.5f), D3DXVECTOR3(0.0f, -1.0f, 0.0f), distance,
                            hits, point, true, false)) {
            return nullptr;
        }
        return hits.front();
    }

    // These are borrowed pointers: the root holds the switch and the switch holds the squares, so
    // they must not be deleted here.
    CVYRSwitch* m_Switch = nullptr;
    std::vector<CVYRShape*> m_Squares;
};

TEST_F(SwitchTest, BoundsAreTheActiveChildsAlone) {
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    // With true the box is in the switch's own space, where the squares lie at y = 0; with false
    // its matrix has lifted them to y = 5.
    ASSERT_TRUE(m_Switch->GetBoundMaxMinVtx(maximum, minimum, true));
    EXPECT_FLOAT_EQ(minimum.x, 10.0f);
    EXPECT_FLOAT_EQ(maximum.x, 11.0f);
    EXPECT_FLOAT_EQ(maximum.y, 0.0f);
    ASSERT_TRUE(m_Switch->GetBoundMaxMinVtx(maximum, minimum, false));
    EXPECT_FLOAT_EQ(minimum.y, 5.0f);  // after the switch's own matrix
    ASSERT_TRUE(m_Switch->GetBoundMaxMinVtxInWorldSpace(maximum, minimum));
    EXPECT_FLOAT_EQ(maximum.x, 11.0f);
    EXPECT_FLOAT_EQ(maximum.y, 5.0f);
    EXPECT_EQ(m_Switch->JudgeBound(), 1);
    // The scene's box is the active child's: the other squares count for nothing.
    ASSERT_TRUE(Context().GetBoundMaxMinVtx(maximum, minimum, true));
    EXPECT_FLOAT_EQ(minimum.x, 10.0f);
    EXPECT_FLOAT_EQ(maximum.x, 11.0f);

    // Another index is seen after the next recalculation.
    m_Switch->m_FrameIdx = 2;
    Context().ReportBoundChangedAndRecalculate();
    ASSERT_TRUE(Context().GetBoundMaxMinVtx(maximum, minimum, true));
    EXPECT_FLOAT_EQ(minimum.x, 20.0f);
}

TEST_F(SwitchTest, AnIndexThatNamesNoChildBoundsAndMarksNothing) {
    BOUNDBOX box;
    ASSERT_TRUE(m_Switch->GetBoundBox(box, true));
    // A copy is kept because box itself is passed again to the failing calls below.
    const BOUNDBOX before = box;
    // The valid indices are 0 to 2, so these are the nearest values outside at either end.
    for (const int32_t index : {-1, 3}) {
        SCOPED_TRACE(index);
        m_Switch->m_FrameIdx = index;
        D3DXVECTOR3 maximum;
        D3DXVECTOR3 minimum;
        EXPECT_FALSE(m_Switch->GetBoundBox(box, true));
        EXPECT_FALSE(m_Switch->GetBoundBoxInWorldSpace(box));
        EXPECT_FALSE(m_Switch->GetBoundMaxMinVtx(maximum, minimum, true));
        EXPECT_FALSE(m_Switch->GetBoundMaxMinVtxInWorldSpace(maximum, minimum));
        std::vector<D3DXVECTOR3> edges;
        EXPECT_FALSE(m_Switch->GetSilhouette(edges, {0, -1, 0, 0}, true, false));
        EXPECT_EQ(m_Switch->JudgeBound(), 0);
        // Recalculating with no active child still reports success and leaves the earlier box in
        // place, unlike the getters, which fail.
        EXPECT_TRUE(m_Switch->CalculateBound(true, false));
        EXPECT_TRUE(SameBytes(m_Switch->m_BoundBox, before));
        // The marks are cleared first, so one found set afterwards could only come from the call
        // being tested.
        for (CVYRShape* square : m_Squares) {
            square->m_bBoundDirty = false;
        }
        EXPECT_TRUE(m_Switch->ReportChildrenBoundChanged());
        for (const CVYRShape* square : m_Squares) {
            EXPECT_FALSE(square->m_bBoundDirty);
        }
    }
    // Only the active child is marked.
    m_Switch->m_FrameIdx = 0;
    // The loop above left every square unmarked, so square 1 staying clear shows that the call
    // passed it by.
    m_Switch->ReportChildrenBoundChanged();
    EXPECT_TRUE(m_Squares[0]->m_bBoundDirty);
    EXPECT_FALSE(m_Squares[1]->m_bBoundDirty);

    // A switch without children is one whose index names none.
    auto* empty = new CVYRSwitch();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(empty));
    EXPECT_EQ(empty->JudgeBound(), 0);
    EXPECT_FALSE(empty->GetBoundBox(box, false));
    EXPECT_EQ(empty->GetActiveChild(), nullptr);
}

// The two getters differ on a hidden switch: GetBoundBox clears the dirty mark as it fails, while
// GetBoundMaxMinVtx fails and leaves it set. The mark is therefore set by hand before each call.
TEST_F(SwitchTest, AHiddenSwitchBoundsNothingAndClearsItsMark) {
    m_Switch->ShowNode(false, false);
    m_Switch->m_bBoundDirty = true;
    BOUNDBOX box;
    EXPECT_FALSE(m_Switch->GetBoundBox(box, true));
    EXPECT_FALSE(m_Switch->m_bBoundDirty);
    m_Switch->m_bBoundDirty = true;
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    EXPECT_FALSE(m_Switch->GetBoundMaxMinVtx(maximum, minimum, true));
    EXPECT_TRUE(m_Switch->m_bBoundDirty);
    EXPECT_FALSE(m_Switch->CalculateBound(true, false));
}

TEST_F(SwitchTest, SilhouetteAndPickingGoThroughTheActiveChildOnly) {
    for (CVYRShape* square : m_Squares) {
        square->m_bBillboard = true;  // a flat billboard's outline is its box's edges
    }
    Context().ReportBoundChangedAndRecalculate();
    std::vector<D3DXVECTOR3> edges;
    ASSERT_TRUE(m_Switch->GetSilhouette(edges, {0, -1, 0, 0}, true, false));
    // A box has 12 edges of two end points each, which gives 24 points even when it is flat.
    // Outlines of all three squares would give 72.
    ASSERT_EQ(edges.size(), 24U);
    for (const D3DXVECTOR3& point : edges) {
        EXPECT_GE(point.x, 10.0f);
        EXPECT_LE(point.x, 11.0f);
        EXPECT_FLOAT_EQ(point.y, 5.0f);
    }
    // The root's walk reaches the switch's override.
    std::vector<D3DXVECTOR3> all;
    ASSERT_TRUE(Context().GetSilhouette(all, {0, -1, 0, 0}, true, false));
    EXPECT_EQ(all.size(), 24U);
    for (CVYRShape* square : m_Squares) {
        square->m_bBillboard = false;
    }
    Context().ReportBoundChangedAndRecalculate();

    EXPECT_EQ(PickDownAt(10.5f), m_Squares[1]);
    EXPECT_EQ(PickDownAt(0.5f), nullptr);
    // An inactive child above the active one is passed over, though the ray meets it first.
    m_Squares[0]->SetMatrix(Translation(10.0f, 1.0f, 0.0f));
    Context().ReportBoundChangedAndRecalculate();
    EXPECT_EQ(PickDownAt(10.5f), m_Squares[1]);
    m_Switch->m_FrameIdx = 0;
    Context().ReportBoundChangedAndRecalculate();
    EXPECT_EQ(PickDownAt(10.5f), m_Squares[0]);
    // No active child: the box kept from before lets the ray in, and nothing is found.
    m_Switch->m_FrameIdx = 7;
    EXPECT_EQ(PickDownAt(10.5f), nullptr);
}

TEST_F(SwitchTest, RecordListAsStoredAndACopyTakesEveryChild) {
    CVYRSwitch plain;
    EXPECT_EQ(SaveOwnList(plain), ListBytes().Record(1, int32_t{0}).Record(2, 0.03f).End().Bytes());
    // Both values differ from the defaults 0 and 0.03, so finding them after the load proves that
    // they were read.
    const auto stored = ListBytes().Record(1, int32_t{2}).Record(2, 0.5f).End();
    CVYRSwitch loaded;
    ASSERT_TRUE(LoadOwnList(loaded, stored.Bytes()));
    EXPECT_EQ(loaded.GetFrameIdx(), 2);
    EXPECT_FLOAT_EQ(loaded.m_fSwitchParam, 0.5f);
    EXPECT_EQ(SaveOwnList(loaded), stored.Bytes());
    CVYRSwitch defaults;
    // A list with no records is accepted and leaves the values of a new switch.
    ASSERT_TRUE(LoadOwnList(defaults, ListBytes().End().Bytes()));
    EXPECT_EQ(defaults.GetFrameIdx(), 0);
    EXPECT_FLOAT_EQ(defaults.m_fSwitchParam, 0.03f);
    // Record 1 is stored as four bytes; a list that breaks off after a two-byte one is refused.
    EXPECT_FALSE(LoadOwnList(defaults, ListBytes().Record(1, int16_t{2}).Bytes()));

    // The entire data of a switch read alone (its children are separate nodes of a file).
    CVYRSwitch alone;
    alone.m_FrameIdx = 1;
    alone.m_fSwitchParam = 0.5f;
    MarkAsLoaded(alone);
    const std::vector<uint8_t> first = SaveEntire(alone);
    CVYRSwitch again;
    ASSERT_TRUE(LoadEntire(again, first));
    EXPECT_EQ(again.GetFrameIdx(), 1);
    const std::vector<uint8_t> second = SaveEntire(again);
    EXPECT_EQ(second, first) << FirstDifference(second, first);

    m_Switch->m_fSwitchParam = 0.25f;
    // The clone is not added to any parent, so the test owns it and must free it.
    const std::unique_ptr<CVYRNode> node(m_Switch->Clone(true));
    auto* copy = dynamic_cast<CVYRSwitch*>(node.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFrameIdx(), 1);
    EXPECT_FLOAT_EQ(copy->m_fSwitchParam, 0.25f);
    ASSERT_EQ(copy->GetChildListSize(), 3U);
    for (size_t i = 0; i < 3; ++i) {
        const auto* square = dynamic_cast<const CVYRShape*>(copy->GetChild(i));
        ASSERT_NE(square, nullptr);
        // Each copied square keeps its place in the child list and has the same geometry ID as its
        // source.
        EXPECT_EQ(square->m_GeomID, m_Squares[i]->m_GeomID);
    }
}

}  // namespace
}  // namespace test
