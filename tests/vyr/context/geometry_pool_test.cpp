/*
 * Exercises the geometry pool with a GL context present: reference counts and lookups by ID,
 * reading and writing the pool's file section, and the GL buffers made from its units. Sections
 * are written byte by byte, or units are built in memory, and go through the fixture's pool; the
 * tests then look at the units, buffer sizes, pixels and log. The pool, ID counter, mapping and
 * progress count live in the fixture, so several loads in one test act on the same state. A load
 * without merge empties the pool first, while a merge load appends to it.
 */
#include "vyr/context/geometry_pool.h"
#include "vyr/context/geometry_shadow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/context/geometry_builder.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/program.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace test {
namespace {

using vyr::GEOMETRY_UNIT;
using vyr::GeometryPool;

// Units are read with a shadow flag byte at the first version and without one at the second.
constexpr uint32_t kLaterVersion = 0x0009002C;
constexpr uint32_t kOldVersion = 0x0009000B;

GLint BufferSize(GLuint buffer, GLenum target = GL_ARRAY_BUFFER) {
    // A failed query leaves the size untouched, so -1 means that there was no buffer to measure
    // and cannot be mistaken for an empty one.
    GLint size = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

// Vertices of a format as consecutive floats 0, 1, 2, ... (each vertex `floats` long).
std::vector<uint8_t> CountingVertices(int vertices, int floats) {
    // Four bytes a float: 3 vertices of 10 floats give 120 bytes, and vertex v begins with the
    // value 10 * v, which lets a test tell from the numbers which part of a vertex was kept.
    std::vector<uint8_t> bytes(static_cast<size_t>(vertices * floats) * 4);
    for (int i = 0; i < vertices * floats; ++i) {
        const auto value = static_cast<float>(i);
        std::memcpy(bytes.data() + 4 * i, &value, 4);
    }
    return bytes;
}

// One unit of the section: ID, reference count, FVF, the two descriptions and their data.
void PutUnit(ByteBuilder& bytes, int32_t id, int32_t refs, uint32_t fvf,
             const std::vector<uint8_t>& vertices, const std::vector<uint16_t>& indices) {
    // Stops after the indices. The caller appends the shadow flag byte and, if that is not 0, the
    // shadow data.
    bytes.I32(id).I32(refs).U32(fvf);
    // The size is in bytes, and the reader gets its vertex count from it. The FVF stands here a
    // second time, and the 8 comes back as VBDesc.Usage.
    bytes.U32(0).U32(1).U32(8).U32(1).U32(static_cast<uint32_t>(vertices.size())).U32(fvf);
    bytes.Raw(vertices);
    // 101 marks 16-bit indices, so the size is two bytes for each.
    bytes.U32(101).U32(2).U32(8).U32(1).U32(static_cast<uint32_t>(2 * indices.size()));
    for (const uint16_t index : indices) bytes.U16(index);
}

// Holds one pool and what a load reads and writes besides it. Tests change m_Device or m_NextID
// before a load to steer it.
class GeometryPoolTest : public ::testing::Test {
protected:
    GeometryPoolTest() {
        // The query needs a current context. m_Gl is a member, so it already exists when this body
        // runs.
        const vyr::gl::DeviceCaps& caps = vyr::gl::QueryDeviceCaps();
        m_Device = {caps.vertexArrayObjects, caps.uintIndices};
    }
    // Runs before the members are destroyed, so the units' GL objects are deleted while the
    // context still exists.
    ~GeometryPoolTest() override { m_Pool.Clear(); }

    bool Load(const std::vector<uint8_t>& bytes, bool merge = false,
              uint32_t version = kLaterVersion) {
        vyr::io::Reader reader(bytes);
        // The counter and the mapping are the fixture's own: a merge load advances m_NextID and
        // leaves its ID pairs in m_Mapping, where the test reads them. The callback counts the
        // entries read.
        const vyr::PoolLoad load{.fileVersion = version,
                                 .merge = merge,
                                 .nextID = m_NextID,
                                 .mapping = m_Mapping,
                                 .onEntryRead = [this] { ++m_Progress; }};
        return m_Pool.Load(reader, load, m_Device);
    }

    // Declared before the pool so that it is constructed first and destroyed last.
    GlContext m_Gl;
    CapturedLog m_Log;
    GeometryPool m_Pool;
    vyr::GeometryDevice m_Device;
    int32_t m_NextID = 0;
    std::vector<vyr::ID_MAPPING> m_Mapping;
    int m_Progress = 0;
};

// A right triangle in the plane z = 0, with 36 bytes of vertices and 6 of indices. It has no GL
// buffers until a test makes them.
GEOMETRY_UNIT Triangle(int32_t id, int32_t refs) {
    GEOMETRY_UNIT unit = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    unit.ID = id;
    unit.RefCount = refs;
    return unit;
}

TEST_F(GeometryPoolTest, ReferencesAndLookupsFollowTheUnitsAsTheyMoveDown) {
    ASSERT_TRUE(m_Gl.IsValid());
    for (int32_t id : {10, 11, 12}) {
        // Unit 10 starts with two references, so that its first removal below only lowers the
        // count and its second takes it out.
        GEOMETRY_UNIT unit = Triangle(id, id == 10 ? 2 : 1);
        ASSERT_TRUE(GeometryPool::CreateGLResources(unit, m_Device));
        EXPECT_EQ(m_Pool.Register(unit), id - 10);
    }
    // An ID that is not in the pool and an index outside it both give -1, and the buffer of such
    // an index is 0, GL's name for no buffer.
    EXPECT_EQ(m_Pool.FindIdx(-5), -1);
    EXPECT_EQ(m_Pool.FindIdx(12), 2);
    EXPECT_EQ(m_Pool.GetID(3), -1);
    EXPECT_EQ(m_Pool.GetID(-1), -1);
    EXPECT_EQ(m_Pool.GetVB(7), 0u);
    EXPECT_EQ(m_Pool.At(0)->bShadowReady, 1);  // registered units are prepared

    // Unit 11 now has two references. An ID that is not there is refused by AddRef and Remove
    // alike.
    EXPECT_TRUE(m_Pool.AddRef(11));
    EXPECT_FALSE(m_Pool.AddRef(99));
    EXPECT_FALSE(m_Pool.Remove(99));

    // Count 2: one removal keeps the unit.
    EXPECT_TRUE(m_Pool.Remove(10));
    EXPECT_EQ(m_Pool.FindIdx(10), 0);
    EXPECT_EQ(m_Pool.At(0)->RefCount, 1);

    GEOMETRY_UNIT copy;
    ASSERT_TRUE(m_Pool.GetUnit(0, copy));
    // The name is noted while the unit is still in the pool. The last removal deletes the GL
    // buffer even though a copy of the unit still carries its name.
    const GLuint buffer = copy.VBO;
    EXPECT_TRUE(glIsBuffer(buffer));
    EXPECT_TRUE(m_Pool.Remove(10));
    EXPECT_FALSE(glIsBuffer(buffer));
    // A holder that cached index 1 for unit 11 sees another ID there and looks again.
    EXPECT_EQ(m_Pool.GetID(1), 12);
    // Units behind the removed one move down by one place: 11 goes from index 1 to 0 and 12 from 2
    // to 1. IDs stay valid over a removal, indices do not.
    EXPECT_EQ(m_Pool.FindIdx(11), 0);
    EXPECT_EQ(m_Pool.Size(), 2u);
    // The copy still has the arrays.
    EXPECT_EQ(copy.Vertices.size(), 36u);

    // More removals than references keep the unit.
    ASSERT_EQ(m_Pool.Register(Triangle(13, 0)), 2);
    EXPECT_TRUE(m_Pool.Remove(13));
    EXPECT_EQ(m_Pool.FindIdx(13), 2);
    EXPECT_EQ(m_Pool.At(2)->RefCount, -1);

    // Three units are present, so index 3 is the first one out of range for both GetUnit and
    // SetUnit.
    EXPECT_FALSE(m_Pool.GetUnit(3, copy));
    GEOMETRY_UNIT replacement = Triangle(40, 1);
    EXPECT_FALSE(m_Pool.SetUnit(3, replacement));
    // Putting a unit with another ID into a place must renew the lookup too: 40 is found there and
    // 13 no longer.
    EXPECT_TRUE(m_Pool.SetUnit(2, replacement));
    EXPECT_EQ(m_Pool.FindIdx(40), 2);
    EXPECT_EQ(m_Pool.FindIdx(13), -1);
    EXPECT_TRUE(m_Pool.Remove(12));
    EXPECT_EQ(m_Pool.FindIdx(40), 1);
}

TEST_F(GeometryPoolTest, WhereTwoUnitsShareAnIDTheLowerIndexWins) {
    for (int32_t id : {1, 2, 3}) ASSERT_GE(m_Pool.Register(Triangle(id, 1)), 0);
    // The pool now holds the IDs 1, 2, 1, and a lookup of 1 has two candidates.
    ASSERT_TRUE(m_Pool.SetUnit(2, Triangle(1, 1)));
    EXPECT_EQ(m_Pool.FindIdx(1), 0);
    EXPECT_EQ(m_Pool.FindIdx(3), -1);
    // Removing the first leaves the second to be found, one place lower.
    EXPECT_TRUE(m_Pool.Remove(1));
    EXPECT_EQ(m_Pool.FindIdx(1), 1);
    EXPECT_EQ(m_Pool.FindIdx(2), 0);
    // The IDs are now 2, 1, 1, so the unit just added at index 2 must not hide the one at index 1.
    ASSERT_GE(m_Pool.Register(Triangle(1, 1)), 0);
    EXPECT_EQ(m_Pool.FindIdx(1), 1);
}

TEST_F(GeometryPoolTest, RefusesToRegisterAUnitWhoseIndicesPassItsVertices) {
    // Three vertices allow the indices 0 to 2. A refused unit gives -1, leaves the pool as it was
    // and writes to the log.
    GEOMETRY_UNIT unit = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3});
    EXPECT_EQ(m_Pool.Register(unit), -1);
    EXPECT_EQ(m_Pool.Size(), 0u);
    EXPECT_TRUE(m_Log.Contains("damaged"));
}

