/*
 * Tests occluders from their stored bytes to the list used for a frame. The section tests work on
 * an OccluderList alone, with bytes put together by hand; the fixture tests place nodes and
 * matching units in a context and let it filter and sort them. An occluder lives in two places, a
 * flag on the node and a unit that names the node by ID, and several tests check how far the two
 * move together. The last one counts node visits, to keep the cost of a large list bounded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/hmap_occluder_sections.h"
#include "vyr/context/occluders.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::CVYRNode;
using vyr::OCCLUDER_UNIT;
using vyr::OccluderList;
using Bytes = std::vector<uint8_t>;

// A unit by hand: two outline points, inner outlines of 4 and 3 points.
ByteBuilder& PutUnit(ByteBuilder& b, int32_t nodeID) {
    // The order is the stored one: ID, two box corners, outline, inner outlines, plane, point, 24
    // reserved bytes. Each count stands before its elements, so a changed count needs the same
    // change in the points written after it.
    b.I32(nodeID);
    b.F32(-1.0f).F32(-2.0f).F32(-3.0f).F32(1.0f).F32(2.0f).F32(3.0f);
    b.U32(2).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).F32(0.0f).F32(0.0f);
    b.U32(2);
    b.U32(4);
    for (int i = 0; i < 4; ++i) b.F32(0.1f).F32(0.2f).F32(static_cast<float>(i));
    b.U32(3);
    for (int i = 0; i < 3; ++i) b.F32(0.5f).F32(0.5f).F32(static_cast<float>(i));
    b.F32(0.0f).F32(0.0f).F32(1.0f).F32(-4.0f);
    b.F32(7.0f).F32(8.0f).F32(9.0f);
    b.Zeros(24);
    return b;
}

// The terms follow PutUnit field by field and add up to 204 bytes; a point takes 12 and each count
// 4.
constexpr size_t kUnitBytes = 4 + 12 + 12 + 4 + 12 * 2 + 4 + (4 + 48) + (4 + 36) + 16 + 12 + 24;

TEST(OccluderSection, AUnitPutTogetherByHandIsReadAndWrittenBackByte_for_byte) {
    ByteBuilder b;
    b.U32(1);
    PutUnit(b, 42);
    ASSERT_EQ(b.Size(), 4 + kUnitBytes);
    OccluderList list;
    vyr::io::Reader reader(b.Bytes());
    ASSERT_TRUE(list.LoadSection(reader, true));
    EXPECT_EQ(reader.Remaining(), 0U);
    ASSERT_EQ(list.Units().size(), 1U);
    const OCCLUDER_UNIT& unit = list.Units()[0];
    EXPECT_EQ(unit.NodeID, 42);
    EXPECT_EQ(unit.BoxCorner1.z, 3.0f);
    EXPECT_EQ(unit.Outline.size(), 2U);
    ASSERT_EQ(unit.InnerOutlines.size(), 2U);
    EXPECT_EQ(unit.InnerOutlines[0].size(), 4U);
    EXPECT_EQ(unit.InnerOutlines[1][2].z, 2.0f);
    EXPECT_EQ(unit.Plane.d, -4.0f);
    EXPECT_EQ(unit.Point.y, 8.0f);

    Bytes saved;
    vyr::io::Writer writer(saved);
    ASSERT_TRUE(list.SaveSection(writer, [](int32_t) { return true; }));
    ByteBuilder expected;
    // Saving puts an 8-byte head before the payload: the tag 41 and the payload's size, here 4 +
    // 204 = 208. LoadSection above began after such a head, at the unit count.
    expected.I32(41).I32(static_cast<int32_t>(b.Size())).Raw(b.Bytes());
    EXPECT_EQ(saved, expected.Bytes());
}

TEST(OccluderSection, AnEmptyListWritesNothingAndUnitsOfGoneNodesAreDropped) {
    OccluderList list;
    Bytes saved;
    vyr::io::Writer writer(saved);
    ASSERT_TRUE(list.SaveSection(writer, [](int32_t) { return true; }));
    EXPECT_TRUE(saved.empty());

    list.Units().resize(2);
    list.Units()[0].NodeID = 1;
    list.Units()[1].NodeID = 2;
    list.Units()[1].Reserved.fill(0xAB);  // kept in memory, zero in files
    // The callback says whether a node still exists. A false answer takes the unit out of the list
    // itself, not just out of the written bytes.
    ASSERT_TRUE(list.SaveSection(writer, [](int32_t id) { return id == 2; }));
    ASSERT_EQ(list.Units().size(), 1U);
    ByteBuilder b;
    // A unit without points takes 88 bytes: 4 for the ID, 24 for the box, 8 for two zero counts,
    // 16 for the plane, 12 for the point and 24 reserved. The box is the default one, 1e12 to each
    // side.
    b.I32(41).I32(4 + 88).U32(1).I32(2);
    b.F32(-1e12f).F32(-1e12f).F32(-1e12f).F32(1e12f).F32(1e12f).F32(1e12f);
    b.U32(0).U32(0).Zeros(16 + 12 + 24);
    EXPECT_EQ(saved, b.Bytes());
}

TEST(OccluderSection, UnitsNotKeptAreReadPastAndDamageFails) {
    ByteBuilder b;
    b.U32(2);
    PutUnit(b, 1);
    PutUnit(b, 2);
    OccluderList list;
    list.Units().resize(1);
    vyr::io::Reader reader(b.Bytes());
    // With false the reader still has to pass both units, so that whatever follows the section is
    // read from the right place. The unit already in the list stays.
    EXPECT_TRUE(list.LoadSection(reader, false));
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_EQ(list.Units().size(), 1U);

    ByteBuilder tooMany;
    // Three units are announced and one follows.
    tooMany.U32(3);
    PutUnit(tooMany, 1);
    ByteBuilder longOutline;
    // The outline claims 0x7FFFFFFF points with no bytes behind the count.
    longOutline.U32(1).I32(1).Zeros(24).U32(0x7FFFFFFF);
    for (const Bytes& bytes : {tooMany.Bytes(), longOutline.Bytes()}) {
        OccluderList damaged;
        vyr::io::Reader r(bytes);
        EXPECT_FALSE(damaged.LoadSection(r, true));
    }
}

// Sets up a context whose camera has the identity matrix, so it stands at the origin and a plane
// {0, 0, 1, d} lies at signed distance d from it. With the near distance at 1, d alone decides
// whether a unit passes the plane test.
class OccluderTest : public SceneTest {
protected:
    OccluderTest() {
        Context().SetSceneSections(std::make_unique<vyr::HMapOccluderSections>(Context()));
        // Near distance 1.
        vyr::D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
        Context().SetProjMat(projection, false);
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    }
    // Adds a node and its unit together, since flag and list entry are separate. The distance goes
    // into the unit's Point, which sets its place in the sort; the box surrounds the camera, so it
    // does not rule the unit out.
    CVYRNode* Occluder(float planeD, float distance) {
        CVYRNode* node = NewNode();
        EXPECT_TRUE(Root().AddChild(node));
        node->m_bOccluder = true;
        OCCLUDER_UNIT unit;
        unit.NodeID = static_cast<int32_t>(node->GetID());
        unit.BoxCorner0 = {-1000.0f, -1000.0f, -1000.0f};
        unit.BoxCorner1 = {1000.0f, 1000.0f, 1000.0f};
        unit.Plane = {0.0f, 0.0f, 1.0f, planeD};
        unit.Point = {0.0f, distance, 0.0f};
        Context().m_OccluderList.Units().push_back(unit);
        return node;
    }
    std::vector<int32_t> FrameIDs() {
        std::vector<int32_t> ids;
        for (const OCCLUDER_UNIT& unit : Context().m_FrameOccluderList) ids.push_back(unit.NodeID);
        return ids;
    }
};

TEST_F(OccluderTest, TheFrameListHoldsTheOccludersInFrontNearestFirst) {
    // far goes in first, so the expected order can only come from sorting: 3 before 5. The
    // rejected units made by Occluder have distance 1 and would lead the list if one slipped
    // through.
    CVYRNode* far = Occluder(1.5f, 5.0f);
    CVYRNode* near = Occluder(1.0f, 3.0f);  // exactly the near distance away
    Occluder(0.5f, 1.0f);                   // closer than the near plane
    Occluder(-5.0f, 1.0f);                  // the camera behind it
    CVYRNode* hidden = Occluder(2.0f, 1.0f);
    hidden->ShowNode(false, false);
    CVYRNode* aside = Occluder(2.0f, 1.0f);
    // Plane and point would pass here; only the box, 5000 units to the side, keeps this one out.
    Context().m_OccluderList.Units().back().BoxCorner0 = {5000.0f, -1.0f, -1.0f};
    Context().m_OccluderList.Units().back().BoxCorner1 = {5001.0f, 1.0f, 1.0f};
    OCCLUDER_UNIT gone;
    // Stands for a unit whose node no longer exists: the lookup by ID finds nothing and the unit
    // has to be skipped.
    gone.NodeID = 999999;
    Context().m_OccluderList.Units().push_back(gone);

    Context().RenderBegin();
    EXPECT_EQ(FrameIDs(), (std::vector<int32_t>{static_cast<int32_t>(near->GetID()),
                                                static_cast<int32_t>(far->GetID())}));
    static_cast<void>(aside);
    Context().EnableOccluderClip(false);
    Context().m_OccluderList.Clear();
    Context().RenderBegin();
    EXPECT_EQ(FrameIDs().size(), 2U);  // not rebuilt while clipping is off
    EXPECT_EQ(Context().BuildOccluderList(), 0U);
}

// Distances are taken from the camera's place (the translation row), not from the origin.
TEST_F(OccluderTest, TheComparisonPutsTheNearerFirstAndNeverAnswersZero) {
    vyr::D3DXMATRIX camera;
    vyr::D3DXMatrixTranslation(&camera, 0.0f, 0.0f, 10.0f);
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    OCCLUDER_UNIT atOrigin;  // 10 away
    atOrigin.Point = {0.0f, 0.0f, 0.0f};
    OCCLUDER_UNIT beside;  // 1 away
    beside.Point = {0.0f, 0.0f, 9.0f};
    OCCLUDER_UNIT behind;  // 1 away as well
    behind.Point = {0.0f, 0.0f, 11.0f};
    const auto compare = [](const OCCLUDER_UNIT& a, const OCCLUDER_UNIT& b) {
        return vyr::VYR_CallBackSortOccluder(&a, &b);
    };
    // Measured from the world origin, atOrigin would win with 0 against 9, so this pair also shows
    // where distances start.
    EXPECT_EQ(compare(beside, atOrigin), -1);
    EXPECT_EQ(compare(atOrigin, beside), 1);
    // Both lie 1 away from z = 10. A tie gives 1 in either order, so the result says nothing about
    // equality.
    EXPECT_EQ(compare(beside, behind), 1);
    EXPECT_EQ(compare(behind, beside), 1);
}

TEST_F(OccluderTest, RemovingAndUpdatingEditTheListAndTheFlag) {
    CVYR& c = Context();
    CVYRNode* twice = Occluder(1.0f, 1.0f);
    // The node now has two units, and each removal takes out one. With the unit of other, the list
    // goes from 3 to 2 to 1, while the flag is cleared by the first call.
    c.m_OccluderList.Units().push_back(c.m_OccluderList.Units().back());
    CVYRNode* other = Occluder(1.0f, 1.0f);
    EXPECT_TRUE(c.RemoveOccluder(twice));
    EXPECT_FALSE(twice->m_bOccluder);
    EXPECT_EQ(c.m_OccluderList.Units().size(), 2U);
    EXPECT_TRUE(c.RemoveOccluder(twice));
    EXPECT_TRUE(c.RemoveOccluder(twice));  // none left: still true
    EXPECT_EQ(c.m_OccluderList.Units().size(), 1U);

    ::testing::internal::CaptureStdout();
    // An ID without a node is an error, unlike a known node that has no unit left.
    EXPECT_FALSE(c.RemoveOccluder(424242));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                ::testing::HasSubstr("Can't find the node!"));

    EXPECT_FALSE(c.UpdateOccluder(twice));
    EXPECT_TRUE(other->IsOccluder(false));
    // The argument decides whether descendants count: the root has no flag itself and answers true
    // only through other.
    EXPECT_TRUE(Root().IsOccluder(true));
    EXPECT_FALSE(Root().IsOccluder(false));
    Root().RefreshOccluder();  // the update drops the unit and adds nothing
    EXPECT_TRUE(c.m_OccluderList.Units().empty());
    // Flag and list differ at this point: the unit is gone but the flag remains, and disabling
    // must still succeed.
    EXPECT_TRUE(other->m_bOccluder);
    EXPECT_TRUE(other->EnableOccluder(false));
    EXPECT_FALSE(other->m_bOccluder);
    EXPECT_FALSE(other->EnableOccluder(true));  // a plain node is not flat

    Occluder(1.0f, 1.0f);
    CVYRNode* last = Occluder(1.0f, 1.0f);
    EXPECT_TRUE(c.RemoveAllOccluders());
    EXPECT_FALSE(last->m_bOccluder);
    EXPECT_TRUE(c.m_OccluderList.Units().empty());
    EXPECT_TRUE(c.RemoveAllOccluders());
}

TEST_F(OccluderTest, TheRootRecordReplacesOrKeepsTheOccluders) {
    CVYR& c = Context();
    Occluder(1.0f, 1.0f);
    Bytes bytes;
    {
        vyr::io::Writer writer(bytes);
        ASSERT_TRUE(c.SaveLocalData(writer));
    }
    // This unit is not in the saved bytes. If loading appended, the list would hold 3 units; the
    // one expected is the saved one, with Point.y at 1.
    Occluder(1.0f, 2.0f);
    {
        vyr::io::Reader reader(bytes);
        ASSERT_TRUE(c.LoadLocalData(reader));
    }
    ASSERT_EQ(c.m_OccluderList.Units().size(), 1U);  // a replacing load empties the list
    EXPECT_EQ(c.m_OccluderList.Units()[0].Point.y, 1.0f);
    // With the flag off, the record's units are read past instead of stored, yet the list is
    // emptied as before.
    c.m_bKeepOccluders = false;
    {
        vyr::io::Reader reader(bytes);
        ASSERT_TRUE(c.LoadLocalData(reader));
        EXPECT_EQ(reader.Remaining(), 0U);
    }
    EXPECT_TRUE(c.m_OccluderList.Units().empty());
}

// A file may bring any number of units, for nodes at any depth: each node is looked at once per
// question, and the answers are those of IsShowNode(true) and IncludeTransparency().
TEST_F(OccluderTest, EachNodeIsLookedAtOnceHoweverManyUnitsNameItOrItsRelatives) {
    constexpr int kLevels = 512;
    std::vector<CVYRNode*> chain;
    for (CVYRNode* at = &Root(); chain.size() < static_cast<size_t>(kLevels);) {
        CVYRNode* node = NewNode();
        ASSERT_TRUE(at->AddChild(node));
        chain.push_back(node);
        at = node;
    }
    auto* glass = new vyr::CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
    glass->m_bBlend = true;
    // Puts transparency below chain[0] to chain[200]. Hiding chain[300] then hides it and all
    // below it, which leaves 201 to 299, or 99 nodes, that pass both tests.
    ASSERT_TRUE(chain[200]->AddChild(glass));
    auto* wall = new vyr::CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(chain.back()->AddChild(wall));
    chain[300]->ShowNode(false, false);

    // This object remembers its answers, so the tree and its flags are finished before it is
    // asked. The second pass must add no visits: the total stays at 513 + 514 = 1027.
    vyr::OccluderNodeTests tests;
    for (int pass = 0; pass < 2; ++pass) {
        for (CVYRNode* node : chain) {
            EXPECT_EQ(tests.Shown(*node), node->IsShowNode(true));
            EXPECT_EQ(tests.HoldsTransparency(*node), node->IncludeTransparency());
        }
    }
    EXPECT_TRUE(tests.HoldsTransparency(*glass));
    EXPECT_FALSE(tests.HoldsTransparency(*wall));
    // Shown: the chain and the root; transparency: the chain, the glass and the wall.
    EXPECT_EQ(tests.Visits(), (kLevels + 1) + (kLevels + 2));

    // A unit for every node of the chain and a thousand more for its top: those at 201 to 299
    // are shown and hold no glass.
    const auto unitOf = [](const CVYRNode* node) {
        // The default box holds the camera and the plane lies 2 away, beyond the near distance, so
        // only the state of the nodes decides.
        OCCLUDER_UNIT unit;
        unit.NodeID = static_cast<int32_t>(node->GetID());
        unit.Plane = {0.0f, 0.0f, 1.0f, 2.0f};
        return unit;
    };
    std::vector<OCCLUDER_UNIT>& units = Context().m_OccluderList.Units();
    for (const CVYRNode* node : chain) units.push_back(unitOf(node));
    // All of these name a node with glass below it, so 1512 units still give 99.
    units.insert(units.end(), 1000, unitOf(chain[0]));
    ASSERT_EQ(Context().BuildOccluderList(), 99U);
    // The units differ only in NodeID and are equally far away; the first and last accepted ones
    // are expected in the order of the unit list.
    EXPECT_EQ(Context().m_FrameOccluderList.front().NodeID, unitOf(chain[201]).NodeID);
    EXPECT_EQ(Context().m_FrameOccluderList.back().NodeID, unitOf(chain[299]).NodeID);
}

}  // namespace
}  // namespace test
