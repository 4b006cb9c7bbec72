/*
 * Checks how a geometry unit is prepared for shadow volumes: the welding of equal positions, the
 * test for a plane and the search for edges. Units come from the geometry builder and are prepared
 * in place, and the results are read through ShadowData, which gives positions and triangles
 * whether the unit keeps them as arrays or as the weld's map. The weld is compared with a slow
 * reference written here, the plane test with one computed from the points. Edges are searched
 * after the weld, since they connect welded positions. No GL context is involved.
 */
#include "vyr/context/geometry_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "tests/vyr/context/geometry_builder.h"
#include "vyr/context/geometry_shadow.h"

namespace test {
namespace {

using vyr::D3DXVECTOR3;
using vyr::GEOMETRY_UNIT;
using vyr::HVYRRET;

// Three welded indices for each triangle, in triangle order, so that a whole mesh can be compared
// at once.
std::vector<int32_t> TriangleIndices(const GEOMETRY_UNIT& unit) {
    const vyr::ShadowData shadow(unit);
    std::vector<int32_t> indices;
    for (size_t t = 0; t < shadow.TriangleCount(); ++t) {
        const vyr::CTriangle triangle = shadow.Triangle(t);
        indices.insert(indices.end(), {triangle.m_Vtx0, triangle.m_Vtx1, triangle.m_Vtx2});
    }
    return indices;
}

// The 2N stored positions.
std::vector<std::tuple<float, float, float, float>> Positions(const GEOMETRY_UNIT& unit) {
    const vyr::ShadowData shadow(unit);
    std::vector<std::tuple<float, float, float, float>> positions;
    // N positions with w = 1 come first and the same N with w = 0 follow, so the loop runs to
    // twice the count.
    for (size_t i = 0; i < 2 * shadow.PositionCount(); ++i) {
        const vyr::D3DXVECTOR4 p = shadow.StoredPosition(i);
        positions.emplace_back(p.x, p.y, p.z, p.w);
    }
    return positions;
}

// The weld as its definition reads: a list ordered by position searched by lower bound for each
// corner in triangle order, then ordered by the vertex index at which each item was met.
struct ReferenceWeld {
    // Welded positions in their final order, and for each triangle corner the place of its
    // position in that list.
    std::vector<std::tuple<float, float, float>> positions;
    std::vector<int32_t> indices;
};

ReferenceWeld WeldByDefinition(const std::vector<D3DXVECTOR3>& vertices,
                               const std::vector<uint32_t>& indices) {
    // One distinct position, the vertex that first brought it up and the corners that use it.
    struct Item {
        std::tuple<float, float, float> position;
        uint32_t vertex;
        std::vector<size_t> slots;
    };
    std::vector<Item> items;
    // Drops indices that fill no triangle: with five indices only the first three are looked at.
    const size_t corners = indices.size() / 3 * 3;
    for (size_t c = 0; c < corners; ++c) {
        const D3DXVECTOR3& p = vertices[indices[c]];
        // Compared as float values, without a tolerance. -0 and 0 are equal under that comparison
        // and fall into one item.
        const auto key = std::make_tuple(p.x, p.y, p.z);
        auto at =
            std::lower_bound(items.begin(), items.end(), key,
                             [](const Item& item, const auto& k) { return item.position < k; });
        // Inserting at the lower bound keeps the list ordered, which the next search relies on.
        // The vertex index is noted on first insertion only, so later corners at the same position
        // do not change the final order.
        if (at == items.end() || at->position != key) at = items.insert(at, {key, indices[c], {}});
        at->slots.push_back(c);
    }
    // Corners that meet vertices 5, 2 and 0 at three different positions yield the welded order 0,
    // 2, 5. Two items never tie, because a vertex has just one position.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.vertex < b.vertex; });
    ReferenceWeld weld;
    weld.indices.resize(corners);
    for (size_t j = 0; j < items.size(); ++j) {
        weld.positions.push_back(items[j].position);
        // Item j becomes welded index j, written back to each corner that met it.
        for (const size_t slot : items[j].slots) weld.indices[slot] = static_cast<int32_t>(j);
    }
    return weld;
}

TEST(WeldTest, ACubeOfTwentyFourVerticesWeldsToItsEightCornersInFirstUseOrder) {
    GEOMETRY_UNIT unit = MakeCube();
    ASSERT_TRUE(vyr::IsGeometryUnitSound(unit));
    ASSERT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Ok);

