// Geometry that the engine rewrites, read back from the pool: merged meshes, mirrored subtrees,
// and the surface search of virtual shadows.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/mesh_merge.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXPLANE;
using vyr::D3DXVECTOR3;

// Format 258: position and one texture set, no normal.
struct PosTex {
    // Position takes bytes 0 to 11 and the texture set bytes 12 to 19, where PosNormTex has its
    // normal.
    float x, y, z;
    float u, v;
};
// Read() copies raw pool bytes into this struct, so padding would shift each vertex after the
// first.
static_assert(sizeof(PosTex) == 20);
constexpr uint32_t kPosTex = 258;

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// Geometry as the pool returns it, with the bytes already cut into vertices of the type the test
// expects.
template <class Vertex>
struct ReadBack {
    uint32_t fvf = 0;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
};

// Vertex must match the stored format, since the count is just the byte size divided by
// sizeof(Vertex). A square of 4 * 32 = 128 bytes read as PosTex would give 6 meaningless vertices,
// so tests check fvf or the vertex count as well.
template <class Vertex>
ReadBack<Vertex> Read(CVYRShape& shape) {
    ReadBack<Vertex> out;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(shape.GetGeometry(out.fvf, bytes, out.indices));
    out.vertices.resize(bytes.size() / sizeof(Vertex));
    std::memcpy(out.vertices.data(), bytes.data(), out.vertices.size() * sizeof(Vertex));
    return out;
}

// Corner 0 carries the uneven pair (0.25, 0.5), so texture coordinates that were lost, swapped or
// transformed show up after a merge or a mirror.
std::unique_ptr<CVYRShape> TexturedTriangle() {
    const std::vector<PosTex> vertices = {{0, 0, 0, 0.25f, 0.5f}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    const std::vector<unsigned> indices = {0, 1, 2};
    return std::make_unique<CVYRShape>(vertices.data(), 3, kPosTex, indices.data(), 3);
}

class MeshMergeTest : public MeshTest {
protected:
    // Gives the child to the parent, which owns it from then on, and returns the same pointer with
    // its own type for further use. Callers must release a unique_ptr first.
    template <class T>
    T* Under(CVYRNode& parent, T* child) {
        EXPECT_TRUE(parent.AddChild(child));
        return child;
    }
};

TEST_F(MeshMergeTest, MergedMeshesLieInTheParentsSpaceWithTheirNormalsAndFacesTurned) {
    CVYRNode* parent = Under(Context(), new CVYRNode());  // NOLINT: handed to the root
    parent->SetMatrix(Translation(0.0f, 0.0f, 5.0f));
    // Turned a quarter about x: its +y normal becomes +z.
    CVYRShape* turned = Under(Context(), NewSquare().release());
    D3DXMATRIX quarter;
    vyr::D3DXMatrixRotationX(&quarter, 1.5707964f);
    turned->SetMatrix(quarter);
    // Mirrored in y and moved: its normal points down, and its faces must turn to stay outward.
    CVYRShape* mirrored = Under(Context(), NewSquare().release());
    D3DXMATRIX flip;
    vyr::D3DXMatrixScaling(&flip, 1.0f, -1.0f, 1.0f);
    // Writing the fourth row after the scaling means scale first, then move: with row vectors the
    // offset is not scaled.
    flip._41 = 3.0f;
    mirrored->SetMatrix(flip);

    const size_t children = parent->GetChildListSize();
    // An empty list yields no mesh and must not leave an empty child under the parent.
    EXPECT_EQ(vyr::VYR_Merge({}, parent), nullptr);
    EXPECT_EQ(parent->GetChildListSize(), children);

    // The null entry is skipped, so the vertices of the mirrored square follow directly at index
    // 4.
    CVYRShape* merged = vyr::VYR_Merge({turned, nullptr, mirrored}, parent);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetParent(), parent);
    const auto back = Read<PosNormTex>(*merged);
    EXPECT_EQ(back.fvf, kPosNormTex);
    ASSERT_EQ(back.vertices.size(), 8U);
    // Vertex 2 of the square is (1, 0, 1): turned to (1, -1, 0), then 5 nearer the parent.
    EXPECT_NEAR(back.vertices[2].y, -1.0f, 1e-5f);
    EXPECT_NEAR(back.vertices[2].z, -5.0f, 1e-5f);
    EXPECT_NEAR(back.vertices[2].nz, 1.0f, 1e-5f);
    EXPECT_NEAR(back.vertices[2].u, 1.0f, 1e-6f);  // texture coordinates travel unchanged
    // Vertex 6 is corner 2 of the mirrored square: (1, 0, 1) moves by 3 to (4, 0, 1), and the
    // parent at z = 5 makes it (4, 0, -4).
    EXPECT_NEAR(back.vertices[6].x, 4.0f, 1e-5f);
    EXPECT_NEAR(back.vertices[6].z, -4.0f, 1e-5f);
    EXPECT_NEAR(back.vertices[6].ny, -1.0f, 1e-5f);
    // The second square's indices are raised by 4, giving 4 5 6 and 4 6 7. Its matrix mirrors, so
    // each of these triangles is also reversed, to 6 5 4 and 7 6 4, while the turned square keeps
    // its order.
    EXPECT_EQ(back.indices, (std::vector<unsigned>{0, 1, 2, 0, 2, 3, 6, 5, 4, 7, 6, 4}));
    EXPECT_EQ(merged->m_TriCount, 4);
}

