/*
 * Checks the stored form of a node: a 4-byte type, then a list of records, each an int32 tag and
 * an int32 size before its payload, closed by a record whose tag and size are 0. On the writing
 * side, Save produces the bytes and SplitList and As take them apart; on the reading side, lists
 * built by hand with ByteBuilder go through Load, which expects them without the type. The loading
 * rules also depend on flags and a version in the shared Context, so the tests that need those set
 * them before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/node.h"
#include "vyr/types/object.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::NODE_INFO;

// One record as it lies in the file, with its payload still raw; As turns the payload into a
// value.
struct Record {
    int32_t tag = 0;
    std::vector<uint8_t> payload;
};

// Splits one record list at the reader's position into its records, end record excluded.
std::vector<Record> SplitList(std::span<const uint8_t> bytes, size_t& at) {
    // Expects a complete list, such as Save produces, since the end record is what stops the loop.
    // On return `at` lies just past that end record, so a caller can compare it with the size of
    // the bytes or go on to a list that follows.
    std::vector<Record> records;
    for (;;) {
        // The head is copied out because payloads of odd length, such as a one-byte bool, leave
        // later heads at unaligned offsets.
        int32_t head[2];
        std::memcpy(head, bytes.data() + at, sizeof head);
        at += sizeof head;
        if (head[0] == 0) return records;
        records.push_back({head[0],
                           {bytes.begin() + static_cast<ptrdiff_t>(at),
                            bytes.begin() + static_cast<ptrdiff_t>(at) + head[1]}});
        at += static_cast<size_t>(head[1]);
    }
}

template <class T>
T As(const std::vector<uint8_t>& payload) {
    // The size must match T exactly, so a field that changes its width in the file fails here even
    // if its leading bytes still hold the expected value.
    T value;
    EXPECT_EQ(payload.size(), sizeof(T));
    std::memcpy(&value, payload.data(), sizeof(T));
    return value;
}

// Takes the node by non-const reference because saving can change it: a stale m_InsideHMapID is
// reset in the node itself, not only in the bytes.
std::vector<uint8_t> Save(CVYRNode& node) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(node.SaveEntireData(writer));
    return bytes;
}

// A node list: the records given, then the end record.
ByteBuilder& EndList(ByteBuilder& bytes) {
    return bytes.I32(0).I32(0);
}

// Load calls LoadLocalData, which reads one list up to its end record. It does not read the
// leading type, so bytes that come from Save must lose their first 4 bytes before they are passed
// in.
class NodeRecordTest : public SceneTest {
protected:
    // Reads a node's base list from bytes; false when the reader refuses them.
    static bool Load(CVYRNode& node, const std::vector<uint8_t>& bytes) {
        vyr::io::Reader reader(bytes);
        return node.LoadLocalData(reader);
    }
};

TEST_F(NodeRecordTest, ADefaultNodeWritesEveryRecordOnceInStoredOrder) {
    CVYRNode node;
    const std::vector<uint8_t> bytes = Save(node);
    int32_t type = -1;
    std::memcpy(&type, bytes.data(), 4);
    EXPECT_EQ(type, 2);
    // Skips the type. SplitList then has to end exactly at the last byte, which shows that a plain
    // node stores one list and nothing after it.
    size_t at = 4;
    const std::vector<Record> records = SplitList(bytes, at);
    EXPECT_EQ(at, bytes.size());

    // The 59 tags are not in numeric order, and the order carries meaning: 50 is stored before 53
    // because reading 50 also fills the vector of 53, and the later record must win. Tags 27 and
    // 49 are not written, though the reader still knows 27 as old keys.
    const std::vector<int32_t> order = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 52,
                                        15, 16, 17, 18, 25, 19, 20, 21, 26, 22, 33, 40, 50, 53, 51,
                                        23, 54, 55, 24, 34, 56, 57, 28, 29, 30, 31, 32, 58, 36, 37,
                                        59, 60, 61, 35, 42, 43, 38, 39, 41, 44, 45, 46, 47, 48};
    // Stops the test on a wrong count, since the loop below indexes records by the positions in
    // order.
    ASSERT_EQ(records.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(records[i].tag, order[i]) << "record " << i;
    }
    const auto payload = [&records](int32_t tag) {
        for (const Record& record : records) {
            if (record.tag == tag) return record.payload;
        }
        // A missing tag gives an empty payload too. The checks for an empty 3 and 52 still mean
        // something because the order check above has established that both records are there.
        return std::vector<uint8_t>{};
    };
    EXPECT_EQ(As<uint32_t>(payload(2)), node.GetID());
    EXPECT_TRUE(payload(3).empty());
    EXPECT_TRUE(payload(52).empty());
    EXPECT_EQ(As<int32_t>(payload(6)), 0);
    EXPECT_EQ(payload(10).size(), 192U);
    EXPECT_EQ(As<uint32_t>(payload(13)), 0xFFFFFF40U);
    EXPECT_EQ(As<int32_t>(payload(17)), 64);
    EXPECT_EQ(As<float>(payload(25)), 1.05f);
    EXPECT_EQ(As<uint8_t>(payload(21)), 1);
    EXPECT_EQ(As<int32_t>(payload(40)), -1);
    EXPECT_EQ(As<uint32_t>(payload(55)), 0x00FFFFFFU);
    EXPECT_EQ(As<float>(payload(57)), 0.002f);
    EXPECT_EQ(As<int32_t>(payload(31)), 2);
    EXPECT_EQ(As<int32_t>(payload(36)), 2);
    EXPECT_EQ(As<uint8_t>(payload(30)), 1);
    EXPECT_EQ(As<int32_t>(payload(41)), -1);
    EXPECT_EQ(As<float>(payload(46)), 0.5f);
}

TEST_F(NodeRecordTest, WritingDropsWhatNoLongerHolds) {
    CVYRNode node;
    // A shadow of type 0 on a height map without nodes; a height map that does not list it.
    node.m_bShadow = true;
    // The two IDs are treated differently on saving. The shadow is written as 0 while m_bShadow
    // stays true in the node, whereas m_InsideHMapID becomes -1 both in the bytes and in the node.
    node.m_ShadowHMapID = 3;
    node.m_InsideHMapID = 5;
    // The repeated ID 9 is dropped and the first occurrences keep their order, so three entries
    // become a count of 2 followed by 9 and 4. The second value of each entry is not stored.
    node.m_ReflectList = {NODE_INFO{9, -1}, NODE_INFO{4, -1}, NODE_INFO{9, 2}};
    const std::vector<uint8_t> bytes = Save(node);
    size_t at = 4;
    for (const Record& record : SplitList(bytes, at)) {
        if (record.tag == 16) {
            EXPECT_EQ(As<uint8_t>(record.payload), 0);
        }
        if (record.tag == 41) {
            EXPECT_EQ(As<int32_t>(record.payload), -1);
        }
        if (record.tag == 45) {
            const std::vector<uint8_t> expected = ByteBuilder().I32(2).U32(9).U32(4).Bytes();
            EXPECT_EQ(record.payload, expected);
        }
    }
    EXPECT_EQ(node.m_InsideHMapID, -1);
    EXPECT_TRUE(node.m_bShadow);
}

TEST_F(NodeRecordTest, ARoundTripGivesTheNodeBack) {
    CVYRNode saved;
    saved.SetName("Lid");
    saved.m_LocalMatrix._41 = 3.5f;
    // The 4 and 5 are there to be lost: the record holds a count and the IDs alone, so both
    // entries load with -1 in their place.
    saved.m_LightList = {NODE_INFO{12, 4}, NODE_INFO{13, 5}};
    saved.m_UserData = {1, 2, 3, 4, 5};
    saved.m_bTrigger = true;
    saved.m_AniPivot = {1.0f, 2.0f, 3.0f};
    saved.m_ShadowColor = 0x80112233;
    saved.m_BoundBox.m_Corner[6] = {4.0f, 5.0f, 6.0f};
    saved.m_bOccluder = true;
    const std::vector<uint8_t> bytes = Save(saved);

    CVYRNode loaded;
    // Drops the 4-byte type, which LoadLocalData does not expect.
    ASSERT_TRUE(Load(loaded, {bytes.begin() + 4, bytes.end()}));
    EXPECT_EQ(loaded.GetID(), saved.GetID());
    EXPECT_EQ(loaded.GetName(), "Lid");
    EXPECT_EQ(loaded.m_LocalMatrix._41, 3.5f);
    // Light entries come back unresolved.
    EXPECT_EQ(loaded.m_LightList, (std::vector<NODE_INFO>{{12, -1}, {13, -1}}));
    EXPECT_EQ(loaded.m_UserData, saved.m_UserData);
    EXPECT_TRUE(loaded.m_bTrigger);
    EXPECT_EQ(loaded.m_AniPivot.z, 3.0f);
    EXPECT_EQ(loaded.m_ShadowColor, 0x80112233U);
    EXPECT_EQ(loaded.m_BoundBox.m_Corner[6].y, 5.0f);
    EXPECT_TRUE(loaded.m_bOccluder);
    // Saving again gives identical bytes although the light entries now differ in memory, because
    // their second value never reaches the file. This also covers the fields that are not compared
    // one by one above.
    EXPECT_EQ(Save(loaded), bytes);
}

TEST_F(NodeRecordTest, ReadingAppliesTheRulesOfEachRecord) {
    CVYRNode node;
    // These start out opposite to what the load must leave, so the checks below cannot pass on
    // untouched values.
    node.m_bBoundDirty = false;
    node.m_bAniStartPending = false;
    node.m_LightList = {NODE_INFO{1, 0}};
    ByteBuilder bytes;
    // Each group is tag, size, payload. Record 13 claims size 0 yet has 4 bytes: a reader that
    // trusted the size would take 0x11223344 as the next tag. For the unknown tag 99 the size is
    // all there is to go by, so its 10 bytes are skipped by it. The name in record 3 is 6 bytes,
    // "ab", 0, "cd", 0, and is cut to "ab". The -7 in record 41 comes back as -1.
    bytes.I32(9)
        .I32(1)
        .U8(0)  // dirty: always set
        .I32(30)
        .I32(1)
        .U8(0)  // start pending: always set
        .I32(50)
        .I32(12)
        .F32(1.0f)
        .F32(2.0f)
        .F32(3.0f)  // also into vector 53
        .I32(99)
        .I32(10)
        .Zeros(10)  // unknown: skipped
        .I32(13)
        .I32(0)
        .U32(0x11223344)  // known: read by its size
        .I32(5)
        .I32(1)
        .U8(7)  // a bool byte becomes 1
        .I32(3)
        .I32(6)
        .Text("ab")
        .U8(0)
        .Text("cd")
        .U8(0)  // the name ends at a zero
        .I32(6)
        .I32(8)
        .I32(1)
        .U32(40)  // the list is replaced
        .I32(40)
        .I32(4)
        .I32(128)  // no height map 128
        .I32(41)
        .I32(4)
        .I32(-7);
    EndList(bytes);
    ASSERT_TRUE(Load(node, bytes.Bytes()));
    EXPECT_TRUE(node.m_bBoundDirty);
    EXPECT_TRUE(node.m_bAniStartPending);
    EXPECT_EQ(node.m_VirtualShadowLightDir.y, 2.0f);
    EXPECT_EQ(node.m_ShadowVector53.z, 3.0f);
    EXPECT_EQ(node.m_BoundColor, 0x11223344U);
    EXPECT_TRUE(node.m_bLeaf);
    EXPECT_EQ(node.GetName(), "ab");
    EXPECT_EQ(node.m_LightList, (std::vector<NODE_INFO>{{40, -1}}));
    EXPECT_EQ(node.m_ShadowHMapID, -1);
    EXPECT_EQ(node.m_InsideHMapID, -1);

    // With both, the later vector 53 wins.
    ByteBuilder both;
    both.I32(50).I32(12).F32(1.0f).F32(1.0f).F32(1.0f).I32(53).I32(12).F32(9.0f).F32(9.0f).F32(
        9.0f);
    EndList(both);
    ASSERT_TRUE(Load(node, both.Bytes()));
    EXPECT_EQ(node.m_VirtualShadowLightDir.x, 1.0f);
    EXPECT_EQ(node.m_ShadowVector53.x, 9.0f);
}

TEST_F(NodeRecordTest, ADamagedListIsRefused) {
    // Counts and sizes come from the file, so they have to be checked against the remaining bytes
    // before anything is reserved or skipped. The light count 0x10000000, for example, would need
    // 0x40000000 bytes at 4 per ID, while only the 8 bytes of the end record follow.
    const std::vector<std::vector<uint8_t>> damaged = {
        {},                                                            // nothing
        ByteBuilder().I32(13).I32(4).U32(1).Bytes(),                   // no end record
        ByteBuilder().I32(13).I32(4).U16(1).Bytes(),                   // cut inside a value
        ByteBuilder().I32(15).I32(4).I32(1000).I32(0).I32(0).Bytes(),  // children beyond the end
        ByteBuilder().I32(15).I32(4).I32(-1).I32(0).I32(0).Bytes(),    // negative children
        ByteBuilder().I32(6).I32(4).I32(0x10000000).I32(0).I32(0).Bytes(),    // lights beyond
        ByteBuilder().I32(3).I32(-2).I32(0).I32(0).Bytes(),                   // negative name size
        ByteBuilder().I32(52).I32(100).Zeros(8).Bytes(),                      // user data beyond
        ByteBuilder().I32(99).I32(-8).I32(0).I32(0).Bytes(),                  // negative skip
        ByteBuilder().I32(27).I32(0).I32(3).Zeros(56).I32(0).I32(0).Bytes(),  // old keys cut
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        // A new node for each case keeps values read before one refusal out of the next.
        CVYRNode node;
        EXPECT_FALSE(Load(node, damaged[i])) << "case " << i;
    }
}

TEST_F(NodeRecordTest, AChildCountReservesNoMoreThanTheBytesCanHold) {
    CVYRNode node;
    ByteBuilder bytes;
    // The count of 2 needs 2 x 12 = 24 bytes after it. With 8 + 15 = 23 the list is refused, and
    // the one byte added below makes it load. Twelve bytes is what a type and a bare end record
    // take, 4 + 8.
    bytes.I32(15).I32(4).I32(2);
    EndList(bytes).Zeros(15);  // with the end record, 23 bytes: one child of 12, not two
    EXPECT_FALSE(Load(node, bytes.Bytes()));
    bytes.Zeros(1);
    EXPECT_TRUE(Load(node, bytes.Bytes()));
    EXPECT_EQ(node.m_ChildCount, 2);
}

TEST_F(NodeRecordTest, OldFilesPutShadowsOnTheirOneHeightMap) {
    Context().m_bLoading = true;
    Context().m_LegacyHMapID = 0;
    ByteBuilder bytes;
    // The list has a shadow record but no record 40, so a height map ID other than -1 can only
    // come from the version rule.
    bytes.I32(16).I32(1).U8(1);
    EndList(bytes);
    // Tests both sides of the limit: the version itself still gets height map 0, the next one
    // stays at -1.
    for (const uint32_t version : {vyr::kVersionOfOneHMap, vyr::kVersionOfOneHMap + 1}) {
        Context().m_FileHeader.dwVersion = version;
        CVYRNode node;
        ASSERT_TRUE(Load(node, bytes.Bytes()));
        EXPECT_TRUE(node.m_bShadow);
        EXPECT_EQ(node.m_ShadowHMapID, version == vyr::kVersionOfOneHMap ? 0 : -1);
    }
    Context().m_bLoading = false;
}

TEST_F(NodeRecordTest, AMergedNodeKeepsItsNewIDAndMapsTheStoredOne) {
    Context().m_bMergeLoading = true;
    // Read before the node is built, because the constructor itself takes one ID from the counter.
    const uint32_t counter = CVYRNode::m_IDCount;
    CVYRNode node;
    const uint32_t newID = node.GetID();
    node.m_LightList = {NODE_INFO{1, -1}};
    ByteBuilder bytes;
    // Record 1 holds 5000 and must leave the counter alone while merging, so m_IDCount ends at
    // counter + 1, from the constructor. Record 2 holds the stored ID 7, which goes into the
    // mapping as 7 to newID instead of replacing the node's ID. The light ID 2 is kept as stored
    // at this stage.
    bytes.I32(1).I32(4).U32(5000).I32(2).I32(4).U32(7).I32(6).I32(8).I32(1).U32(2);
    EndList(bytes);
    ASSERT_TRUE(Load(node, bytes.Bytes()));
    Context().m_bMergeLoading = false;
    EXPECT_EQ(node.GetID(), newID);
    EXPECT_EQ(CVYRNode::m_IDCount, counter + 1);
    ASSERT_EQ(Context().m_NodeIDMapping.size(), 1U);
    EXPECT_EQ(Context().m_NodeIDMapping[0].OldID, 7);
    EXPECT_EQ(Context().m_NodeIDMapping[0].NewID, static_cast<int32_t>(newID));
    // Merged light entries add to the list.
    EXPECT_EQ(node.m_LightList, (std::vector<NODE_INFO>{{1, -1}, {2, -1}}));
}

TEST_F(NodeRecordTest, AnObjectListHoldsOnlyItsEnd) {
    vyr::CVYRObj object;
    const std::vector<uint8_t> bytes = Save(object);
    int32_t type = 0;
    std::memcpy(&type, bytes.data(), 4);
    EXPECT_EQ(type, 3);
    size_t at = 4;
    // Called only to move `at` past the base list; what remains is the object's own list, 8 zero
    // bytes of end record.
    SplitList(bytes, at);
    EXPECT_EQ(bytes.size() - at, 8U);
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.end(),
                            [](uint8_t b) { return b == 0; }));

    // A bare head of tag 999 has no payload; other records are passed over.
    for (const std::vector<uint8_t>& own :
         {ByteBuilder().I32(999).I32(12).I32(0).I32(0).Bytes(),
          ByteBuilder().I32(5).I32(4).U32(0xFFFFFFFF).I32(0).I32(0).Bytes()}) {
        // Joins the saved base list, without its type, to a hand-made own list, since
        // LoadEntireData reads the two in that order.
        std::vector<uint8_t> whole(bytes.begin() + 4, bytes.begin() + static_cast<ptrdiff_t>(at));
        whole.insert(whole.end(), own.begin(), own.end());
        vyr::CVYRObj loaded;
        vyr::io::Reader reader(whole);
        EXPECT_TRUE(loaded.LoadEntireData(reader));
        // Nothing may be left over. Had the size 12 after tag 999 been taken as a payload, the
        // reader would have run past the 8 bytes of the end record that follow it.
        EXPECT_EQ(reader.Remaining(), 0U);
    }
}

}  // namespace
}  // namespace test