TEST_F(GeometryPoolTest, ReadsASectionPutTogetherByHand) {
    ByteBuilder bytes;
    // The section opens with its unit count. The four units follow directly on one another, so one
    // misread length would shift those after it.
    bytes.U32(4);
    // A triangle of positions without shadow data: the weld runs.
    PutUnit(bytes, 3, 1, 2, CountingVertices(3, 3), {0, 1, 2});
    bytes.U8(0);
    // A retired two-set format: 40-byte vertices keep their first 32 bytes.
    PutUnit(bytes, 4, 2, 530, CountingVertices(3, 10), {2, 1, 0});
    bytes.U8(0);
    // Position, normal, texture set, tangent: kept as it is.
    PutUnit(bytes, 5, 1, 262674, CountingVertices(3, 11), {0, 1, 2});
    bytes.U8(0);
    // Stored shadow data behind a flag byte of 2 (taken as 1); the triangle's padding is
    // dropped.
    PutUnit(bytes, 6, 1, 2, CountingVertices(3, 3), {0, 1, 2});
    bytes.U8(2).U32(3);
    // The three welded positions (0, 0, 0), (1, 0, 0) and (0, 1, 0) come first with w = 1, then
    // again with w = 0. They differ from the unit's vertices, which begin with (0, 1, 2), so a
    // weld of those vertices could not have given them.
    for (float p : {0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f}) bytes.F32(p);
    for (float p : {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f}) bytes.F32(p);
    // One triangle: a flag byte, three padding bytes with marks in them, then three 32-bit
    // indices. Its normal follows.
    bytes.U32(1).U8(1).U8(0xAA).U8(0xBB).U8(0xCC).I32(0).I32(1).I32(2);
    bytes.F32(0).F32(0).F32(1);

    ASSERT_TRUE(Load(bytes.Bytes()));
    ASSERT_EQ(m_Pool.Size(), 4u);
    EXPECT_EQ(m_Progress, 4);

    const GEOMETRY_UNIT& plain = *m_Pool.At(0);
    EXPECT_EQ(plain.ID, 3);
    EXPECT_EQ(plain.VtxCount, 3);
    EXPECT_EQ(plain.IdxCount, 3);
    EXPECT_EQ(plain.PrimCount, 1);
    EXPECT_EQ(plain.IdxFormat, vyr::_D3DFORMAT::Index16);
    EXPECT_EQ(plain.VBDesc.Usage, 8u);
    EXPECT_EQ(plain.bShadowReady, 1);
    EXPECT_EQ(plain.ShadowVtxCount, 3);
    // Three vertices of 12 bytes and three indices of 2.
    EXPECT_EQ(BufferSize(plain.VBO), 36);
    EXPECT_EQ(BufferSize(plain.IBO, GL_ELEMENT_ARRAY_BUFFER), 6);
    EXPECT_EQ(plain.VAO != 0, m_Device.vertexArrays);

    const GEOMETRY_UNIT& retired = *m_Pool.At(1);
    // The unit takes the reduced format while its description keeps the one from the file. The
    // description's size does follow the new data: 3 x 32 = 96 bytes.
    EXPECT_EQ(retired.FVF, 274u);
    EXPECT_EQ(retired.VBDesc.FVF, 530u);
    EXPECT_EQ(retired.Stride, 32);
    EXPECT_EQ(retired.VtxCount, 3);
    EXPECT_EQ(retired.VBDesc.Size, 96u);
    EXPECT_EQ(retired.RefCount, 2);
    float second[8];
    // Offset 32 is the second vertex after packing. It held floats 10 to 19 in the section, of
    // which 18 and 19 are dropped.
    std::memcpy(second, retired.Vertices.data() + 32, sizeof second);
    EXPECT_EQ(second[0], 10.0f);  // the second vertex began at float 10
    EXPECT_EQ(second[7], 17.0f);
    EXPECT_EQ(BufferSize(retired.VBO), 96);

    const GEOMETRY_UNIT& tangent = *m_Pool.At(2);
    EXPECT_EQ(tangent.FVF, 262674u);
    EXPECT_EQ(tangent.Stride, 44);
    EXPECT_EQ(tangent.VtxCount, 3);
    EXPECT_EQ(BufferSize(tangent.VBO), 132);

    const GEOMETRY_UNIT& stored = *m_Pool.At(3);
    EXPECT_EQ(stored.bShadowReady, 1);
    EXPECT_EQ(stored.ShadowVtxCount, 3);
    EXPECT_EQ(stored.ShadowTriCount, 1);
    // A flag the weld does not set: the arrays are kept as read.
    EXPECT_FALSE(vyr::ShadowData(stored).Derived());
    EXPECT_EQ(stored.Triangles[0].m_Flag, 1);
    EXPECT_EQ(stored.Triangles[0].m_Reserved[0], 0);
    EXPECT_EQ(stored.Triangles[0].m_Vtx2, 2);
    EXPECT_EQ(stored.bPlanar, 1);
    // The unit's own vertices lie on one line and have no plane; c = 1 fits the stored triangle.
    EXPECT_FLOAT_EQ(stored.Plane.c, 1.0f);
}

