/*
 * Builds meshes and reads their public fields back to pin down defaults, geometry registration,
 * colour and switch setters, cloning, ID checks and the texture matrix. Geometry takes one path:
 * the constructor or SetGeometry puts a unit in a shared pool, the shape keeps the unit's ID, and
 * the tests look that ID up with Unit() to read contents and reference count. A unit stays in the
 * pool while a node refers to it, so replacing, cloning and destroying are judged by that count.
 * The fixture supplies the context, the pools and the log; the material test runs without it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"

namespace {

using test::MeshTest;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// ID -1 together with a cleared m_bGeomRegistered means that the node holds no unit; a clone made
// without geometry must show the same pair.
TEST_F(MeshTest, NewMeshHoldsTheDefaultsAndNoGeometry) {
    const CVYRShape shape;
    EXPECT_EQ(shape.GetNodeType(), vyr::NodeType::Shape);
    EXPECT_TRUE(shape.m_bLeaf);
    EXPECT_FLOAT_EQ(shape.GetTransparencyFactor(), 0.0f);
    EXPECT_FALSE(shape.IsTwoSides());
    EXPECT_FALSE(shape.HasTexture() || shape.HasBumpMap() || shape.HasEnvMap());
    EXPECT_FALSE(shape.m_bGeomRegistered);
    EXPECT_EQ(shape.m_GeomID, -1);
    EXPECT_EQ(shape.m_BumpDesc.bBumpTexture, 1);
    EXPECT_FLOAT_EQ(shape.m_BumpDesc.BumpAmplitude, 12.0f);
    EXPECT_EQ(shape.m_TexDesc.bBumpTexture, 0);
    EXPECT_EQ(shape.m_TexDesc.PoolIdx, -1);
    EXPECT_EQ(shape.m_EnvDesc.bMatrix, 1);
    EXPECT_EQ(shape.m_RenderState[0], 3u);
    EXPECT_EQ(shape.m_RenderState[1], 2u);
    EXPECT_EQ(shape.m_BlendState[1], 6u);
    EXPECT_EQ(shape.m_AlphaTestState[0], 5u);
    EXPECT_FLOAT_EQ(shape.m_Material.Diffuse.r, 0.75f);
    EXPECT_FLOAT_EQ(shape.m_Material.Ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(shape.m_Material.Power, 10.0f);
    EXPECT_FLOAT_EQ(shape.m_fEnvMapFactor, 0.5f);
}

// All 17 values differ, so a swapped group shows up. The colour passed first (0.1 to 0.4) lands at
// floats 4 to 7, and the one passed second (0.5 to 0.8) at floats 0 to 3.
TEST(MaterialTest, InitTakesAmbientFirstAndStoresDiffuseFirst) {
    vyr::D3DMATERIAL9 material;
    vyr::VYR_InitMaterial(material, {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f},
                          {0.9f, 1.0f, 1.1f, 1.2f}, {1.3f, 1.4f, 1.5f, 1.6f}, 42.0f);
    const float expected[17] = {0.5f, 0.6f, 0.7f, 0.8f, 0.1f, 0.2f, 0.3f, 0.4f, 0.9f,
                                1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 42.0f};
    float stored[17] = {};
    // Reads the struct as a flat run of four colours of four floats plus the power, 4 x 4 + 1 =
    // 17, so member order and the absence of padding are checked too.
    std::memcpy(stored, &material, sizeof(stored));
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_FLOAT_EQ(stored[i], expected[i]) << i;
    }
}

TEST_F(MeshTest, SetGeometryRegistersOneReferencedUnit) {
    const auto vertices = test::SquareVertices();
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3, 1};  // a trailing index is dropped
    // Read before the construction below, which takes this ID and moves the counter on by one.
    const int32_t nextID = Context().m_NextGeomID;
    CVYRShape shape(vertices.data(), 4, test::kPosNormTex, indices.data(), 7);
    ASSERT_TRUE(shape.m_bGeomRegistered);
    // Seven indices make 7 / 3 = 2 whole triangles.
    EXPECT_EQ(shape.m_TriCount, 2);
    EXPECT_EQ(shape.m_GeomID, nextID);
    EXPECT_EQ(Context().m_NextGeomID, nextID + 1);
    const vyr::GEOMETRY_UNIT* unit = Unit(shape.m_GeomID);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->RefCount, 1);
    EXPECT_EQ(unit->IdxFormat, vyr::_D3DFORMAT::Index16);
    EXPECT_EQ(unit->PrimCount, 2);
    // A non-zero buffer name shows that the vertex buffer is made during registration, not put off
    // until the first draw.
    EXPECT_NE(unit->VBO, 0u);
    EXPECT_EQ(shape.m_GeomPoolIdx, m_Geometry.FindIdx(shape.m_GeomID));
    // The geometry box spans the square.
    EXPECT_FLOAT_EQ(shape.m_OrigBoundBox.m_Corner[0].x, 1.0f);
    // Corners 0 and 6 lie diagonally opposite: 0 carries the larger coordinates and 6 the smaller,
    // so x runs from 0 to 1.
    EXPECT_FLOAT_EQ(shape.m_OrigBoundBox.m_Corner[6].x, 0.0f);
    EXPECT_FLOAT_EQ(shape.m_OrigBoundBox.m_Corner[6].z, 0.0f);

    // New geometry replaces the old unit, which leaves the pool with its only reference.
    const int32_t oldID = shape.m_GeomID;
    ASSERT_TRUE(shape.SetGeometry(vertices.data(), 4, test::kPosNormTex, indices.data(), 6));
    EXPECT_EQ(Unit(oldID), nullptr);
    EXPECT_NE(Unit(shape.m_GeomID), nullptr);
}

// Either count can force 32-bit indices. With 65536 vertices the highest index is 65535, which
// still fits 16 bits; one vertex more needs 65536. The index count switches one step earlier, at
// 65536, however small the values are.
TEST_F(MeshTest, IndexWidthFollowsIndexAndVertexCounts) {
    struct Case {
        unsigned vertexCount;
        unsigned indexCount;
        vyr::_D3DFORMAT format;
    };
    const Case cases[] = {{3, 65535, vyr::_D3DFORMAT::Index16},
                          {3, 65536, vyr::_D3DFORMAT::Index32},
                          {65536, 3, vyr::_D3DFORMAT::Index16},
                          {65537, 3, vyr::_D3DFORMAT::Index32}};
    for (const Case& c : cases) {
        std::vector<test::PosNormTex> vertices(c.vertexCount, test::PosNormTex{});
        // The width follows the count as passed: dropping the one index left over would turn 65536
        // back into 65535, the case that stays at 16 bits.
        std::vector<unsigned> indices(c.indexCount, 0);
        indices[2] = c.vertexCount - 1;  // the last vertex must survive the index width
        CVYRShape shape(vertices.data(), c.vertexCount, test::kPosNormTex, indices.data(),
                        c.indexCount);
        const vyr::GEOMETRY_UNIT* unit = Unit(shape.m_GeomID);
        ASSERT_NE(unit, nullptr) << c.vertexCount << " " << c.indexCount;
        EXPECT_EQ(unit->IdxFormat, c.format) << c.vertexCount << " " << c.indexCount;
        // Reads through the stored width. An index of 65536 cut to 16 bits would come back as 0
        // and fail here.
        EXPECT_EQ(vyr::IndexAt(unit->Indices.data(), unit->IdxFormat, 2), c.vertexCount - 1);
    }
}

TEST_F(MeshTest, RefusedGeometryKeepsTheOldUnit) {
    auto shape = NewSquare();
    const int32_t id = shape->m_GeomID;
    const auto vertices = test::SquareVertices();
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    const std::vector<unsigned> beyond = {0, 1, 4};
    const std::vector<unsigned> good = {0, 1, 2};
    // Each of the four calls breaks one rule: too few indices for a triangle, no vertices, an
    // index past the end, and a vertex format that is not accepted.
    EXPECT_FALSE(shape->SetGeometry(vertices.data(), 4, test::kPosNormTex, good.data(), 2));
    EXPECT_FALSE(shape->SetGeometry(vertices.data(), 0, test::kPosNormTex, good.data(), 3));
    EXPECT_FALSE(shape->SetGeometry(vertices.data(), 4, test::kPosNormTex, beyond.data(), 3));
    EXPECT_FALSE(shape->SetGeometry(vertices.data(), 4, 0x7777, good.data(), 3));
    // The arguments must be checked before the old unit is let go; otherwise a refused call would
    // leave the shape without its geometry.
    EXPECT_EQ(shape->m_GeomID, id);
    EXPECT_EQ(shape->m_TriCount, 2);
    ASSERT_NE(Unit(id), nullptr);
    EXPECT_EQ(Unit(id)->RefCount, 1);
    EXPECT_TRUE(m_Log.Contains("CVYRShape->SetGeometry()"));
}

TEST_F(MeshTest, TangentGeometryIsKeptLikeAnyOther) {
    constexpr uint32_t kTangentFormat = 262674;
    // Three vertices of 11 floats each. 11 x 4 bytes gives the stride of 44 expected below, and
    // the third vertex starts at float 22.
    std::vector<float> vertices(3 * 11, 0.0f);
    vertices[11] = 1.0f;      // second vertex x
    vertices[22 + 2] = 1.0f;  // third vertex z
    const std::vector<unsigned> indices = {0, 1, 2};
    CVYRShape shape(vertices.data(), 3, kTangentFormat, indices.data(), 3);
    ASSERT_TRUE(shape.m_bGeomRegistered);
    ASSERT_NE(Unit(shape.m_GeomID), nullptr);
    EXPECT_EQ(Unit(shape.m_GeomID)->FVF, kTangentFormat);
    EXPECT_EQ(Unit(shape.m_GeomID)->Stride, 44);
    // No bump map has been set, so the answer comes from the geometry itself.
    EXPECT_TRUE(shape.IsBumpGeometry());
}

TEST_F(MeshTest, ColourTransparencyAndMaterial) {
    CVYRShape shape;
    // Transparency is held to 0..1 and turned round into alpha: (1 - 0.5) x 255 = 127.5, cut to
    // 127. Not-a-number counts as opaque, so it cannot make a mesh vanish.
    const struct {
        float transparency;
        uint32_t alpha;
    } cases[] = {{1.5f, 0}, {-1.0f, 255}, {0.5f, 127}, {0.0f, 255}, {NAN, 255}};
    for (const auto& c : cases) {
        shape.SetTransparencyFactor(c.transparency);
        EXPECT_EQ(shape.m_Color >> 24, c.alpha) << c.transparency;
        EXPECT_EQ(shape.m_Color & 0xFFFFFFu, 0xFFFFFFu);
    }

    shape.SetTransparencyFactor(0.5f);
    // The top byte of the argument is ignored: 0x00 does not replace the alpha 0x7F set through
    // the transparency. The material's diffuse colour follows, alpha included.
    shape.SetDiffuseColor(0x00336699, true);
    EXPECT_EQ(shape.m_Color, 0x7F336699u);
    EXPECT_TRUE(shape.m_bColor);
    EXPECT_FLOAT_EQ(shape.m_Material.Diffuse.g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(shape.m_Material.Diffuse.a, 0x7F / 255.0f);

    vyr::D3DMATERIAL9 material;
    // Red 1.0 gives 0xFF and blue 0.5 gives 0x80, while the same half gave 0x7F as an alpha above;
    // the two conversions do not round alike. The material's own alpha of 0.2 does not reach
    // m_Color.
    material.Diffuse = {1.0f, 0.0f, 0.5f, 0.2f};
    shape.SetMaterial(material, true);
    EXPECT_TRUE(shape.m_bMaterial);
    EXPECT_EQ(shape.m_Color, 0x7FFF0080u);  // the alpha stays the colour's own

    // The factor is clamped to 0..1 rather than refused: 2.0 is stored as 1.0 and -0.5 as 0.0.
    for (const auto& [value, stored] : {std::pair{2.0f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}}) {
        shape.SetEnvMapFactor(value);
        EXPECT_FLOAT_EQ(shape.m_fEnvMapFactor, stored);
    }
    shape.EnableTwoSides(true);
    EXPECT_TRUE(shape.IsTwoSides());
    // The render state has to move with the flag; this entry is 2 on a new shape.
    EXPECT_EQ(shape.m_RenderState[1], 1u);
}

TEST_F(MeshTest, BillboardAndTransparencySwitches) {
    CVYRShape shape;
    // Cleared by hand so that a later true can come from nothing but the call under test.
    shape.m_bBoundDirty = false;
    shape.EnableBillboard(false, 0);  // as it is: no change reported
    EXPECT_FALSE(shape.m_bBoundDirty);
    shape.SetBillboardSymmetry(true);  // not a billboard: the bounds do not change
    EXPECT_FALSE(shape.m_bBoundDirty);
    shape.EnableBillboard(true, 1);
    EXPECT_TRUE(shape.m_bBoundDirty);
    EXPECT_EQ(shape.m_BillboardType, 1);

    EXPECT_FALSE(shape.IsTransparencyInternal());
    shape.m_bKeyAlpha = true;
    // A key alpha just under 1 still counts as opaque, so rounding in an animation does not make
    // the mesh transparent.
    shape.m_KeyAlpha = 0.995f;
    EXPECT_FALSE(shape.IsTransparencyInternal());
    shape.m_KeyAlpha = 0.5f;
    EXPECT_TRUE(shape.IsTransparencyInternal());
    shape.m_bKeyAlpha = false;
    // With the key alpha switched off again, blending alone must be enough, although m_KeyAlpha
    // still holds 0.5.
    shape.m_bBlend = true;
    EXPECT_TRUE(shape.IsTransparencyInternal());

    shape.EnableAlphaTest(true, 7, 0.5f);
    EXPECT_EQ(shape.m_AlphaTestState[0], 7u);
    // The state block holds 32-bit integers, so the float reference value is stored by its bit
    // pattern, not converted to 0.
    EXPECT_EQ(shape.m_AlphaTestState[1], std::bit_cast<uint32_t>(0.5f));
    shape.EnableAlphaTest(false, 1, 0.9f);  // off keeps the block
    EXPECT_FALSE(shape.m_bAlphaTest);
    EXPECT_EQ(shape.m_AlphaTestState[0], 7u);
}

TEST_F(MeshTest, CloneAddsOneReferencePerSharedUnit) {
    auto shape = NewSquare();
    const int32_t id = shape->m_GeomID;

    std::unique_ptr<vyr::CVYRNode> withGeometry(shape->InternalClone(true));
    auto* copy = dynamic_cast<CVYRShape*>(withGeometry.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), shape->GetID());
    EXPECT_EQ(copy->m_GeomID, id);
    EXPECT_TRUE(copy->m_bGeomRegistered);
    EXPECT_EQ(Unit(id)->RefCount, 2);
    // Cloning records which old ID became which new one. The last entry is read before the second
    // clone is made, while it still belongs to this copy.
    ASSERT_FALSE(Context().m_NodeIDMapping.empty());
    EXPECT_EQ(Context().m_NodeIDMapping.back().OldID, static_cast<int32_t>(shape->GetID()));
    EXPECT_EQ(Context().m_NodeIDMapping.back().NewID, static_cast<int32_t>(copy->GetID()));

    std::unique_ptr<vyr::CVYRNode> without(shape->InternalClone(false));
    auto* bare = dynamic_cast<CVYRShape*>(without.get());
    EXPECT_EQ(bare->m_GeomID, -1);
    EXPECT_FALSE(bare->m_bGeomRegistered);
    EXPECT_EQ(Unit(id)->RefCount, 2);
    // The triangle count is copied even when the unit is not, so it does not tell whether a node
    // holds geometry.
    EXPECT_EQ(bare->m_TriCount, 2);

    // The references go back with the nodes; the unit leaves with the last one.
    withGeometry.reset();
    EXPECT_EQ(Unit(id)->RefCount, 1);
    shape.reset();
    EXPECT_EQ(Unit(id), nullptr);
}

TEST_F(MeshTest, VerifyIdAcceptsAnUnresolvedIndexOnly) {
    auto shape = NewSquare();
    std::vector<vyr::CVYRNode*> bad;
    // -1 stands for an index not looked up yet and is accepted; anything lower is an error.
    shape->m_GeomPoolIdx = -1;
    EXPECT_TRUE(shape->VerifyID(bad));
    shape->m_GeomPoolIdx = -2;
    EXPECT_FALSE(shape->VerifyID(bad));
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0], shape.get());
    // A valid index is restored first, so the next failure can come from the texture slot alone.
    shape->m_GeomPoolIdx = 0;
    shape->m_bHasTexture = true;  // a slot that claims a unit with a negative ID
    shape->m_TexDesc.TexID = -3;
    EXPECT_FALSE(shape->VerifyID(bad));
    // Withdraws the false claim before the shape is destroyed, so that no texture with ID -3 is
    // given back.
    shape->m_bHasTexture = false;
}

TEST_F(MeshTest, TextureMatrixPutsTheTranslationInTheThirdRow) {
    vyr::TEX_DESC slot;
    slot.Scale = D3DXVECTOR3(2.0f, 3.0f, 1.0f);
    slot.Translation = D3DXVECTOR3(0.25f, 0.5f, 0.0f);
    const D3DXMATRIX m = vyr::VYR_ComputeTextureMatrix(slot);
    EXPECT_FLOAT_EQ(m._11, 2.0f);
    EXPECT_FLOAT_EQ(m._22, 3.0f);
    EXPECT_FLOAT_EQ(m._31, 0.25f);
    EXPECT_FLOAT_EQ(m._32, 0.5f);
    // (u, v, 1) x m: scaled, then moved.
    EXPECT_FLOAT_EQ(1.0f * m._11 + 1.0f * m._21 + m._31, 2.25f);

    // Neutral scale and translation leave the rotation alone in the matrix.
    slot.Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    slot.Translation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    slot.Rotation = std::numbers::pi_v<float> / 2.0f;
    const D3DXMATRIX r = vyr::VYR_ComputeTextureMatrix(slot);
    // u = (1, 0) turns to (0, 1).
    EXPECT_NEAR(r._11, 0.0f, 1e-6f);
    // The cosine of a rounded pi / 2 is not exactly 0, hence a tolerance in place of an exact
    // comparison.
    EXPECT_NEAR(r._12, 1.0f, 1e-6f);
}

}  // namespace