    EXPECT_EQ(unit.bShadowReady, 1);
    EXPECT_EQ(unit.ShadowVtxCount, 8);
    EXPECT_EQ(unit.ShadowTriCount, 12);
    // The weld's map alone is kept: 24 + 8 numbers in place of 16 positions and 12 triangles.
    EXPECT_TRUE(vyr::ShadowData(unit).Derived());
    // One entry for each vertex, and one key for each of the eight welded corners.
    EXPECT_EQ(unit.WeldOfVertex.size(), 24u);
    EXPECT_EQ(unit.WeldKeys.size(), 8u);
    EXPECT_TRUE(unit.ShadowVertices.empty());
    EXPECT_TRUE(unit.Triangles.empty());
    // The first face (z = 0: (0,0,0), (0,1,0), (1,1,0), (1,0,0)) gives welded 0 to 3; the
    // second (z = 1) the next four, in the order its vertices are met.
    const std::vector<std::tuple<float, float, float, float>> expected = {
        {0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1},
        {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0},
        {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 0},
    };
    EXPECT_EQ(Positions(unit), expected);
    // The second face's vertices 4 to 7 are met for the first time, so they take the welded
    // numbers 4 to 7 and its triangles read 4, 5, 6 and 4, 6, 7.
    const std::vector<int32_t> first = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const std::vector<int32_t> welded = TriangleIndices(unit);
    EXPECT_EQ(std::vector<int32_t>(welded.begin(), welded.begin() + 12), first);
    // x = 0 face: (0,0,0), (0,0,1), (0,1,1), (0,1,0).
    EXPECT_EQ(std::vector<int32_t>(welded.begin() + 12, welded.begin() + 18),
              (std::vector<int32_t>{0, 4, 7, 0, 7, 1}));

    // Outward unit normals.
    const vyr::ShadowData shadow(unit);
    for (size_t t = 0; t < shadow.TriangleCount(); ++t) {
        const D3DXVECTOR3 n = shadow.Triangle(t).m_Normal;
        // For a unit normal along an axis the absolute components add up to 1; a slanted unit
        // normal would give more.
        EXPECT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << t;
    }
    // Triangles 0 and 2 open the faces z = 0 and z = 1, whose outward directions are opposite.
    EXPECT_EQ(shadow.Triangle(0).m_Normal, D3DXVECTOR3(0, 0, -1));
    EXPECT_EQ(shadow.Triangle(2).m_Normal, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(unit.bPlanar, 0);
}

TEST(WeldTest, GivesTheSameAnswerAsTheOrderedListOnARandomMeshWithRepeatsAndUnusedVertices) {
    std::mt19937 random(7);
    // Four values in each of two directions leave at most 16 distinct positions for 401 vertices,
    // which forces many repeats and gives the limit checked at the end.
    std::uniform_int_distribution<int> coordinate(0, 3);
    std::vector<D3DXVECTOR3> vertices;
    vertices.reserve(401);
    for (int v = 0; v < 400; ++v) {
        vertices.emplace_back(static_cast<float>(coordinate(random)),
                              static_cast<float>(coordinate(random)), 0.5f);
    }
    vertices.emplace_back(-0.0f, 0.0f, 0.5f);                // welds with (0, 0, 0.5)
    std::uniform_int_distribution<uint32_t> vertex(0, 380);  // the last ones stay unused
    std::vector<uint32_t> indices(3 * 500);
    for (uint32_t& index : indices) index = vertex(random);
    // Brings in vertex 400, the one with the negative zero, which the random indices cannot reach.
    indices.insert(indices.end(), {400, 1, 2});

    GEOMETRY_UNIT unit = MakeUnit(vertices, indices);
    ASSERT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Ok);
    // Both sides see the same mesh, so the comparison holds whatever numbers the distributions
    // give.
    const ReferenceWeld reference = WeldByDefinition(vertices, indices);
    ASSERT_EQ(unit.ShadowVtxCount, static_cast<int32_t>(reference.positions.size()));
    for (size_t j = 0; j < reference.positions.size(); ++j) {
        const D3DXVECTOR3 p = vyr::ShadowData(unit).Position(static_cast<int32_t>(j));
        EXPECT_EQ(std::make_tuple(p.x, p.y, p.z), reference.positions[j]) << j;
    }
    EXPECT_EQ(TriangleIndices(unit), reference.indices);
    EXPECT_LE(unit.ShadowVtxCount, 16);
}

TEST(WeldTest, IsExactAndIgnoresTrailingIndices) {
    const float x = 1.0f;
    // The nearest float above 1. A weld with any tolerance would join it to x and leave two
    // positions instead of three.
    const float next = std::nextafter(x, 2.0f);
    // Five indices: one triangle, the last two ignored.
    GEOMETRY_UNIT unit = MakeUnit({{x, 0, 0}, {next, 0, 0}, {0, 1, 0}, {x, 0, 0}}, {0, 1, 2, 3, 2});
    ASSERT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Ok);
    EXPECT_EQ(unit.ShadowTriCount, 1);
    EXPECT_EQ(unit.ShadowVtxCount, 3);
    EXPECT_EQ(TriangleIndices(unit), (std::vector<int32_t>{0, 1, 2}));
}