// One unit with stored shadow data, in the form of files before and after the flag byte.
std::vector<uint8_t> OneUnitSection(bool withFlag, int32_t triangleIndex = 2, uint32_t fvf = 2,
                                    uint16_t lastIndex = 2, uint32_t indexFormat = 101) {
    // With the defaults the section is well formed. Each argument spoils or changes one thing, so
    // a failing load can be put down to it.
    ByteBuilder bytes;
    bytes.U32(1);
    bytes.I32(0).I32(1).U32(fvf);
    bytes.U32(0).U32(0).U32(0).U32(0).U32(36).U32(fvf).Raw(CountingVertices(3, 3));
    bytes.U32(indexFormat).U32(0).U32(0).U32(0).U32(6).U16(0).U16(1).U16(lastIndex);
    // Each welded position takes 32 bytes, two vectors of four floats. The four zero bytes are the
    // triangle's flag and padding, the last twelve its normal.
    if (withFlag)
        bytes.U8(1).U32(3).Zeros(3 * 32).U32(1).Zeros(4).I32(0).I32(1).I32(triangleIndex).Zeros(12);
    return bytes.Bytes();
}

TEST_F(GeometryPoolTest, TheShadowFlagByteFollowsTheFileVersion) {
    EXPECT_TRUE(Load(OneUnitSection(false), false, kOldVersion));
    EXPECT_EQ(m_Pool.At(0)->bShadowReady, 1);  // prepared here
    EXPECT_TRUE(vyr::ShadowData(*m_Pool.At(0)).Derived());
    // Without the flag byte a later file's unit is cut short.
    EXPECT_FALSE(Load(OneUnitSection(false), false, kLaterVersion));
    EXPECT_TRUE(Load(OneUnitSection(true), false, kLaterVersion));
    // Taken from the file: zero positions are not the vertices', so the arrays stay.
    EXPECT_FALSE(vyr::ShadowData(*m_Pool.At(0)).Derived());
    // Three positions, each stored twice.
    EXPECT_EQ(m_Pool.At(0)->ShadowVertices.size(), 6u);
}

