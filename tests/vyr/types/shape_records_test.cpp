/*
 * Checks how a mesh is saved to and loaded from a list of tagged records. Each record is a 4-byte
 * tag, a 4-byte payload size and the payload, and a record with tag 0 and size 0 ends the list.
 * SaveList and LoadList run the mesh's own writer and reader, while ListBytes builds lists by hand
 * that the writer would not produce. After a successful load into a bare mesh the tests clear
 * m_bGeomRegistered, because the mesh then counts a pool reference that nobody took.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/types/shape.h"

namespace {

using test::ListBytes;
using test::MeshTest;
using vyr::CVYRShape;
using vyr::D3DXVECTOR3;

std::vector<uint8_t> SaveList(CVYRShape& shape) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(shape.SaveLocalData(writer));
    return bytes;
}

// Hands the loader's result back unchecked, so that damaged lists can be expected to fail.
bool LoadList(CVYRShape& shape, const std::vector<uint8_t>& bytes) {
    vyr::io::Reader reader(bytes);
    return shape.LoadLocalData(reader);
}

// The file being read has these header words.
class MeshRecordTest : public MeshTest {
protected:
    // The header words live in the shared context, not in the record list, so they must be set
    // before LoadList. The default format lies past the format gate that VersionGates tests with
    // 0x01000305.
    void Loading(uint32_t version, uint32_t format = 0x01000399) {
        Context().m_bLoading = true;
        Context().m_FileHeader.dwVersion = version;
        Context().m_FileHeader.dwFormat = format;
    }
    // Runs before the base fixture is torn down, so the loading flag is off again by then.
    ~MeshRecordTest() override { Context().m_bLoading = false; }
};

TEST_F(MeshRecordTest, DefaultMeshWritesItsThirtySixRecordsInOrder) {
    CVYRShape shape;
    const std::vector<uint8_t> bytes = SaveList(shape);
    // 37 heads of 8 bytes, the end record included, make 296 bytes, and the payloads add 1014.
    ASSERT_EQ(bytes.size(), 1310u);

    // The order is part of the check and does not follow the tag numbers: 28 comes after 4, and 43
    // and 44 stand between 14 and 15.
    const struct {
        int32_t tag;
        int32_t size;
    } expected[] = {{1, 1},    {2, 148}, {3, 1},  {4, 148}, {28, 1}, {29, 148}, {30, 4}, {31, 1},
                    {32, 4},   {33, 1},  {34, 4}, {35, 4},  {36, 4}, {9, 4},    {10, 4}, {11, 4},
                    {12, 1},   {13, 64}, {14, 4}, {43, 4},  {44, 1}, {15, 40},  {16, 1}, {17, 40},
                    {18, 1},   {19, 40}, {20, 1}, {21, 68}, {22, 1}, {23, 4},   {25, 1}, {26, 64},
                    {27, 192}, {37, 4},  {45, 1}, {46, 1},  {0, 0}};
    size_t at = 0;
    for (const auto& record : expected) {
        int32_t head[2] = {};
        ASSERT_LE(at + 8, bytes.size());
        std::memcpy(head, bytes.data() + at, 8);
        EXPECT_EQ(head[0], record.tag) << "at " << at;
        EXPECT_EQ(head[1], record.size) << "tag " << record.tag;
        at += 8 + static_cast<size_t>(record.size);
    }
    EXPECT_EQ(at, bytes.size());

    // A few payloads as the layouts put them: the bump slot's descriptor (after tags 1 to 3),
    // the light-effect byte and the geometry ID.
    const uint8_t* bump = bytes.data() + 8 + 1 + 8 + 148 + 8 + 1 + 8;
    // The descriptor starts at byte 182: 9 bytes for tag 1, 156 for tag 2, 9 for tag 3 and the
    // 8-byte head of tag 4.
    int32_t poolIdx = 0;
    float amplitude = 0.0f;
    std::memcpy(&poolIdx, bump + 4, 4);
    std::memcpy(&amplitude, bump + 80, 4);
    EXPECT_EQ(poolIdx, -1);
    EXPECT_EQ(bump[8], 1);    // bMatrix
    EXPECT_EQ(bump[76], 1);   // bBumpTexture
    EXPECT_EQ(bump[112], 1);  // bDirty
    EXPECT_FLOAT_EQ(amplitude, 12.0f);
    // The 35 bytes behind bDirty must be written as zeros. Leftover memory there would make two
    // saves of equal meshes differ.
    for (int i = 113; i < 148; ++i) EXPECT_EQ(bump[i], 0) << i;
}

TEST_F(MeshRecordTest, ListSurvivesARoundTrip) {
    auto shape = NewSquare();
    shape->SetTransparencyFactor(0.25f);
    shape->EnableAlphaTest(true, 7, 0.5f);
    shape->EnableTwoSides(true);
    shape->m_bBlend = true;
    shape->m_LightMapWidth = 256;
    shape->m_fLampEmissiveFactor = 0.75f;
    shape->m_bGeomCenterDummy = true;
    shape->SetBumpMapRotation(1.25f);
    shape->m_Material.Power = 33.0f;
    const std::vector<uint8_t> bytes = SaveList(*shape);
    // The saver marked the unit the file needs.
    const std::vector<uint8_t>& usage = *Context().GeomSaveMarks();
    // The marks are indexed by pool index, not by geometry ID, and the size is checked first
    // because the next line reads at that index.
    ASSERT_GT(usage.size(), static_cast<size_t>(shape->m_GeomPoolIdx));
    EXPECT_EQ(usage[static_cast<size_t>(shape->m_GeomPoolIdx)], 1);

    CVYRShape copy;
    ASSERT_TRUE(LoadList(copy, bytes));
    EXPECT_EQ(copy.m_Color, shape->m_Color);
    EXPECT_TRUE(copy.m_bAlphaTest);
    EXPECT_EQ(copy.m_AlphaTestState[0], 7u);
    EXPECT_TRUE(copy.IsTwoSides());
    EXPECT_TRUE(copy.m_bBlend);
    EXPECT_EQ(copy.m_LightMapWidth, 256);
    EXPECT_FLOAT_EQ(copy.m_fLampEmissiveFactor, 0.75f);
    EXPECT_TRUE(copy.m_bGeomCenterDummy);
    EXPECT_FLOAT_EQ(copy.GetBumpMapRotation(), 1.25f);
    EXPECT_EQ(copy.m_GeomID, shape->m_GeomID);
    EXPECT_EQ(copy.m_TriCount, 2);
    // The power was set in the material, and the load must bring it into this separate field as
    // well.
    EXPECT_FLOAT_EQ(copy.m_fSpecularPower, 33.0f);
    EXPECT_TRUE(test::SameBytes(copy.m_OrigBoundBox, shape->m_OrigBoundBox));
    // Saving the copy again also covers the saved fields that are not compared one by one above.
    EXPECT_EQ(SaveList(copy), bytes);
    // The loaded mesh counts the file's reference, which the pool section holds; give it back
    // by hand here, where no pool section was read.
    copy.m_bGeomRegistered = false;
}

TEST_F(MeshRecordTest, BillboardIsNeverLitWhateverTheOrder) {
    const struct {
        uint8_t billboard;
        bool lit;
    } cases[] = {{1, false}, {0, true}};
    // Tag 12 is the billboard flag and tag 25 the light effect, which asks for light in both
    // cases. If the last record simply won, the billboard with tag 25 at the end would come out
    // lit.
    for (const auto& c : cases) {
        CVYRShape first;
        ASSERT_TRUE(LoadList(first, ListBytes().Byte(12, c.billboard).Byte(25, 1).End().Bytes()));
        EXPECT_EQ(first.m_bLightEffect, c.lit);
        first.m_bGeomRegistered = false;
        CVYRShape second;
        ASSERT_TRUE(LoadList(second, ListBytes().Byte(25, 1).Byte(12, c.billboard).End().Bytes()));
        EXPECT_EQ(second.m_bLightEffect, c.lit);
        second.m_bGeomRegistered = false;
    }
}

TEST_F(MeshRecordTest, ValuesAreCheckedAsTheyAreRead) {
    struct Unknown {
        uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    };
    CVYRShape shape;
    // Tags 24 and 99 are skipped by their stated size of 12 bytes. The records for tags 16 and 32
    // follow them on purpose: a skip of the wrong length would lose both.
    const auto bytes = ListBytes()
                           .Record(30, 1.7f)
                           .Record(24, Unknown())
                           .Record(99, Unknown())
                           .Byte(16, 7)  // a byte other than 0 and 1 is true
                           .Record(32, int32_t{3})
                           .End()
                           .Bytes();
    ASSERT_TRUE(LoadList(shape, bytes));
    // The stored 1.7 is cut to the upper limit of 1.
    EXPECT_FLOAT_EQ(shape.m_fEnvMapFactor, 1.0f);
    EXPECT_TRUE(shape.m_bBlend);
    EXPECT_EQ(shape.m_SubdivideFactor, 3);
    shape.m_bGeomRegistered = false;
}

TEST_F(MeshRecordTest, LegacyReflectionRecordsReachTheNodePart) {
    CVYRShape shape;
    // An entry from before the load shows that the record replaces the list instead of adding to
    // it.
    shape.m_ReflectList.push_back({77, -1});
    ListBytes list;
    // The size of 12 covers the count and two IDs of 4 bytes each. No indices are stored, so
    // loaded entries start with index -1.
    list.Byte(38, 1).Record(40, 0.3f).Raw(int32_t{39}).Raw(int32_t{12});
    list.Raw(uint32_t{2}).Raw(uint32_t{5}).Raw(uint32_t{9}).End();
    ASSERT_TRUE(LoadList(shape, list.Bytes()));
    EXPECT_TRUE(shape.m_bReflection);
    EXPECT_FLOAT_EQ(shape.m_ReflectionFactor, 0.3f);
    ASSERT_EQ(shape.m_ReflectList.size(), 2u);
    EXPECT_EQ(shape.m_ReflectList[0].ID, 5u);
    EXPECT_EQ(shape.m_ReflectList[1].Idx, -1);

    ListBytes empty;
    empty.Raw(int32_t{39}).Raw(int32_t{4}).Raw(uint32_t{0}).End();
    ASSERT_TRUE(LoadList(shape, empty.Bytes()));
    EXPECT_TRUE(shape.m_ReflectList.empty());
    shape.m_bGeomRegistered = false;
}

TEST_F(MeshRecordTest, CutOrDamagedListsEndTheLoadWithFalse) {
    const std::vector<uint8_t> good = SaveList(*NewSquare());
    // The first cut at byte 100 falls in the payload of tag 2, which covers bytes 17 to 164. The
    // count 0x40000000 times 4 bytes is 2 to the power of 32, which wraps to 0 in 32 bits, so a
    // size check has to avoid that product. A size of -8 would lead back to the start of the same
    // record and repeat it forever.
    const std::vector<std::vector<uint8_t>> damaged = {
        // cut inside a payload, and before the end record
        std::vector<uint8_t>(good.begin(), good.begin() + 100),
        std::vector<uint8_t>(good.begin(), good.end() - 8),
        // a count of reflected nodes beyond the bytes that remain
        ListBytes().Raw(int32_t{39}).Raw(int32_t{4}).Raw(uint32_t{0x40000000}).End().Bytes(),
        // an unknown record longer than the stream, and one of negative size
        ListBytes().Raw(int32_t{99}).Raw(int32_t{1000}).End().Bytes(),
        ListBytes().Raw(int32_t{99}).Raw(int32_t{-8}).End().Bytes(),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        CVYRShape shape;
        EXPECT_FALSE(LoadList(shape, damaged[i])) << i;
        // A failed load leaves the mesh unregistered, so unlike after a good load there is no flag
        // to clear.
        EXPECT_FALSE(shape.m_bGeomRegistered) << i;
    }
    EXPECT_TRUE(m_Log.Contains("CVYRShape->LoadLocalData()"));
}

TEST_F(MeshRecordTest, VersionGates) {
    vyr::TEX_DESC moved;
    moved.Scale = D3DXVECTOR3(2.0f, 2.0f, 2.0f);
    moved.Rotation = 1.0f;
    moved.bMatrix = 0;
    moved.bDirty = 0;
    moved.Matrix._41 = 3.0f;
    const auto slots = ListBytes().Record(2, moved).Record(4, moved).Record(29, moved).End();
    // 0x0009001D is the last version whose scale and rotation are put back to 1 and 0; one version
    // later they are kept. The format gate is separate: 0x01000305 resets the matrices of the bump
    // and environment slots and leaves scale and rotation alone.
    const struct {
        uint32_t version;
        uint32_t format;
        bool reset;
        bool matrixReset;
    } cases[] = {{0x0009001D, 0x01000399, true, false},
                 {0x0009001E, 0x01000399, false, false},
                 {0x0009002C, 0x01000305, false, true}};
    for (const auto& c : cases) {
        Loading(c.version, c.format);
        CVYRShape shape;
        ASSERT_TRUE(LoadList(shape, slots.Bytes()));
        for (const vyr::TEX_DESC* slot : {&shape.m_TexDesc, &shape.m_BumpDesc, &shape.m_EnvDesc}) {
            EXPECT_EQ(slot->Scale.x, c.reset ? 1.0f : 2.0f) << std::hex << c.version;
            EXPECT_EQ(slot->Rotation, c.reset ? 0.0f : 1.0f);
            // Stored as 0, this flag comes back as 1 in every case, whatever the version or
            // format.
            EXPECT_EQ(slot->bMatrix, 1);
        }
        EXPECT_EQ(shape.m_TexDesc.bDirty, 1);
        EXPECT_EQ(shape.m_BumpDesc.bDirty, 1);
        EXPECT_EQ(shape.m_TexDesc.Matrix._41, 3.0f);  // the base slot keeps its matrix
        EXPECT_EQ(shape.m_BumpDesc.Matrix._41, c.matrixReset ? 0.0f : 3.0f);
        EXPECT_EQ(shape.m_EnvDesc.Matrix._41, c.matrixReset ? 0.0f : 3.0f);
        shape.m_bGeomRegistered = false;
    }

    // Files up to 0x00090006 take the geometry box from the node's own box.
    vyr::BOUNDBOX stored = vyr::VYR_MakeBoundBox(D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(2, 2, 2));
    const auto box = ListBytes().Record(27, stored).End();
    for (const uint32_t version : {0x00090006u, 0x00090007u}) {
        Loading(version);
        CVYRShape shape;
        // Must be set before the load, which copies from it for the older version. The corners
        // differ, 5 here and 1 in the record, so the result tells which box was used.
        shape.m_BoundBox = vyr::VYR_MakeBoundBox(D3DXVECTOR3(5, 5, 5), D3DXVECTOR3(6, 6, 6));
        ASSERT_TRUE(LoadList(shape, box.Bytes()));
        EXPECT_EQ(shape.m_OrigBoundBox.m_Corner[0].x, version == 0x00090006u ? 5.0f : 1.0f);
        shape.m_bGeomRegistered = false;
    }
}

}  // namespace
