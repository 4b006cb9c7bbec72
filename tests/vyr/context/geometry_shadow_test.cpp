/*
 * Checks the two forms a unit's shadow data can take: arrays of welded positions and triangles, or
 * a map from the mesh's own vertices and indices that yields the same values. Helpers build
 * meshes, weld them by hand into the array form, and pass units through the stored byte form. The
 * tests then compare bytes: both forms must write the same stream, and a stream that is read must
 * be written back unchanged whichever form it ended in. The later tests damage maps and indices to
 * check the bounds of single reads, and hold the triangle walk to the results of those reads.
 */
#include "vyr/context/geometry_shadow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "tests/vyr/context/geometry_builder.h"
#include "vyr/context/geometry_preparation.h"

namespace test {
namespace {

using vyr::D3DXVECTOR3;
using vyr::D3DXVECTOR4;
using vyr::GEOMETRY_UNIT;
using vyr::HVYRRET;

// The stored bytes serve as the common measure of both forms, since a derived unit and one that
// holds arrays can't be compared member by member.
std::vector<uint8_t> Written(const GEOMETRY_UNIT& unit) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    vyr::WriteShadowData(writer, unit);
    EXPECT_TRUE(writer.Ok());
    return bytes;
}

// The same unit with its stored shadow data read from bytes.
GEOMETRY_UNIT ReadInto(GEOMETRY_UNIT unit, const std::vector<uint8_t>& bytes) {
    // The unit comes by value and drops its own shadow arrays first, so whatever it holds
    // afterwards came from the bytes. bWeldIdentity is not cleared here: a caller that passes a
    // prepared grid hands in 1, and an expected 0 shows that the read itself reset it.
    unit.ShadowVertices.Reset();
    unit.Triangles.Reset();
    unit.WeldOfVertex.Reset();
    unit.WeldKeys.Reset();
    vyr::io::Reader reader(bytes);
    EXPECT_TRUE(vyr::ReadShadowData(reader, unit));
    // The read must consume the stream exactly; leftover bytes would mean that the counts and the
    // block sizes disagree.
    EXPECT_EQ(reader.Remaining(), 0u);
    unit.bShadowReady = 1;
    return unit;
}

// A grid of side x side quads with a bump, 32-bit indices: more positions and triangles than
// one piece of the stored blocks.
GEOMETRY_UNIT Grid(int side) {
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> indices;
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            // Each (x, y) pair occurs once, so no two vertices share a position and the weld has
            // nothing to merge.
            positions.emplace_back(0.1f * static_cast<float>(x), 0.1f * static_cast<float>(y),
                                   0.05f * std::sin(0.3f * static_cast<float>(x * y)));
        }
    }
    const auto row = static_cast<uint32_t>(side + 1);
    for (uint32_t y = 0; y < static_cast<uint32_t>(side); ++y) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(side); ++x) {
            const uint32_t a = y * row + x;
            // Two triangles share the diagonal from a to a + row + 1. With side 1, row is 2 and
            // the quad gives 0, 1, 3 and 0, 3, 2.
            indices.insert(indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    return MakeUnit(positions, indices, vyr::_D3DFORMAT::Index32);
}

// The weld of the arrays themselves, as units built by hand hold them.
GEOMETRY_UNIT RawWeld(GEOMETRY_UNIT unit) {
    const size_t vertices = static_cast<size_t>(unit.VtxCount);
    unit.ShadowVertices = vyr::SharedArray<D3DXVECTOR4>::Allocate(vertices);
    for (size_t v = 0; v < vertices; ++v) {
        float xyz[3];
        // Only the 12 bytes of the position are taken, stepping by the unit's stride, so vertices
        // with further members work too.
        std::memcpy(xyz, unit.Vertices.data() + v * static_cast<size_t>(unit.Stride), 12);
        unit.ShadowVertices[v] = D3DXVECTOR4(xyz[0], xyz[1], xyz[2], 1.0f);
    }
    // Whole triangles only: one or two indices left over at the end are ignored.
    const size_t triangles = static_cast<size_t>(unit.IdxCount / 3);
    unit.Triangles = vyr::SharedArray<vyr::CTriangle>::Allocate(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        unit.Triangles[t].m_Vtx0 =
            static_cast<int32_t>(vyr::IndexAt(unit.Indices.data(), unit.IdxFormat, 3 * t));
        unit.Triangles[t].m_Vtx1 =
            static_cast<int32_t>(vyr::IndexAt(unit.Indices.data(), unit.IdxFormat, 3 * t + 1));
        unit.Triangles[t].m_Vtx2 =
            static_cast<int32_t>(vyr::IndexAt(unit.Indices.data(), unit.IdxFormat, 3 * t + 2));
    }
    // Until here there is one entry per mesh vertex. Afterwards the first ShadowVtxCount entries
    // are the welded positions and as many extruded copies follow, which the tests below rely on
    // when they index the array.
    EXPECT_EQ(vyr::ProcessGeomForShadowVolume(unit), HVYRRET::Ok);
    return unit;
}

// Compares bits rather than values, so 0.0 and -0.0 count as different and a NaN equals itself.
bool SameBits(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// The unit with vertices of 32 bytes (position, normal, texture coordinates), the bytes after
// each position set to a value that no position has.
GEOMETRY_UNIT Widened(GEOMETRY_UNIT unit) {
    constexpr size_t kStride = 32;
    const auto vertices = static_cast<size_t>(unit.VtxCount);
    auto wide = vyr::SharedArray<uint8_t>::Allocate(vertices * kStride);
    // Four bytes of 0x7f make a float of about 3.4e38, so a read with the wrong stride or offset
    // gives a position that clearly differs.
    std::memset(wide.data(), 0x7f, wide.size());
    for (size_t v = 0; v < vertices; ++v) {
        // The source is stepped by the old stride, so this copy has to come before unit.Stride is
        // overwritten below.
        std::memcpy(wide.data() + v * kStride,
                    unit.Vertices.data() + v * static_cast<size_t>(unit.Stride), 12);
    }
    unit.FVF = vyr::StoredFvf(vyr::VertexFormat::PositionNormalTex);
    unit.Stride = static_cast<int32_t>(kStride);
    unit.Vertices = wide;
    unit.VBDesc.Size = static_cast<uint32_t>(wide.size());
    unit.VBDesc.FVF = unit.FVF;
    return unit;
}

TEST(ShadowDataTest, TheWeldsMapGivesTheArraysOfTheWeldBitForBit) {
    std::mt19937 random(3);
    // Six values per axis allow only 216 different positions, so 300 vertices must contain
    // duplicates for the weld to merge.
    std::uniform_int_distribution<int> coordinate(0, 5);
    std::vector<D3DXVECTOR3> vertices;
    vertices.reserve(301);
    for (int v = 0; v < 300; ++v) {
        vertices.emplace_back(static_cast<float>(coordinate(random)) * 0.3f,
                              static_cast<float>(coordinate(random)) * 0.7f,
                              static_cast<float>(coordinate(random)));
    }
    vertices.emplace_back(-0.0f, 0.0f, 0.0f);                // welds with (0, 0, 0)
    // The bounds are inclusive: 281 to 299 are never drawn, while 300, the one with -0.0, is used
    // by the triangle appended below.
    std::uniform_int_distribution<uint32_t> vertex(0, 280);  // the last ones stay unused
    std::vector<uint32_t> indices(3 * 400);
    for (uint32_t& index : indices) index = vertex(random);
    indices.insert(indices.end(), {300, 1, 2});

    // Random duplicates, a small mesh with shared corners, and a grid larger than one stored
    // piece.
    for (const GEOMETRY_UNIT& mesh : {MakeUnit(vertices, indices), MakeCube(), Grid(70)}) {
        GEOMETRY_UNIT derived = mesh;
        ASSERT_EQ(vyr::PrepareShadowData(derived), HVYRRET::Ok);
        ASSERT_TRUE(vyr::ShadowData(derived).Derived());
        ASSERT_TRUE(vyr::IsGeometryUnitSound(derived));
        const GEOMETRY_UNIT raw = RawWeld(mesh);
        ASSERT_FALSE(vyr::ShadowData(raw).Derived());
        EXPECT_EQ(derived.ShadowVtxCount, raw.ShadowVtxCount);
        // Equal bytes cover positions, extruded copies, triangles and normals at once, down to the
        // sign of a zero.
        EXPECT_EQ(Written(derived), Written(raw));
    }

    // No position shared and every vertex used: the map is the identity and nothing is held.
    GEOMETRY_UNIT grid = Grid(10);
    ASSERT_EQ(vyr::PrepareShadowData(grid), HVYRRET::Ok);
    EXPECT_EQ(grid.bWeldIdentity, 1);
    EXPECT_TRUE(grid.WeldOfVertex.empty());
    EXPECT_TRUE(grid.WeldKeys.empty());
    GEOMETRY_UNIT cube = MakeCube();
    ASSERT_EQ(vyr::PrepareShadowData(cube), HVYRRET::Ok);
    EXPECT_EQ(cube.bWeldIdentity, 0);
}

TEST(ShadowDataTest, StoredDataTheWeldGivesBecomesTheMapAndAnyOtherStaysAsRead) {
    GEOMETRY_UNIT grid = Grid(70);  // 5041 positions, 9800 triangles
    ASSERT_EQ(vyr::PrepareShadowData(grid), HVYRRET::Ok);
    const std::vector<uint8_t> stored = Written(grid);
    const size_t n = static_cast<size_t>(grid.ShadowVtxCount);
    const size_t positions = 4;                       // after N
    // N positions and N extruded copies of 16 bytes each lie between the counts. For N = 5041 the
    // triangles start at 4 + 161312 + 4 = 161320.
    const size_t triangles = positions + 32 * n + 4;  // after M
    // A triangle takes 28 bytes: a flag of 4, three corners of 4 each from offset 4, and the
    // normal from offset 16.
    const auto triangleAt = [&](size_t t) { return triangles + 28 * t; };

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    const auto flipBit = [](size_t at) {
        // The offset is captured by value because the returned lambda runs after the parameter is
        // gone.
        return [at](std::vector<uint8_t>& bytes) { bytes[at] ^= 1; };
    };
    const Case cases[] = {
        {"as the weld wrote it", [](std::vector<uint8_t>&) {}},
        {"a welded position moved", flipBit(positions + 16 * 17)},
        {"w not 1", flipBit(positions + 16 * 4500 + 12)},
        {"an extruded copy moved, in a later piece", flipBit(positions + 16 * (n + 4500))},
        {"a triangle flagged", flipBit(triangleAt(6000))},
        {"a normal a bit off, in a later piece", flipBit(triangleAt(5000) + 16)},
        {"a vertex met as two positions",
         [&](std::vector<uint8_t>& bytes) {
             // The first corner of triangle 7000 names the position of its second.
             std::memcpy(bytes.data() + triangleAt(7000) + 4, bytes.data() + triangleAt(7000) + 8,
                         4);
         }},
    };
    // Only the first case leaves the bytes alone, so it alone may turn into the map; each other
    // case starts from a fresh copy and carries a single change.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = stored;
        c.change(bytes);
        const GEOMETRY_UNIT read = ReadInto(grid, bytes);
        EXPECT_EQ(vyr::ShadowData(read).Derived(), &c == &cases[0]) << c.name;
        EXPECT_EQ(read.bWeldIdentity, &c == &cases[0] ? 1 : 0) << c.name;
        // Writing back the altered bytes proves that the read kept the difference instead of
        // replacing it with what the weld would give.
        EXPECT_EQ(Written(read), bytes) << c.name;
    }

    // Fewer triangles than the indices make, and a position no triangle reaches.
    GEOMETRY_UNIT cube = MakeCube();
    ASSERT_EQ(vyr::PrepareShadowData(cube), HVYRRET::Ok);
    GEOMETRY_UNIT raw = RawWeld(MakeCube());
    raw.ShadowTriCount = 11;
    GEOMETRY_UNIT extra = RawWeld(MakeCube());
    // Nine positions followed by nine copies: the old copies move from 8 + i to 9 + i, while
    // positions 0 to 7 keep their numbers, so the triangles' corners still name the right ones.
    auto more = vyr::SharedArray<D3DXVECTOR4>::Allocate(18);
    for (size_t i = 0; i < 8; ++i) {
        more[i] = extra.ShadowVertices[i];
        more[9 + i] = extra.ShadowVertices[8 + i];
    }
    more[8] = D3DXVECTOR4(5, 5, 5, 1);
    // The extruded copy of position 8 sits at 9 + 8 and has w = 0.
    more[17] = D3DXVECTOR4(5, 5, 5, 0);
    extra.ShadowVertices = more;
    extra.ShadowVtxCount = 9;
    for (const GEOMETRY_UNIT& unit : {raw, extra}) {
        const std::vector<uint8_t> bytes = Written(unit);
        const GEOMETRY_UNIT read = ReadInto(cube, bytes);
        EXPECT_FALSE(vyr::ShadowData(read).Derived());
        EXPECT_EQ(Written(read), bytes);
    }
}

TEST(ShadowDataTest, ReadsStayWithinTheArrays) {
    GEOMETRY_UNIT cube = MakeCube();
    ASSERT_EQ(vyr::PrepareShadowData(cube), HVYRRET::Ok);
    // A map that names a position beyond the welded ones, and a key beyond the vertices.
    GEOMETRY_UNIT damaged = cube;
    // New arrays take the damage, so the cube's own map stays intact for the last check.
    damaged.WeldOfVertex = vyr::SharedArray<int32_t>::Allocate(24);
    std::memcpy(damaged.WeldOfVertex.data(), cube.WeldOfVertex.data(), 24 * 4);
    // The cube has 24 vertices and 8 welded positions, so 8 is the first number out of range.
    damaged.WeldOfVertex[0] = 8;
    damaged.WeldKeys = vyr::SharedArray<int32_t>::Allocate(8);
    std::memcpy(damaged.WeldKeys.data(), cube.WeldKeys.data(), 8 * 4);
    damaged.WeldKeys[3] = 1000;
    EXPECT_FALSE(vyr::IsShadowDataSound(damaged));
    const vyr::ShadowData shadow(damaged);
    int32_t corners[3];
    EXPECT_FALSE(shadow.Corners(0, corners));  // vertex 0 leads to position 8
    // Key 3 names vertex 1000, so the position reads as zero; 8 has no key at all and gives the
    // same.
    EXPECT_EQ(shadow.Position(3), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(shadow.Position(8), D3DXVECTOR3(0, 0, 0));
    EXPECT_TRUE(vyr::IsShadowDataSound(cube));
}

// The walk that picking and the exact selection make over the triangles reads, in every form the
// data takes, what Corners and Position read, triangle by triangle and in order; it passes over
// a triangle without corners and stops when asked.
TEST(ShadowDataTest, TheTriangleWalkReadsWhatCornersAndPositionsRead) {
    struct Form {
        const char* name;
        GEOMETRY_UNIT unit;
        bool broken = false;  // some triangle has no corners
    };
    std::vector<Form> forms;
    GEOMETRY_UNIT grid = Widened(Grid(12));  // 32-bit indices
    ASSERT_EQ(vyr::PrepareShadowData(grid), HVYRRET::Ok);
    ASSERT_EQ(grid.bWeldIdentity, 1);
    forms.push_back({"the identity, 32-bit indices", grid});
    GEOMETRY_UNIT narrow = grid;
    // The 13 x 13 = 169 vertices of the grid fit 16-bit indices, so both identity forms describe
    // the same triangles.
    narrow.IdxFormat = vyr::_D3DFORMAT::Index16;
    narrow.IdxSize = 2;
    narrow.Indices = vyr::SharedArray<uint8_t>::Allocate(2 * static_cast<size_t>(grid.IdxCount));
    for (size_t i = 0; i < static_cast<size_t>(grid.IdxCount); ++i) {
        const auto index =
            static_cast<uint16_t>(vyr::IndexAt(grid.Indices.data(), grid.IdxFormat, i));
        std::memcpy(narrow.Indices.data() + 2 * i, &index, 2);
    }
    forms.push_back({"the identity, 16-bit indices", narrow});
    GEOMETRY_UNIT cube = Widened(MakeCube());
    ASSERT_EQ(vyr::PrepareShadowData(cube), HVYRRET::Ok);
    ASSERT_FALSE(cube.WeldOfVertex.empty());
    forms.push_back({"the map", cube});
    forms.push_back({"the arrays", RawWeld(MakeCube())});
    // A vertex whose position lies beyond the welded ones, a key beyond the vertices.
    GEOMETRY_UNIT damaged = cube;
    damaged.WeldOfVertex = vyr::SharedArray<int32_t>::Allocate(cube.WeldOfVertex.size());
    std::copy(cube.WeldOfVertex.begin(), cube.WeldOfVertex.end(), damaged.WeldOfVertex.begin());
    damaged.WeldOfVertex[0] = 8;
    damaged.WeldKeys = vyr::SharedArray<int32_t>::Allocate(cube.WeldKeys.size());
    std::copy(cube.WeldKeys.begin(), cube.WeldKeys.end(), damaged.WeldKeys.begin());
    damaged.WeldKeys[3] = 1000;
    forms.push_back({"a damaged map", damaged, true});
    GEOMETRY_UNIT wrongIndex = grid;
    wrongIndex.Indices = vyr::SharedArray<uint8_t>::Allocate(grid.Indices.size());
    std::copy(grid.Indices.begin(), grid.Indices.end(), wrongIndex.Indices.begin());
    const uint32_t beyond = 5000;
    // Index 7 is the second corner of triangle 2, which therefore loses its corners; the others
    // keep theirs.
    std::memcpy(wrongIndex.Indices.data() + 4 * 7, &beyond, 4);
    forms.push_back({"an index beyond the vertices", wrongIndex, true});

    for (const Form& form : forms) {
        const vyr::ShadowData shadow(form.unit);
        std::vector<D3DXVECTOR3> expected;
        size_t skipped = 0;
        for (size_t t = 0; t < shadow.TriangleCount(); ++t) {
            int32_t corners[3];
            if (!shadow.Corners(t, corners)) {
                ++skipped;
                continue;
            }
            for (const int32_t corner : corners) expected.push_back(shadow.Position(corner));
        }
        // Makes sure that the damaged forms really skip a triangle and that the intact ones skip
        // none.
        EXPECT_EQ(skipped != 0, form.broken) << form.name;
        std::vector<D3DXVECTOR3> walked;
        shadow.ForEachTriangle(
            shadow.TriangleCount() + 5,
            [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
                walked.insert(walked.end(), {a, b, c});
                return true;
            });
        // The sizes must match before the loop below indexes both vectors.
        ASSERT_EQ(walked.size(), expected.size()) << form.name;
        for (size_t i = 0; i < walked.size(); ++i) {
            ASSERT_TRUE(SameBits(walked[i], expected[i])) << form.name << ", corner " << i;
        }
        size_t visits = 0;
        shadow.ForEachTriangle(shadow.TriangleCount(),
                               [&](const D3DXVECTOR3&, const D3DXVECTOR3&, const D3DXVECTOR3&) {
                                   // Returns true on the first two visits and false on the third,
                                   // so a walk that honours the result ends with exactly 3;
                                   // skipped triangles don't count as visits.
                                   return ++visits < 3;
                               });
        EXPECT_EQ(visits, 3u) << form.name;
    }
}

}  // namespace
}  // namespace test
