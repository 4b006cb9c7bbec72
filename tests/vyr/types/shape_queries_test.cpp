/*
 * Checks what a mesh reports about its geometry: the pool unit behind it, its vertex format, its
 * plane and its outline. Most answers go through the unit, which the mesh finds by a remembered
 * pool index and, when that is stale, by ID. Meshes added to the context belong to it from then
 * on; the others are freed by the test itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"

namespace {

using test::MeshTest;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXPLANE;
using vyr::D3DXVECTOR3;
using vyr::D3DXVECTOR4;

TEST_F(MeshTest, MeshWithoutGeometryFindsNoUnit) {
    CVYRShape shape;
    // A mesh that never had geometry is an ordinary state for the index query, which returns -1
    // without a warning. Asking for the unit itself does warn.
    EXPECT_EQ(shape.GetGeometryPoolIdx(), -1);
    EXPECT_FALSE(m_Log.Contains("GetGeometryPoolIdx"));
    vyr::GEOMETRY_UNIT unit;
    EXPECT_FALSE(shape.GetGeomUnit(unit));
    EXPECT_TRUE(m_Log.Contains("VYR WarnMsg: CVYRShape->GetGeomUnit() => Can't find the geometry"));
    EXPECT_FALSE(shape.IsPlane());
    EXPECT_FALSE(shape.HasTextureCoord());
    D3DXVECTOR4 light(0, 1, 0, 0);
    std::vector<D3DXVECTOR3> outline;
    EXPECT_FALSE(shape.GetSilhouette(outline, light, true, false));
    EXPECT_TRUE(outline.empty());
}

TEST_F(MeshTest, StaleIndexIsLookedUpAgainByID) {
    auto first = NewSquare();
    auto second = NewSquare();
    // The first square holds index 0. Freeing it closes the gap in the pool, so the index 1
    // remembered here no longer matches and only the ID still finds the unit.
    ASSERT_EQ(second->m_GeomPoolIdx, 1);
    first.reset();  // the second unit moves down to index 0
    EXPECT_EQ(second->GetGeometryPoolIdx(), 0);
    vyr::GEOMETRY_UNIT unit;
    ASSERT_TRUE(second->GetGeomUnit(unit));
    EXPECT_EQ(unit.ID, second->m_GeomID);
    // A unit that left the pool is warned about.
    second->m_GeomID = 1234;
    EXPECT_EQ(second->GetGeometryPoolIdx(), -1);
    EXPECT_TRUE(m_Log.Contains("VYR WanrMsg: CVYRShape->GetGeometryPoolIdx()"));
    // A file's mesh may name the ID -1 with an index past the pool, where the pool's answer for
    // the index is -1 as well: it names no unit.
    second->m_GeomID = -1;
    second->m_GeomPoolIdx = 50;
    EXPECT_EQ(second->GetGeometryPoolIdx(), -1);
    vyr::GEOM_DRAW_INFO draw;
    EXPECT_FALSE(second->GetGeomInfo(draw, false, 1));
    // The ID was overwritten above, so the mesh must not count as registered when it is destroyed.
    second->m_bGeomRegistered = false;
}

TEST_F(MeshTest, FormatTests) {
    // The last two formats differ only in bit 0x40000, which in Direct3D vertex codes gives the
    // second coordinate set three components. Two coordinate sets alone do not make bump geometry.
    const struct {
        uint32_t fvf;
        bool textured;
        bool bump;
    } cases[] = {
        {0x102, true, false}, {0x12, false, false}, {0x40212, true, true}, {0x212, true, false}};
    for (const auto& c : cases) {
        // Zeroed vertices will do, since the answers depend on the format; only the buffer size
        // has to fit three vertices of it.
        std::vector<uint8_t> vertices(3 * static_cast<size_t>(vyr::VYR_GetVtxSize(c.fvf)), 0);
        const std::vector<unsigned> indices = {0, 1, 2};
        CVYRShape shape(vertices.data(), 3, c.fvf, indices.data(), 3);
        ASSERT_TRUE(shape.m_bGeomRegistered) << std::hex << c.fvf;
        EXPECT_EQ(shape.HasTextureCoord(), c.textured) << std::hex << c.fvf;
        EXPECT_EQ(shape.IsTextureGeometry(), c.textured);
        EXPECT_EQ(shape.IsBumpGeometry(), c.bump) << std::hex << c.fvf;
    }
}

TEST_F(MeshTest, SubdivideFactorIsAtLeastOne) {
    CVYRShape shape;
    for (const auto& [factor, stored] : {std::pair{0, 1}, {-3, 1}, {4, 4}}) {
        shape.SetSubdivideFactor(factor);
        EXPECT_EQ(shape.m_SubdivideFactor, stored);
    }
}

TEST_F(MeshTest, PlaneInEachSpace) {
    auto* shape = NewSquare().release();
    ASSERT_TRUE(Context().AddChild(shape));
    D3DXMATRIX up;
    vyr::D3DXMatrixTranslation(&up, 0.0f, 5.0f, 0.0f);
    shape->SetMatrix(up);
    ASSERT_TRUE(shape->IsPlane());
    // The square lies in y = 0 and is raised by 5. Space 0 ignores the matrix and gives d = 0; the
    // other two apply it, and y + d = 0 at y = 5 gives d = -5.
    const struct {
        int space;
        float d;
    } cases[] = {{0, 0.0f}, {1, -5.0f}, {2, -5.0f}};
    for (const auto& c : cases) {
        D3DXPLANE plane(9, 9, 9, 9);
        ASSERT_TRUE(shape->GetPlane(&plane, c.space));
        EXPECT_NEAR(plane.a, 0.0f, 1e-6f);
        EXPECT_NEAR(plane.b, 1.0f, 1e-6f);
        EXPECT_NEAR(plane.c, 0.0f, 1e-6f);
        EXPECT_NEAR(plane.d, c.d, 1e-5f) << c.space;
    }

    // A bent mesh has no plane, and the output is left alone.
    const std::vector<float> bent = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0};
    // The first triangle lies in y = 0 and the second in x = 0; they meet at a right angle along
    // the edge from vertex 0 to vertex 2.
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    CVYRShape folded(bent.data(), 4, 2, indices.data(), 6);
    ASSERT_TRUE(folded.m_bGeomRegistered);
    D3DXPLANE untouched(9, 9, 9, 9);
    EXPECT_FALSE(folded.IsPlane());
    EXPECT_FALSE(folded.GetPlane(&untouched, 0));
    EXPECT_EQ(untouched.a, 9.0f);
}

TEST_F(MeshTest, FlatBillboardOutlineIsItsBoxEdges) {
    auto* shape = NewSquare().release();
    ASSERT_TRUE(Context().AddChild(shape));
    D3DXMATRIX moved;
    vyr::D3DXMatrixTranslation(&moved, 10.0f, 0.0f, 0.0f);
    shape->SetMatrix(moved);
    shape->EnableBillboard(true, 0);
    shape->m_BoundBox = vyr::VYR_MakeBoundBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1));
    const D3DXVECTOR4 light(0, -1, 0, 0);

    std::vector<D3DXVECTOR3> local;
    ASSERT_TRUE(shape->GetSilhouette(local, light, false, true));
    // Twelve box edges with two end points each make 24 points, stored as pairs: entries 0 and 1
    // are the first edge, and entry 23 ends the last one.
    ASSERT_EQ(local.size(), 24u);
    EXPECT_EQ(local[0], shape->m_BoundBox.m_Corner[0]);
    EXPECT_EQ(local[1], shape->m_BoundBox.m_Corner[1]);
    EXPECT_EQ(local[23], shape->m_BoundBox.m_Corner[7]);

    std::vector<D3DXVECTOR3> world;
    ASSERT_TRUE(shape->GetSilhouette(world, light, true, true));
    ASSERT_EQ(world.size(), 24u);
    EXPECT_FLOAT_EQ(world[0].x, local[0].x + 10.0f);

    // A hidden node has no outline when only visible ones count.
    shape->ShowNode(false, false);
    std::vector<D3DXVECTOR3> hidden;
    // Hidden is not a failure: the call returns true with an empty outline, while a mesh without
    // geometry returns false.
    EXPECT_TRUE(shape->GetSilhouette(hidden, light, true, true));
    EXPECT_TRUE(hidden.empty());
}

}  // namespace