TEST_F(GeometryPoolTest, DamagedSectionsEndTheLoadWithFalse) {
    const std::vector<uint8_t> whole = OneUnitSection(true);
    // Cut anywhere: refused, never a crash or a success.
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_FALSE(Load(cut)) << length;
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> huge = whole;
    // With the lowest byte first, the count becomes 0x7F0000FF, far more units than the bytes
    // could hold.
    huge[0] = 0xFF;
    huge[3] = 0x7F;
    const Case cases[] = {
        {"unknown vertex format", OneUnitSection(true, 2, 3)},
        {"index beyond the vertices", OneUnitSection(true, 2, 2, 3)},
        {"stored triangle beyond the welded positions", OneUnitSection(true, 3)},
        {"negative stored index", OneUnitSection(true, -1)},
        {"unknown index format", OneUnitSection(true, 2, 2, 2, 0)},
        {"count beyond the bytes", huge},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.bytes)) << c.name;
        // Each section holds a single unit, so a failed load must leave nothing behind, not even a
        // half-read entry.
        EXPECT_EQ(m_Pool.Size(), 0u) << c.name;
    }

    // What was read before the damage stays.
    ByteBuilder two;
    two.U32(2);
    const std::vector<uint8_t> good = OneUnitSection(true);
    // Skips the four bytes of the section's own count, since the two units share the count written
    // above.
    two.Raw(std::vector<uint8_t>(good.begin() + 4, good.end()));
    const std::vector<uint8_t> bad = OneUnitSection(true, 2, 2, 7);
    two.Raw(std::vector<uint8_t>(bad.begin() + 4, bad.end()));
    EXPECT_FALSE(Load(two.Bytes()));
    // A caller cannot take false to mean an empty pool: the sound first unit is still there.
    EXPECT_EQ(m_Pool.Size(), 1u);
}

