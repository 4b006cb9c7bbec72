/*
 * Exercises height maps at two levels: through the context's HMap calls on a small scene tree, and
 * through a bare HeightMapPool fed with hand-built bytes. Scene tests take nodes from Child() and
 * plant ready-made heights with Generated(), so no geometry is needed to test membership, sampling
 * or saving. Section tests assemble units with PutUnit() and read them into a pool that has no
 * scene behind it. The last tests join both levels: the context writes its section or root record,
 * and a fresh or reset pool reads it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/hmap_occluder_sections.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using vyr::CVYR;
using vyr::CVYRNode;
using vyr::HeightMapPool;
using vyr::HMAP_UNIT;
using Bytes = std::vector<uint8_t>;

// What an operation printed on standard output.
template <class F>
std::string Printed(F&& f) {
    ::testing::internal::CaptureStdout();
    // GoogleTest allows one stdout capture at a time, so f must not call Printed() itself.
    // Expectations inside f still count towards the running test.
    f();
    return ::testing::internal::GetCapturedStdout();
}

class HeightMapTest : public SceneTest {
protected:
    HeightMapTest() {
        Context().SetSceneSections(std::make_unique<vyr::HMapOccluderSections>(Context()));
    }
    // Returns a raw pointer that stays usable after AddChild(), since the tests go on to list,
    // detach and compare these nodes.
    CVYRNode* Child(CVYRNode& parent) {
        CVYRNode* node = NewNode();
        EXPECT_TRUE(parent.AddChild(node));
        return node;
    }
    // A 2 x 2 grid at spacing 20 from (0, 5, 0) with the heights 0, 10, 20 and 30.
    HMAP_UNIT& Generated(int32_t id) {
        // Writes the unit's fields directly, bypassing the setters and ray casting. The spacing of
        // 20 is the default and isn't set here, so a test that changed it earlier gets another
        // grid. The pointer is used unchecked: the ID must be 0 to 127.
        HMAP_UNIT& unit = *Context().m_HMapPool.FindForEdit(id);
        unit.HVtxCount = 2;
        unit.VVtxCount = 2;
        unit.StartPoint = {0.0f, 5.0f, 0.0f};
        // The array must hold HVtxCount x VVtxCount floats, or the map doesn't count as generated.
        // Samples run along x first: index 1 is (20, 0) with height 10, index 2 is (0, 20) with
        // height 20.
        unit.Heights = vyr::SharedArray<float>::Allocate(4);
        for (size_t i = 0; i < 4; ++i) unit.Heights[i] = 10.0f * static_cast<float>(i);
        unit.bGenerated = 1;
        return unit;
    }
};

TEST_F(HeightMapTest, AFreshContextHas128DefaultHeightMaps) {
    CVYR& c = Context();
    ASSERT_EQ(c.m_HMapPool.Units().size(), 128U);
    for (const HMAP_UNIT& unit : c.m_HMapPool.Units()) {
        EXPECT_EQ(c.HMap_GetIdxByID(unit.ID), unit.ID);
        EXPECT_EQ(unit.HUnitLength, 20.0f);
        EXPECT_EQ(unit.VUnitLength, 20.0f);
        EXPECT_EQ(unit.HVtxCount, 10);
        EXPECT_EQ(unit.VVtxCount, 11);
        EXPECT_EQ(unit.GridUpOffset, 1.0f);
        EXPECT_EQ(unit.GridColor.g, 1.0f);
        EXPECT_EQ(unit.GridColor.b, 0.0f);
        EXPECT_FALSE(c.HMap_IsDataGenerated(unit.ID));
    }
    EXPECT_EQ(c.m_HMapPool.Units()[127].ID, 127);
    EXPECT_EQ(c.HMap_GetIdxByID(128), -1);
    EXPECT_EQ(c.HMap_GetIdxByID(-1), -1);
    // With all maps still empty, filters 0 and 1 list the 128 maps and filters 2 and 3 list none.
    // The seeded -7 accounts for the one extra entry in the expected size.
    for (const auto& [filter, expected] : {std::pair{0, 128U}, {1, 128U}, {2, 0U}, {3, 0U}}) {
        std::vector<int32_t> ids{-7};  // appended to, not cleared
        c.HMap_GetHMapIDList(ids, filter);
        EXPECT_EQ(ids.size(), expected + 1) << filter;
    }
    EXPECT_FALSE(c.HMap_IncludeValidData());
}

TEST_F(HeightMapTest, AddingANodeChecksItsPlaceAndReplacesItsDescendants) {
    CVYR& c = Context();
    CVYRNode* parent = Child(c);
    CVYRNode* child = Child(*parent);
    CVYRNode* grandchild = Child(*child);
    CVYRNode* other = Child(c);

    EXPECT_TRUE(c.HMap_AddNode(5, other));
    EXPECT_EQ(other->m_InsideHMapID, 5);
    // A node belongs to one map at a time: the refusal names map 5, which already holds the node,
    // not the requested map 3.
    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(3, other)); }),
                HasSubstr("in the another height-map(ID=5)"));

    EXPECT_TRUE(c.HMap_AddNode(2, child));
    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(3, grandchild)); }),
                HasSubstr("The ancestor of this node has existed in the height-map(ID=3)"));

    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(1, nullptr)); }),
                HasSubstr("The input node's pointer is NULL!"));
    // An unknown map ID is refused without a message, unlike the other refusals here. The node is
    // new, so nothing else could cause the refusal.
    EXPECT_TRUE(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(200, Child(c))); }).empty());

    // The parent takes the place of its listed descendants.
    ASSERT_TRUE(c.HMap_RemoveNode(child));
    CVYRNode* second = Child(*parent);
    EXPECT_TRUE(c.HMap_AddNode(2, child));
    EXPECT_TRUE(c.HMap_AddNode(2, second));
    // The list goes from {child, second} to {parent}: a listed ancestor stands for its whole
    // subtree, so adding it succeeds even though its descendants are already members.
    EXPECT_TRUE(c.HMap_AddNode(2, parent));
    std::vector<uint32_t> ids;
    EXPECT_TRUE(c.HMap_GetNodeList(2, ids));
    EXPECT_EQ(ids, std::vector<uint32_t>{parent->GetID()});
    EXPECT_EQ(child->m_InsideHMapID, 2);  // kept, as the descendants keep theirs
    int32_t found = -1;
    EXPECT_TRUE(c.HMap_IsNodeInHMapPool(parent, &found));
    EXPECT_EQ(found, 2);
    // Membership is answered from the map's list, not from m_InsideHMapID: child still carries 2
    // there but is no longer listed.
    EXPECT_FALSE(c.HMap_IsNodeInHMap(2, child));
    EXPECT_TRUE(c.HMap_IncludeValidData());
}

TEST_F(HeightMapTest, EditsAreRefusedWhileLoadingAndWaterIsNoGround) {
    CVYR& c = Context();
    CVYRNode* node = Child(c);
    {
        // The flag must fall back at the end of this block, or the water node below would be
        // refused for loading instead of for its type.
        const vyr::ScopedValue loading(c.m_bLoading, true);
        EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(0, node)); }),
                    HasSubstr("CVYR->HMap_AddNode() => Could not call this function when loading"));
        EXPECT_FALSE(c.HMap_IncludeValidData());
    }
    // A node of the water type, as the factory would make it.
    struct Water : CVYRNode {
        // The type field alone decides the refusal, so a plain node with this value is enough.
        Water() { m_NodeType = vyr::NodeType::Water; }
    };
    auto* water = new Water();  // NOLINT: owned by the root once added
    ASSERT_TRUE(c.AddChild(water));
    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_AddNode(0, water)); }),
                HasSubstr("Can't add water or smoke node"));
}

TEST_F(HeightMapTest, MembershipChangesDiscardTheHeights) {
    CVYR& c = Context();
    CVYRNode* node = Child(c);
    ASSERT_TRUE(c.HMap_AddNode(4, node));
    Generated(4);
    ASSERT_TRUE(c.HMap_IsDataGenerated(4));
    EXPECT_TRUE(c.HMap_RemoveNode(node));
    EXPECT_EQ(node->m_InsideHMapID, -1);
    EXPECT_FALSE(c.HMap_IsDataGenerated(4));
    // The first removal reset m_InsideHMapID to -1, so the second finds no map to remove the node
    // from.
    EXPECT_FALSE(c.HMap_RemoveNode(node));

    node->m_InsideHMapID = 6;  // claims a map that does not list it
    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_RemoveNode(node)); }),
                HasSubstr("Can't found the node in the height map node list!"));
}

TEST_F(HeightMapTest, HeightsAreBilinearInsideTheGridAndItsFarBorder) {
    CVYR& c = Context();
    Generated(0);
    float h = -1.0f;
    // The centre weighs the four samples equally: (0 + 10 + 20 + 30) / 4 = 15. The start point's y
    // of 5 is not added to the result.
    EXPECT_TRUE(c.HMap_GetHeight(0, h, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ(h, 15.0f);
    // The far border belongs to the grid: x = z = 20 is exactly the last sample, 30. There is no
    // further cell beyond it to blend with.
    EXPECT_TRUE(c.HMap_GetHeight(0, h, 20.0f, 20.0f));
    EXPECT_FLOAT_EQ(h, 30.0f);
    EXPECT_TRUE(c.HMap_GetHeight(0, h, 20.0f, 0.0f));
    EXPECT_FLOAT_EQ(h, 10.0f);
    // NaN compares false with everything, so a range check that only looks for values outside the
    // limits would let it through to the index calculation.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [x, z] : {std::pair{20.001f, 20.0f},
                               {20.0f, 20.01f},
                               {-0.01f, 0.0f},
                               std::pair{nan, 1.0f},
                               {1.0f, nan}}) {
        EXPECT_FALSE(c.HMap_GetHeight(0, h, x, z)) << x << ", " << z;
    }
    EXPECT_FALSE(c.HMap_GetHeight(1, h, 1.0f, 1.0f));  // not generated
}

TEST_F(HeightMapTest, GridSettersKeepTheHeightsButAGridTheyDoNotFillIsNotSampled) {
    CVYR& c = Context();
    const HMAP_UNIT& unit = Generated(0);
    // The grid now asks for 50 x 2 = 100 samples while 4 are stored. The setter neither resizes
    // nor drops the array, so going back to 2 columns makes the same heights usable again.
    EXPECT_TRUE(c.HMap_SetHorizontalVertices(0, 50));
    EXPECT_EQ(unit.Heights.size(), 4U);
    EXPECT_FALSE(c.HMap_IsDataGenerated(0));
    float h = 0.0f;
    // x = 500 lies inside the widened grid, which reaches 49 x 20 = 980, so a bounds check alone
    // would accept it. The mismatch in the sample count is what refuses the call.
    EXPECT_FALSE(c.HMap_GetHeight(0, h, 500.0f, 10.0f));  // would read past the heights
    EXPECT_TRUE(c.HMap_SetHorizontalVertices(0, 2));
    EXPECT_TRUE(c.HMap_IsDataGenerated(0));
    // The setter accepts a zero spacing, so sampling has to refuse it before dividing by it.
    EXPECT_TRUE(c.HMap_SetVerticalUnitLength(0, 0.0f));
    EXPECT_FALSE(c.HMap_GetHeight(0, h, 1.0f, 0.0f));
    EXPECT_TRUE(c.HMap_SetVerticalUnitLength(0, 20.0f));
    EXPECT_TRUE(c.HMap_GetHeight(0, h, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ(h, 15.0f);
}

TEST_F(HeightMapTest, AccessorsWarnOfUnknownIDsAndLeaveTheOutput) {
    CVYR& c = Context();
    float f = 7.0f;
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(c.HMap_GetHorizontalUnitLength(200, &f)); }),
              "VYR WarnMsg: CVYR->HMap_GetHorizontalUnitLength() => Invalid HMap ID.\n");
    EXPECT_EQ(f, 7.0f);
    EXPECT_THAT(Printed([&] { EXPECT_FALSE(c.HMap_IsHMapEmpty(-1)); }),
                HasSubstr("HMap_IsHMapEmpty() => Invalid HMap ID."));
    EXPECT_TRUE(c.HMap_IsHMapEmpty(3));
    EXPECT_TRUE(c.HMap_SetGridColor(3, vyr::D3DXCOLOR(0.5f, 0.0f, 0.0f, 1.0f)));
    // Starts out white, so a red of 0.5 afterwards can only have come from the map.
    vyr::D3DXCOLOR color(0xFFFFFFFF);
    EXPECT_TRUE(c.HMap_GetGridColor(3, &color));
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_TRUE(c.HMap_Show(3, true, 2.5f, color));
    EXPECT_TRUE(c.HMap_IsShown(3));
    vyr::HMAP_DESC desc;
    EXPECT_TRUE(c.HMap_GetDesc(3, &desc));
    EXPECT_EQ(desc.GridUpOffset, 2.5f);
    EXPECT_TRUE(desc.bShown);
}

// ---- The height-map section ------------------------------------------------------------------

// One unit by hand: nodes 7 and 9, spacing 2 x 3, a 2 x 2 grid, the start point and heights.
ByteBuilder& PutUnit(ByteBuilder& b, uint32_t id, uint32_t heightCount, float hUnit = 2.0f) {
    // After the ID come records of tag, byte size and payload, closed by tag 40 with size 0. Sizes
    // count the payload alone: tag 22 has 12 bytes for a count and two IDs, and tag 28 has 4 + 4 x
    // 4 = 20 bytes for four heights.
    b.U32(id);
    b.I32(22).I32(12).U32(2).U32(7).U32(9);
    b.I32(23).I32(4).F32(hUnit);
    b.I32(24).I32(4).F32(3.0f);
    b.I32(25).I32(4).I32(2);
    b.I32(26).I32(4).I32(2);
    b.I32(27).I32(12).F32(1.0f).F32(50.0f).F32(-1.0f);
    b.I32(28).I32(static_cast<int32_t>(4 + 4 * heightCount)).U32(heightCount);
    for (uint32_t i = 0; i < heightCount; ++i) b.F32(static_cast<float>(i));
    b.I32(77).I32(3).U8(1).U8(2).U8(3);  // unknown: skipped by its size
    b.I32(29).I32(4).F32(0.5f);
    b.I32(30).I32(16).F32(0.0f).F32(1.0f).F32(0.0f).F32(1.0f);
    b.I32(40).I32(0);
    return b;
}

// Also requires that no bytes remain, so a reader that stops early or loses its place fails the
// test even if the pool reports success.
bool LoadSection(HeightMapPool& pool, const Bytes& bytes, bool merge) {
    vyr::io::Reader reader(bytes);
    return pool.LoadSection(reader, merge) && reader.Remaining() == 0;
}

TEST(HeightMapSection, AUnitPutTogetherByHandIsReadFieldByField) {
    HeightMapPool pool;
    ByteBuilder b;
    b.U32(1);
    PutUnit(b, 3, 4);
    ASSERT_TRUE(LoadSection(pool, b.Bytes(), false));
    const HMAP_UNIT& unit = *pool.Find(3);
    ASSERT_EQ(unit.NodeList.size(), 2U);
    EXPECT_EQ(unit.NodeList[1].ID, 9U);
    // The section stores node IDs alone, so the index stays at -1 after loading.
    EXPECT_EQ(unit.NodeList[1].Idx, -1);
    EXPECT_EQ(unit.HUnitLength, 2.0f);
    EXPECT_EQ(unit.VUnitLength, 3.0f);
    EXPECT_EQ(unit.StartPoint.y, 50.0f);
    EXPECT_TRUE(unit.HasHeights());
    EXPECT_EQ(unit.Heights[3], 3.0f);
    EXPECT_EQ(unit.GridUpOffset, 0.5f);
    EXPECT_EQ(unit.GridColor.g, 1.0f);
    EXPECT_TRUE(pool.IsNodeIn(3, 7));
    EXPECT_EQ(pool.FindNodeHMap(9), 3);
}

TEST(HeightMapSection, HeightsThatDoNotFitTheirGridAreNotGenerated) {
    // The grid needs 2 x 2 = 4 heights. The first two cases have one too few and one too many; the
    // last two have the right count but a spacing that can't be sampled. The section itself still
    // loads.
    for (const auto& [count, hUnit] : {std::pair{3U, 2.0f}, {5U, 2.0f}, {4U, 0.0f}, {4U, -1.0f}}) {
        HeightMapPool pool;
        ByteBuilder b;
        b.U32(1);
        PutUnit(b, 0, count, hUnit);
        ASSERT_TRUE(LoadSection(pool, b.Bytes(), false));
        EXPECT_FALSE(pool.Find(0)->HasHeights()) << count << " " << hUnit;
        EXPECT_EQ(pool.Find(0)->bGenerated, 0);
    }
}

TEST(HeightMapSection, DamagedSectionsFail) {
    ByteBuilder outOfRange;
    // IDs end at 127, so 128 is the first one out of range.
    outOfRange.U32(1);
    PutUnit(outOfRange, 128, 4);
    ByteBuilder tooMany;  // more units than the bytes could hold
    tooMany.U32(0x10000000).U32(0);
    ByteBuilder longHeights;
    // 0x40000000 floats take 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A length check
    // done in 32 bits would accept this count with a single float behind it.
    longHeights.U32(1).U32(0).I32(28).I32(0).U32(0x40000000).F32(1.0f);
    ByteBuilder cut;
    cut.U32(1);
    PutUnit(cut, 0, 4);
    Bytes cutBytes = cut.Bytes();
    // Takes 3 of the last 4 bytes, the size field of the closing record. The unit's data is
    // complete, yet a section without its full end must fail.
    cutBytes.resize(cutBytes.size() - 3);
    for (const Bytes& bytes :
         {outOfRange.Bytes(), tooMany.Bytes(), longHeights.Bytes(), cutBytes}) {
        HeightMapPool pool;
        vyr::io::Reader reader(bytes);
        // Calls the pool directly: the LoadSection() helper also returns false for leftover bytes,
        // which would hide a load that wrongly succeeded.
        EXPECT_FALSE(pool.LoadSection(reader, false));
    }
}

TEST(HeightMapSection, AMergeTakesTheFirstEmptySlotsAndMapsTheIDs) {
    HeightMapPool pool;
    // Occupies slot 0, so the first merged unit has to go to slot 1.
    pool.AppendNode(0, 1);
    ByteBuilder b;
    b.U32(3);
    PutUnit(b, 0, 4);
    b.U32(1).I32(40).I32(0);  // no members: passes through the next empty slot
    b.U32(2).I32(40).I32(0);
    ASSERT_TRUE(LoadSection(pool, b.Bytes(), true));
    // File unit 0 goes to slot 1. Unit 1 is mapped to slot 2 but brings no members, so that slot
    // still counts as empty and unit 2 is mapped to it as well.
    EXPECT_EQ(pool.GetNewID(0), 1);
    EXPECT_EQ(pool.GetNewID(1), 2);
    EXPECT_EQ(pool.GetNewID(2), 2);
    EXPECT_TRUE(pool.IsNodeIn(1, 7));
    EXPECT_TRUE(pool.IsNodeIn(0, 1));

    // With every slot taken the rest of the section is read and dropped.
    HeightMapPool full;
    // A single member makes a slot taken. The pool's AppendNode() accepts the same node ID in many
    // maps, where HMap_AddNode() refuses a second one.
    for (int32_t id = 0; id < vyr::MAX_HMAP_COUNT; ++id) full.AppendNode(id, 1000);
    EXPECT_TRUE(LoadSection(full, b.Bytes(), true));
    EXPECT_EQ(full.GetNewID(0), -1);
}

TEST_F(HeightMapTest, TheSectionIsWrittenAsLaidOut) {
    CVYR& c = Context();
    CVYRNode* ground = Child(c);
    ASSERT_TRUE(c.HMap_AddNode(0, ground));
    HMAP_UNIT& unit = Generated(0);
    // Makes the two spacings differ, 2 against the default 20, so that swapped records would show
    // up in the comparison.
    unit.HUnitLength = 2.0f;
    Bytes bytes;
    vyr::io::Writer writer(bytes);
    ASSERT_TRUE(c.m_HMapSections.SaveHMapSection(writer));

    ByteBuilder b;
    // The section head is tag 39 with size 0. The unit count follows, and it covers all 128 maps,
    // empty ones too; then comes the first unit's ID.
    b.I32(39).I32(0).U32(128).U32(0);
    b.I32(22).I32(8).U32(1).U32(ground->GetID());
    b.I32(23).I32(4).F32(2.0f).I32(24).I32(4).F32(20.0f);
    b.I32(25).I32(4).I32(2).I32(26).I32(4).I32(2);
    b.I32(27).I32(12).F32(0.0f).F32(5.0f).F32(0.0f);
    b.I32(28).I32(20).U32(4).F32(0.0f).F32(10.0f).F32(20.0f).F32(30.0f);
    b.I32(29).I32(4).F32(1.0f).I32(30).I32(16).F32(1.0f).F32(1.0f).F32(0.0f).F32(1.0f);
    b.I32(40).I32(0);
    b.U32(1);  // the next unit's ID
    // Must stop the test on failure: the next line builds an iterator b.Size() bytes in, which
    // would be invalid on shorter output.
    ASSERT_GT(bytes.size(), b.Size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(b.Size())), b.Bytes());

    // Read back into a fresh pool, the whole section gives the same unit.
    HeightMapPool pool;
    // The head takes 8 bytes, tag and size. The pool's LoadSection() expects to start at the unit
    // count.
    const Bytes payload(bytes.begin() + 8, bytes.end());  // after the head
    vyr::io::Reader reader(payload);
    ASSERT_TRUE(pool.LoadSection(reader, false));
    EXPECT_TRUE(pool.Find(0)->HasHeights());
    EXPECT_TRUE(pool.IsNodeIn(0, ground->GetID()));
}

TEST_F(HeightMapTest, AMemberThatLeftTheTreeIsNotSavedNorAreItsHeights) {
    CVYR& c = Context();
    CVYRNode* kept = Child(c);
    CVYRNode* detached = Child(c);
    ASSERT_TRUE(c.HMap_AddNode(0, kept));
    ASSERT_TRUE(c.HMap_AddNode(0, detached));
    Generated(0);
    ASSERT_TRUE(c.RemoveChild(detached));  // still registered
    // Detaching doesn't delete the node, so the test takes ownership; the node stays alive during
    // the save.
    const std::unique_ptr<CVYRNode> owner(detached);
    Bytes bytes;
    vyr::io::Writer writer(bytes);
    ASSERT_TRUE(c.m_HMapSections.SaveHMapSection(writer));
    std::vector<uint32_t> ids;
    c.HMap_GetNodeList(0, ids);
    EXPECT_EQ(ids, std::vector<uint32_t>{kept->GetID()});
    // Reads the saved bytes into a separate pool, so the result can't come from the live map. The
    // stored heights belonged to both members and are left out once one of them is gone.
    HeightMapPool pool;
    const Bytes payload(bytes.begin() + 8, bytes.end());  // after the head
    vyr::io::Reader reader(payload);
    ASSERT_TRUE(pool.LoadSection(reader, false));
    EXPECT_EQ(pool.Find(0)->NodeList.size(), 1U);
    EXPECT_FALSE(pool.Find(0)->HasHeights());
}

TEST_F(HeightMapTest, TheRootRecordCarriesTheHeightMapsAndAnOlderFilesSingleOne) {
    CVYR& c = Context();
    CVYRNode* ground = Child(c);
    ASSERT_TRUE(c.HMap_AddNode(9, ground));
    Generated(9);
    Bytes bytes;
    {
        vyr::io::Writer writer(bytes);
        ASSERT_TRUE(c.SaveLocalData(writer));
    }
    // Empties the live maps, so the checks after loading can only pass on what the root record
    // carried.
    c.m_HMapSections.ResetForReplacingLoad();
    ASSERT_FALSE(c.HMap_IncludeValidData());
    {
        vyr::io::Reader reader(bytes);
        ASSERT_TRUE(c.LoadLocalData(reader));
    }
    EXPECT_TRUE(c.HMap_IsNodeInHMap(9, ground));
    EXPECT_TRUE(c.HMap_IsDataGenerated(9));

    // An older file's records go to the legacy height map, or nowhere.
    ByteBuilder old;
    // Here the unit records stand directly in the root record, with no section head, unit count or
    // ID. That is why the target map has to come from m_LegacyHMapID.
    old.I32(22).I32(8).U32(1).U32(44);
    old.I32(25).I32(4).I32(1).I32(26).I32(4).I32(2);
    old.I32(28).I32(12).U32(2).F32(4.0f).F32(6.0f);
    old.I32(0).I32(0);
    // With -1 the records are still consumed to the end but stored nowhere. FindNodeHMap() then
    // returns -1 for node 44, so the same variable serves as the expected value in both rounds.
    for (const int32_t legacy : {17, -1}) {
        c.m_HMapSections.ResetForReplacingLoad();
        c.m_LegacyHMapID = legacy;
        vyr::io::Reader reader(old.Bytes());
        ASSERT_TRUE(c.LoadLocalData(reader));
        EXPECT_EQ(reader.Remaining(), 0U);
        EXPECT_EQ(c.m_HMapPool.FindNodeHMap(44), legacy);
    }
    c.m_HMapSections.ResetForReplacingLoad();
    c.m_LegacyHMapID = 17;
    vyr::io::Reader reader(old.Bytes());
    ASSERT_TRUE(c.LoadLocalData(reader));
    float h = 0.0f;
    // The grid is 1 x 2, so x = 0 is its whole width. The file gives no spacing, which leaves the
    // default 20: z = 10 is halfway, (4 + 6) / 2 = 5.
    EXPECT_TRUE(c.HMap_GetHeight(17, h, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(h, 5.0f);
}

TEST_F(HeightMapTest, OnlyFilesUpToTheOldVersionFillTheFirstEmptyHeightMap) {
    CVYR& c = Context();
    // Fills map 0, which makes map 1 the first empty one and the target of the old record.
    ASSERT_TRUE(c.HMap_AddNode(0, Child(c)));
    // The root's node record list, empty, then a root record with one old height-map record.
    ByteBuilder b;
    b.I32(0).I32(0);
    b.I32(23).I32(4).F32(7.5f);
    b.I32(0).I32(0);
    for (const auto& [version, expected] :
         {std::pair{0x0009001BU, 7.5f}, std::pair{0x0009001CU, 20.0f}}) {
        // Undoes the 7.5 left by the first round; otherwise the second would pass or fail on stale
        // data. Setting a spacing adds no member, so map 1 still counts as empty.
        c.HMap_SetHorizontalUnitLength(1, 20.0f);
        c.m_FileHeader.dwVersion = version;
        vyr::io::Reader reader(b.Bytes());
        ASSERT_TRUE(c.LoadEntireData(reader));
        // Holds for the newer version too: the old record is passed over there, not left unread.
        EXPECT_EQ(reader.Remaining(), 0U);
        EXPECT_EQ(c.m_HMapPool.Find(1)->HUnitLength, expected) << std::hex << version;
    }
}

}  // namespace
}  // namespace test