TEST(WeldTest, RefusesIndicesBeyondTheVertices) {
    GEOMETRY_UNIT unit = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3});
    EXPECT_FALSE(vyr::IsGeometryUnitSound(unit));
    GEOMETRY_UNIT shortArray = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // Four vertices of 12 bytes need 48 bytes, and the array holds 36. The indices are in range,
    // so it is the count that makes the unit unsound.
    shortArray.VtxCount = 4;
    EXPECT_FALSE(vyr::IsGeometryUnitSound(shortArray));

    // The weld alone checks too, in both of its forms.
    EXPECT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Failed);
    EXPECT_EQ(unit.bShadowReady, 0);
    GEOMETRY_UNIT prepared = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    prepared.ShadowVertices = vyr::SharedArray<vyr::D3DXVECTOR4>::Allocate(3);
    prepared.Triangles = vyr::SharedArray<vyr::CTriangle>::Allocate(1);
    prepared.Triangles[0].m_Vtx1 = 1;
    // There are three positions, so 5 is out of range. This enters with arrays already filled in,
    // as a unit with stored shadow data has them.
    prepared.Triangles[0].m_Vtx2 = 5;
    EXPECT_EQ(vyr::ProcessGeomForShadowVolume(prepared), HVYRRET::Failed);
    EXPECT_EQ(prepared.bShadowReady, 0);
}