TEST_F(GeometryPoolTest, AMergeLoadRenumbersAndMapsItsUnits) {
    ASSERT_TRUE(Load(OneUnitSection(true)));
    // Both sections store their unit under ID 0. The merged one takes 7 from the counter, which
    // moves on to 8, and the mapping records the pair 0 and 7.
    m_NextID = 7;
    ASSERT_TRUE(Load(OneUnitSection(true), true));
    ASSERT_EQ(m_Pool.Size(), 2u);
    EXPECT_EQ(m_Pool.GetID(0), 0);
    EXPECT_EQ(m_Pool.GetID(1), 7);
    EXPECT_EQ(m_NextID, 8);
    ASSERT_EQ(m_Mapping.size(), 1u);
    EXPECT_EQ(m_Mapping[0].OldID, 0);
    EXPECT_EQ(m_Mapping[0].NewID, 7);
    // A replacing load empties the pool first and leaves the counter alone.
    ASSERT_TRUE(Load(OneUnitSection(true)));
    EXPECT_EQ(m_Pool.Size(), 1u);
    EXPECT_EQ(m_NextID, 8);
}

TEST_F(GeometryPoolTest, ThirtyTwoBitUnitsWithoutDeviceSupportAreKeptWithoutBuffers) {
    // Has to come before the load, which hands m_Device to the pool.
    m_Device.uintIndices = false;
    ByteBuilder bytes;
    bytes.U32(1).I32(0).I32(1).U32(2);
    bytes.U32(0).U32(0).U32(0).U32(0).U32(36).U32(2).Raw(CountingVertices(3, 3));
    // 102 marks 32-bit indices, so three of them take 12 bytes. The closing 0 says that no shadow
    // data follows.
    bytes.U32(102).U32(0).U32(0).U32(0).U32(12).U32(0).U32(1).U32(2).U8(0);
    ASSERT_TRUE(Load(bytes.Bytes()));
    const GEOMETRY_UNIT& unit = *m_Pool.At(0);
    EXPECT_EQ(unit.IdxFormat, vyr::_D3DFORMAT::Index32);
    EXPECT_EQ(unit.IdxSize, 4);
    EXPECT_EQ(unit.IdxCount, 3);
    EXPECT_EQ(unit.VBO, 0u);
    EXPECT_EQ(unit.IBO, 0u);
    EXPECT_TRUE(m_Log.Contains("VYR Error: index count(3) exceed 65535!(GUID=0)"));
    // The weld works on the arrays in memory and does not depend on the GL buffers.
    EXPECT_EQ(unit.bShadowReady, 1);
}