TEST_F(MeshMergeTest, FormatsWithoutANormalKeepTheBytesAfterThePosition) {
    CVYRShape* triangle = Under(Context(), TexturedTriangle().release());
    D3DXMATRIX quarter;
    vyr::D3DXMatrixRotationZ(&quarter, 1.5707964f);
    triangle->SetMatrix(quarter);
    // Without a parent the result belongs to the caller, hence the unique_ptr below. The
    // triangle's own matrix is still applied: corner 1 goes from (1, 0, 0) to (0, 1, 0).
    CVYRShape* merged = vyr::VYR_Merge({triangle}, nullptr);
    ASSERT_NE(merged, nullptr);
    const std::unique_ptr<CVYRShape> owned(merged);
    const auto back = Read<PosTex>(*merged);
    EXPECT_EQ(back.fvf, kPosTex);
    ASSERT_EQ(back.vertices.size(), 3U);
    EXPECT_NEAR(back.vertices[1].y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(back.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(back.vertices[0].v, 0.5f);

    // A later mesh of a wider format is cut to the first one's.
    CVYRShape* square = Under(Context(), NewSquare().release());
    // The triangle is merged a second time, so a merge must leave its sources in place.
    CVYRShape* mixed = vyr::VYR_Merge({triangle, square}, nullptr);
    ASSERT_NE(mixed, nullptr);
    const std::unique_ptr<CVYRShape> ownedMixed(mixed);
    const auto cut = Read<PosTex>(*mixed);
    // 3 + 4 vertices of 20 bytes. Index 5 is corner 2 of the square, (1, 0, 1), which comes out
    // right only if the source is stepped by 32 bytes and the result by 20.
    ASSERT_EQ(cut.vertices.size(), 7U);
    EXPECT_FLOAT_EQ(cut.vertices[5].x, 1.0f);
    EXPECT_FLOAT_EQ(cut.vertices[5].z, 1.0f);
}

TEST_F(MeshMergeTest, MirrorReflectsEveryMeshOfTheSubtree) {
    CVYRNode* group = Under(Context(), new CVYRNode());  // NOLINT: handed to the root
    CVYRShape* square = Under(*group, NewSquare().release());
    CVYRShape* triangle = Under(*group, TexturedTriangle().release());
    // The bounds are brought up to date first, so that the dirty flag checked at the end can only
    // come from Mirror().
    Context().ReportBoundChangedAndRecalculate();
    ASSERT_FALSE(group->m_bBoundDirty);
    // The plane x = 0.5: x becomes 1 - x.
    group->Mirror(D3DXPLANE(1.0f, 0.0f, 0.0f, -0.5f));

    const auto squareBack = Read<PosNormTex>(*square);
    ASSERT_EQ(squareBack.vertices.size(), 4U);
    EXPECT_NEAR(squareBack.vertices[2].x, 0.0f, 1e-6f);
    EXPECT_NEAR(squareBack.vertices[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(squareBack.vertices[0].ny, 1.0f, 1e-6f);  // parallel to the plane
    // A reflection turns the faces inside out, so each triangle is reversed: 0 1 2 becomes 2 1 0,
    // and 0 2 3 becomes 3 2 0.
    EXPECT_EQ(squareBack.indices, (std::vector<unsigned>{2, 1, 0, 3, 2, 0}));
    const auto triangleBack = Read<PosTex>(*triangle);
    ASSERT_EQ(triangleBack.vertices.size(), 3U);
    EXPECT_NEAR(triangleBack.vertices[1].x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(triangleBack.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(triangleBack.vertices[0].v, 0.5f);
    EXPECT_EQ(triangleBack.indices, (std::vector<unsigned>{2, 1, 0}));
    EXPECT_TRUE(group->m_bBoundDirty);
}

// A flat node in view of the camera, 2 above a floor that reaches beyond it on every side.
class VirtualShadowSearchTest : public MeshMergeTest {
protected:
    // The camera sits at the origin and looks along -z, with the near plane at 1 and the far plane
    // at 100. The square is shifted so that its centre lies at (0, 0, -10), on the line of sight.
    VirtualShadowSearchTest() {
        D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 100.0f);
        Context().SetProjMat(projection, false);
        D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
        m_Node = Under(Context(), NewSquare().release());
        m_Node->SetMatrix(Translation(-0.5f, 0.0f, -10.5f));
    }
    // Scaling by 10 and then moving gives a floor at y = -2 that spans -5 to 5 in x and -15 to -5
    // in z, centred below the node and facing up.
    void AddFloor() {
        CVYRShape* floor = Under(Context(), NewSquare().release());
        D3DXMATRIX m;
        vyr::D3DXMatrixScaling(&m, 10.0f, 1.0f, 10.0f);
        m._41 = -5.0f;
        m._42 = -2.0f;
        m._43 = -15.0f;
        floor->SetMatrix(m);
    }
    CVYRShape* m_Node = nullptr;
};

TEST_F(VirtualShadowSearchTest, TheFloorBelowGivesItsPlaneAndTheDirectionTurnedDown) {
    AddFloor();
    Context().ReportBoundChangedAndRecalculate();
    // The search must work whether or not the node can be picked, and must hand the flag back as
    // it found it.
    for (const bool pickable : {true, false}) {
        SCOPED_TRACE(pickable);
        m_Node->EnablePick(pickable);
        D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
        // Set anew in each pass, because the call rewrites the direction in place.
        D3DXVECTOR3 direction(1.0f, 2.0f, 3.0f);
        ASSERT_TRUE(vyr::VYR_FindVirtualShadowParam(m_Node, plane, direction));
        EXPECT_NEAR(plane.b, 1.0f, 1e-5f);
        EXPECT_NEAR(plane.b * -2.0f + plane.d, 0.0f, 1e-5f);  // y = -2 lies on it
        // The direction is turned by the rotation that takes +z to the surface's normal. For the
        // floor's +y that maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2).
        EXPECT_NEAR(direction.x, 1.0f, 1e-5f);
        EXPECT_NEAR(direction.y, 3.0f, 1e-5f);
        EXPECT_NEAR(direction.z, -2.0f, 1e-5f);
        EXPECT_EQ(m_Node->IsPickable(), pickable);
    }
}

TEST_F(VirtualShadowSearchTest, TheNearestSurfaceWins) {
    AddFloor();
    // A wall facing -x at x = 1.5: 1 beyond the node's side, nearer than the floor's 2.
    CVYRShape* wall = Under(Context(), NewSquare().release());
    D3DXMATRIX scale;
    vyr::D3DXMatrixScaling(&scale, 6.0f, 1.0f, 6.0f);
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationZ(&turn, 1.5707964f);
    // Row vectors make the order scale, turn, place. The quarter turn about z stands the square
    // up, its +y normal becoming -x, and the last step puts it at x = 1.5 with y from -3 to 3 and
    // z from -13 to -7, beside the node.
    vyr::D3DXMatrixMultiply(&scale, &scale, &turn);
    const D3DXMATRIX place = Translation(1.5f, -3.0f, -13.0f);
    vyr::D3DXMatrixMultiply(&scale, &scale, &place);
    wall->SetMatrix(scale);
    Context().ReportBoundChangedAndRecalculate();

    D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 direction(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(vyr::VYR_FindVirtualShadowParam(m_Node, plane, direction));
    EXPECT_NEAR(plane.a, -1.0f, 1e-5f);
    // The wall's plane is -x + 1.5 = 0, so a is -1 and d is 1.5.
    EXPECT_NEAR(plane.a * 1.5f + plane.d, 0.0f, 1e-5f);
    // The same rule as for the floor, now with +z taken to -x: (x, y, z) becomes (-z, y, x), and
    // (1, 2, 3) becomes (-3, 2, 1).
    EXPECT_NEAR(direction.x, -3.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 2.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
}

TEST_F(VirtualShadowSearchTest, NothingAroundLeavesBothUntouched) {
    Context().ReportBoundChangedAndRecalculate();
    // Distinct nonzero values, so that a plane cleared or half written by a failed search would be
    // noticed.
    D3DXPLANE plane(1.0f, 2.0f, 3.0f, 4.0f);
    D3DXVECTOR3 direction(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(vyr::VYR_FindVirtualShadowParam(m_Node, plane, direction));
    EXPECT_FLOAT_EQ(plane.d, 4.0f);
    EXPECT_FLOAT_EQ(direction.y, 2.0f);
    // The way out without a result must leave the node pickable too.
    EXPECT_TRUE(m_Node->IsPickable());
}

}  // namespace
}  // namespace test