TEST(PlaneTest, FindsThePlaneOfTheFirstTriangleWithANormalAndComparesTheRest) {
    struct Case {
        const char* name;
        std::vector<D3DXVECTOR3> vertices;
        std::vector<uint32_t> indices;
        uint8_t planar;
        vyr::D3DXPLANE plane;
    };
    // The plane comes from the first triangle that has a normal, even if a later one disagrees. In
    // the third case the first triangle is a line, the second has the normal (0, 0, 1), and its
    // points at z = 2 give d = -2. In the last case the second triangle lies in the same plane but
    // its corner order turns the normal to (0, 0, -1), and that alone makes the unit not planar.
    const Case cases[] = {
        {"flat quad",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {0, 1, 2, 0, 2, 3},
         1,
         {0, 0, 1, 0}},
        {"lifted corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.1f}},
         {0, 1, 2, 0, 2, 3},
         0,
         {0, 0, 1, 0}},
        {"degenerate first",
         {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 1, 2}},
         {0, 1, 2, 0, 1, 3},
         1,
         {0, 0, 1, -2}},
        {"facing away",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {0, 1, 2, 0, 3, 2},
         0,
         {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        GEOMETRY_UNIT unit = MakeUnit(c.vertices, c.indices);
        ASSERT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Ok) << c.name;
        EXPECT_EQ(unit.bPlanar, c.planar) << c.name;
        EXPECT_FLOAT_EQ(unit.Plane.a, c.plane.a) << c.name;
        EXPECT_FLOAT_EQ(unit.Plane.b, c.plane.b) << c.name;
        EXPECT_FLOAT_EQ(unit.Plane.c, c.plane.c) << c.name;
        EXPECT_FLOAT_EQ(unit.Plane.d, c.plane.d) << c.name;
    }

    // Only degenerate triangles: planar, the plane untouched.
    GEOMETRY_UNIT line = MakeUnit({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    // Marker values: d still being 4 afterwards shows that no plane was written.
    line.Plane = vyr::D3DXPLANE(1, 2, 3, 4);
    ASSERT_EQ(vyr::PrepareShadowData(line), HVYRRET::Ok);
    EXPECT_EQ(line.bPlanar, 1);
    EXPECT_EQ(line.Plane.d, 4.0f);
    EXPECT_EQ(vyr::ShadowData(line).Triangle(0).m_Normal, D3DXVECTOR3(0, 0, 0));
}

TEST(PlaneTest, ThePlaneTestOfTheWeldAgreesWithTheOneFromThePoints) {
    // Tilted grids, flat and with small bumps: the weld's test reuses the face normals.
    for (const float bump : {0.0f, 0.003f, 0.02f}) {
        std::mt19937 random(11);
        // A bump of 0 makes the range empty and the noise 0, so the first grid is as flat as float
        // rounding allows.
        std::uniform_real_distribution<float> noise(-bump, bump);
        std::vector<D3DXVECTOR3> vertices;
        std::vector<uint32_t> indices;
        constexpr int kSide = 30;
        for (int y = 0; y <= kSide; ++y) {
            for (int x = 0; x <= kSide; ++x) {
                const float fx = 0.37f * static_cast<float>(x);
                const float fy = 0.29f * static_cast<float>(y);
                vertices.emplace_back(fx, fy, 0.3f * fx - 0.7f * fy + 5.0f + noise(random));
            }
        }
        for (uint32_t y = 0; y < kSide; ++y) {
            for (uint32_t x = 0; x < kSide; ++x) {
                // A row has 31 vertices, so the one above a is a + 31 and the one diagonally
                // across is a + 32. Each cell gives two triangles along that diagonal.
                const uint32_t a = y * (kSide + 1) + x;
                indices.insert(indices.end(),
                               {a, a + 1, a + kSide + 2, a, a + kSide + 2, a + kSide + 1});
            }
        }
        GEOMETRY_UNIT unit = MakeUnit(vertices, indices);
        ASSERT_EQ(vyr::PrepareShadowData(unit), HVYRRET::Ok);
        // The copy carries the prepared data, and CalculatePlane then works out the plane again
        // from the points.
        GEOMETRY_UNIT fromPoints = unit;
        vyr::CalculatePlane(fromPoints);
        EXPECT_EQ(unit.bPlanar, fromPoints.bPlanar) << bump;
        // Exact equality is wanted here: both ways must give the same plane to the last bit.
        EXPECT_EQ(unit.Plane.a, fromPoints.Plane.a) << bump;
        EXPECT_EQ(unit.Plane.b, fromPoints.Plane.b) << bump;
        EXPECT_EQ(unit.Plane.c, fromPoints.Plane.c) << bump;
        EXPECT_EQ(unit.Plane.d, fromPoints.Plane.d) << bump;
        // For the bump of 0.003 neither answer is demanded, only that both tests agree on it.
        if (bump == 0.0f) {
            EXPECT_EQ(unit.bPlanar, 1);
        } else if (bump > 0.01f) {
            EXPECT_EQ(unit.bPlanar, 0);
        }
    }
}

TEST(EdgeTest, EachEdgeOfAClosedMeshHasBothFaces) {
    GEOMETRY_UNIT cube = MakeCube();
    // Without the weld the faces would share no vertices, and the sides of the cube could not be
    // matched up.
    ASSERT_EQ(vyr::PrepareShadowData(cube), HVYRRET::Ok);
    ASSERT_TRUE(vyr::SearchEdges(cube));
    // Twelve sides of the cube and a diagonal on each face.
    ASSERT_EQ(cube.EdgeCount, 18);
    for (const vyr::CEdge& edge : cube.Edges) {
        // A second face of -1 marks an open edge, which a closed mesh must not have.
        EXPECT_NE(edge.m_Face1, -1);
        EXPECT_NE(edge.m_Face0, edge.m_Face1);
    }
    // The first triangle's edges come first, in its corner order.
    EXPECT_EQ(cube.Edges[0].m_Vtx0, 0);
    EXPECT_EQ(cube.Edges[0].m_Vtx1, 1);
    EXPECT_EQ(cube.Edges[0].m_Face0, 0);
    // The first triangle is 0, 1, 2, so its third edge runs from 2 back to 0. The second, 0, 2, 3,
    // passes it from 0 to 2, and the direction of the first one is kept.
    EXPECT_EQ(cube.Edges[2].m_Vtx0, 2);
    EXPECT_EQ(cube.Edges[2].m_Vtx1, 0);
    EXPECT_EQ(cube.Edges[2].m_Face1, 1);  // the diagonal the second triangle runs back along

    // The opposite case: a lone triangle has no neighbour, so its three edges stay open.
    GEOMETRY_UNIT single = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ASSERT_EQ(vyr::PrepareShadowData(single), HVYRRET::Ok);
    ASSERT_TRUE(vyr::SearchEdges(single));
    ASSERT_EQ(single.EdgeCount, 3);
    for (const vyr::CEdge& edge : single.Edges) EXPECT_EQ(edge.m_Face1, -1);
}

}  // namespace
}  // namespace test