TEST_F(GeometryPoolTest, SavesTheReferencedUnitsAsTheSectionStoresThem) {
    for (int32_t id : {0, 1, 2}) ASSERT_GE(m_Pool.Register(Triangle(id, 1)), 0);
    // Marks go by pool index, not by ID. An index past their end counts as unmarked, so unit 1
    // alone is written.
    const std::vector<uint8_t> marks = {0, 1};  // the third index has no mark either
    std::vector<uint8_t> saved;
    {
        vyr::io::Writer writer(saved);
        int32_t last = -1;
        ASSERT_TRUE(m_Pool.Save(writer, marks, [&](int32_t percent) { last = percent; }));
        // The division is between whole numbers: 35 / 3 gives 11.
        EXPECT_EQ(last, 21);  // 10 + 35 x 1 / 3
    }

    ByteBuilder expected;
    ByteBuilder payload;
    payload.U32(1).I32(1).I32(1).U32(2);
    // MakeUnit fills in only the size and FVF of this description, so the four numbers before them
    // are written as 0.
    payload.U32(0).U32(0).U32(0).U32(0).U32(36).U32(2);
    for (float p : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) payload.F32(p);
    payload.U32(101).U32(0).U32(0).U32(0).U32(6).U16(0).U16(1).U16(2);
    payload.U8(1).U32(3);
    for (float p : {0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 1.f}) payload.F32(p);
    for (float p : {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f}) payload.F32(p);
    // The 32-bit 0 covers the triangle's flag byte and its three padding bytes.
    payload.U32(1).U32(0).I32(0).I32(1).I32(2).F32(0).F32(0).F32(1);
    // The section is preceded by the number 7 and the payload's length in bytes.
    expected.I32(7).I32(static_cast<int32_t>(payload.Size())).Raw(payload.Bytes());
    EXPECT_EQ(saved, expected.Bytes());

    // And back: the payload loads as the unit it came from.
    const std::vector<uint8_t> section(saved.begin() + 8, saved.end());
    ASSERT_TRUE(Load(section));
    ASSERT_EQ(m_Pool.Size(), 1u);
    EXPECT_EQ(m_Pool.At(0)->ID, 1);
    EXPECT_EQ(m_Pool.At(0)->ShadowTriCount, 1);
    // Its shadow data is what the weld gives: the map is kept, and written again the same.
    EXPECT_TRUE(vyr::ShadowData(*m_Pool.At(0)).Derived());
    std::vector<uint8_t> again;
    {
        vyr::io::Writer writer(again);
        // The load replaced the three units by one, which now has index 0.
        const std::vector<uint8_t> one = {1};
        ASSERT_TRUE(m_Pool.Save(writer, one));
    }
    // The arrays rebuilt from the map must match those in the first save byte for byte.
    EXPECT_EQ(again, saved);
}

TEST_F(GeometryPoolTest, ASaveOfADamagedUnitFails) {
    GEOMETRY_UNIT unit = Triangle(0, 1);
    ASSERT_EQ(m_Pool.Register(unit), 0);
    GEOMETRY_UNIT damaged;
    ASSERT_TRUE(m_Pool.GetUnit(0, damaged));
    // The description now claims 1000 bytes where the array has 36. SetUnit accepts that, and Save
    // is the one to refuse it.
    damaged.VBDesc.Size = 1000;
    ASSERT_TRUE(m_Pool.SetUnit(0, damaged));
    std::vector<uint8_t> saved;
    vyr::io::Writer writer(saved);
    const std::vector<uint8_t> marks = {1};
    EXPECT_FALSE(m_Pool.Save(writer, marks));
}

TEST_F(GeometryPoolTest, TheBuffersDrawTheMesh) {
    // Ties the shader's input to the location that the vertex setup uses for positions; the draw
    // would otherwise depend on the linker's choice.
    const vyr::gl::AttribBinding attributes[] = {{vyr::VertexAttrib::Position, "position"}};
    const vyr::gl::Program program = vyr::gl::BuildProgram(
        "attribute vec3 position; void main() { gl_Position = vec4(position, 1.0); }",
        "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }",
        attributes);
    ASSERT_TRUE(program);
    // Over the whole frame.
    GEOMETRY_UNIT unit = MakeUnit({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}}, {0, 1, 2});
    // Where the device has no vertex array objects, both passes take the plain path.
    for (const bool vertexArrays : {false, m_Device.vertexArrays}) {
        vyr::GeometryDevice device = m_Device;
        device.vertexArrays = vertexArrays;
        ASSERT_TRUE(GeometryPool::CreateGLResources(unit, device));
        EXPECT_EQ(unit.VAO != 0, vertexArrays);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program.Get());
        // A vertex array object already holds the attribute setup. Without one, the vertex buffer
        // must be bound before the attributes are set, as they refer to the buffer bound at that
        // moment.
        if (unit.VAO != 0) {
            vyr::gl::BindVertexArray(unit.VAO);
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, unit.VBO);
            vyr::VYR_SetGLVertexAttrib(unit.FVF);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unit.IBO);
        glDrawElements(GL_TRIANGLES, unit.IdxCount, GL_UNSIGNED_SHORT, nullptr);
        // Released first, because the element buffer binding is part of the vertex array object
        // and unbinding it afterwards must not change that object.
        vyr::gl::BindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        EXPECT_EQ(m_Gl.PixelAt(32, 32), Rgba(255, 0, 0)) << vertexArrays;
        // The unit is not in the pool, so the fixture's Clear would not free its buffers.
        GeometryPool::DeleteGLResources(unit);
    }
}

TEST_F(GeometryPoolTest, RebuildsItsBuffersInANewContext) {
    ASSERT_TRUE(Load(OneUnitSection(true)));
    // The GL objects go with the old context, so the capabilities are queried again and the
    // buffers filled from the arrays that the units keep in memory.
    m_Gl.Lose();
    vyr::gl::QueryDeviceCaps();
    m_Pool.RebuildGLResources(m_Device);
    EXPECT_EQ(BufferSize(m_Pool.At(0)->VBO), 36);
    EXPECT_EQ(BufferSize(m_Pool.At(0)->IBO, GL_ELEMENT_ARRAY_BUFFER), 6);
}

}  // namespace
}  // namespace test
