/*
 * Follows images through the three slots of a mesh, 0 for the texture, 1 for the bump map and 2
 * for the environment map, and then checks reading and transforming geometry and the light map
 * switch. An image comes from memory, from a file (offset -1) or from a record in the temporary
 * file at a given offset. Setting it registers a unit in the texture pool, and the slot keeps the
 * unit's ID for saving, cloning and release. Pool sizes and reference counts show whether a slot
 * has let go of its unit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"

namespace {

using test::MeshTest;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// The images differ in their red value alone, which is enough to tell the slots' saved bytes
// apart.
std::vector<uint8_t> Image(uint8_t red) {
    return test::FlatTga(red, 20, 30);
}

// File contents are handled as strings by the folder helpers, so the image bytes are brought into
// that form to be written and compared.
std::string Bytes(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST_F(MeshTest, SlotNumbersOutsideTheThreeAreRefused) {
    auto shape = NewSquare();
    const auto image = Image(10);
    EXPECT_FALSE(shape->SetTexture(3, "a.tga", image.data(), image.size()));
    EXPECT_FALSE(shape->SetTexture(-1, "a.tga", 0));
    // 99 is a marker: a refused GetTexture must return an empty name and leave the caller's offset
    // as it was.
    long offset = 99;
    EXPECT_EQ(shape->GetTexture(-1, &offset), "");
    EXPECT_EQ(offset, 99);
    // The slot number is checked before the image is registered, so a refused call leaves nothing
    // behind in the pool.
    EXPECT_EQ(m_Textures.Size(), 0u);
}

TEST_F(MeshTest, EachSlotRegistersItsImageAndGivesItBack) {
    auto shape = NewSquare();
    const std::array<std::vector<uint8_t>, 3> images = {Image(10), Image(40), Image(70)};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string name = "folder/slot" + std::to_string(slot) + ".tga";
        ASSERT_TRUE(shape->SetTexture(slot, name, images[slot].data(), images[slot].size()));
    }
    EXPECT_TRUE(shape->HasTexture() && shape->HasBumpMap() && shape->HasEnvMap());
    ASSERT_EQ(m_Textures.Size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        long offset = -1;
        // The folder part of the name is dropped: "folder/slot0.tga" comes back as "slot0.tga".
        EXPECT_EQ(shape->GetTexture(slot, &offset), "slot" + std::to_string(slot) + ".tga");
        EXPECT_GE(offset, 8);
        // The pool was empty and the slots were filled in order, so pool position and slot number
        // agree here.
        EXPECT_EQ(m_Textures.At(slot)->RefCount, 1);
        EXPECT_NE(m_Textures.At(slot)->GLTex, 0u);
    }
    EXPECT_NE(shape->m_TexDesc.TexID, shape->m_BumpDesc.TexID);

    // The saved source image is the one given, byte for byte.
    const std::string saved = (m_Folder / "bump.tga").string();
    ASSERT_TRUE(shape->SaveBumpMapToFile(saved));
    EXPECT_EQ(test::ReadFile(saved), Bytes(images[1]));
    // A target that cannot be written is a failure, not a success.
    EXPECT_FALSE(shape->SaveBumpMapToFile((m_Folder / "no folder" / "bump.tga").string()));

    // A clone shares every texture; the slots go back with the nodes.
    std::unique_ptr<vyr::CVYRNode> copy(shape->InternalClone(true));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(m_Textures.At(slot)->RefCount, 2);
    // The copy has to go first. While it lives, the bump unit has a second reference and would
    // stay in the pool after the slot is emptied.
    copy.reset();
    // An empty name empties the slot and lets go of its unit.
    EXPECT_TRUE(shape->SetBumpMap("", 0));
    EXPECT_FALSE(shape->HasBumpMap());
    EXPECT_EQ(m_Textures.Size(), 2u);
    // An empty slot has no source image, so saving reports failure.
    EXPECT_FALSE(shape->SaveBumpMapToFile((m_Folder / "none.tga").string()));
    shape.reset();
    EXPECT_EQ(m_Textures.Size(), 0u);
}

TEST_F(MeshTest, RefusedImageLeavesTheSlotEmpty) {
    auto shape = NewSquare();
    const auto image = Image(10);
    // A working bump map is set first so that the refusal below has something to lose.
    ASSERT_TRUE(shape->SetBumpMap("old.tga", image.data(), image.size()));
    const std::vector<uint8_t> garbage = {1, 2, 3, 4};
    EXPECT_FALSE(shape->SetBumpMap("bad.tga", garbage.data(), garbage.size()));
    // Unlike refused geometry, a refused image does not keep the old one: the previous unit is
    // released and the slot stays empty.
    EXPECT_FALSE(shape->HasBumpMap());
    EXPECT_EQ(m_Textures.Size(), 0u);
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYRShape->SetBumpMap() => set bump map failed!!"));
    // A file that is not there is refused the same way.
    EXPECT_FALSE(shape->SetTexture((m_Folder / "missing.png").string(), -1L));
    EXPECT_FALSE(shape->HasTexture());
}

TEST_F(MeshTest, ImageFromAFileOrTheTemporaryFile) {
    auto shape = NewSquare();
    const auto image = Image(200);
    const std::string path = m_Folder.Write("wall.tga", Bytes(image)).string();
    ASSERT_TRUE(shape->SetTexture(path, -1L));
    long offset = -1;
    // Loading from a file also leaves a record in the temporary file; the offset returned here is
    // where that record can be found.
    EXPECT_EQ(shape->GetTexture(&offset), "wall.tga");
    // The environment slot takes the same image again from its record in the temporary file.
    ASSERT_TRUE(shape->SetEnvMap("wall.tga", offset));
    const std::string saved = (m_Folder / "env.tga").string();
    ASSERT_TRUE(shape->SaveEnvMapToFile(saved));
    // The bytes have gone from file to temporary file to slot to file, so any re-encoding on the
    // way would show.
    EXPECT_EQ(test::ReadFile(saved), Bytes(image));
}

TEST_F(MeshTest, BumpAmplitudeBeyondTheToleranceSetsTheMapAgain) {
    auto shape = NewSquare();
    const auto image = Image(10);
    ASSERT_TRUE(shape->SetBumpMap("b.tga", image.data(), image.size(), 5.0f));
    const int32_t firstID = shape->m_BumpDesc.TexID;
    // A change of 0.005 lies within the tolerance: the call succeeds, but the stored amplitude
    // stays at 5.0 and the texture is not replaced.
    EXPECT_TRUE(shape->SetBumpAmplitude(5.005f));
    EXPECT_FLOAT_EQ(shape->m_BumpDesc.BumpAmplitude, 5.0f);
    EXPECT_EQ(shape->m_BumpDesc.TexID, firstID);

    EXPECT_TRUE(shape->SetBumpAmplitude(8.0f));
    EXPECT_FLOAT_EQ(shape->m_BumpDesc.BumpAmplitude, 8.0f);
    EXPECT_TRUE(shape->HasBumpMap());
    // A new ID with a pool size still at 1 shows that the old unit was released when the map was
    // set again.
    EXPECT_NE(shape->m_BumpDesc.TexID, firstID);
    EXPECT_EQ(m_Textures.Size(), 1u);
    EXPECT_EQ(shape->GetBumpMap(nullptr), "b.tga");

    // A bump texture that is no longer in the pool cannot be set again: the slot is let go.
    ASSERT_TRUE(m_Textures.Remove(shape->m_BumpDesc.TexID));
    // True does not promise a bump map here; HasBumpMap tells whether the slot is still in use.
    EXPECT_TRUE(shape->SetBumpAmplitude(12.0f));
    EXPECT_FALSE(shape->HasBumpMap());
    EXPECT_EQ(m_Textures.Size(), 0u);
}

TEST_F(MeshTest, SlotMatrixNeedsASlotInUseAndTransformsMarkItDirty) {
    auto shape = NewSquare();
    D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, 1.0f, 2.0f, 3.0f);
    // Compared as raw bytes after the refused call, so a change to any field of the slot would be
    // noticed, the dirty mark included.
    const vyr::TEX_DESC before = shape->m_TexDesc;
    EXPECT_FALSE(shape->SetTextureMatrix(m));
    EXPECT_TRUE(test::SameBytes(before, shape->m_TexDesc));
    D3DXMATRIX out;
    EXPECT_FALSE(shape->GetTextureMatrix(&out));

    const auto image = Image(10);
    ASSERT_TRUE(shape->SetTexture("t.tga", image.data(), image.size()));
    ASSERT_TRUE(shape->SetTextureMatrix(m));
    ASSERT_TRUE(shape->GetTextureMatrix(&out));
    // The matrix comes back as given, with its translation in the fourth row; it is not rebuilt
    // from the slot's scale, rotation and translation.
    EXPECT_FLOAT_EQ(out._42, 2.0f);

    // Cleared by hand, so the setter below must be what raises it again.
    shape->m_TexDesc.bDirty = 0;
    shape->SetTextureRotation(0.5f);
    EXPECT_EQ(shape->m_TexDesc.bDirty, 1);
    EXPECT_FLOAT_EQ(shape->GetTextureRotation(), 0.5f);
    shape->m_EnvDesc.bDirty = 0;
    shape->SetEnvMapScale(D3DXVECTOR3(2, 2, 2));  // not in use: stored all the same
    EXPECT_EQ(shape->m_EnvDesc.bDirty, 1);
    EXPECT_FLOAT_EQ(shape->GetEnvMapScale().y, 2.0f);
}

TEST_F(MeshTest, GetGeometryReadsTheUnitBack) {
    auto shape = NewSquare();
    uint32_t fvf = 0;
    std::vector<uint8_t> vertices;
    std::vector<unsigned> indices;
    ASSERT_TRUE(shape->GetGeometry(fvf, vertices, indices));
    EXPECT_EQ(fvf, test::kPosNormTex);
    const auto square = test::SquareVertices();
    ASSERT_EQ(vertices.size(), square.size() * sizeof(test::PosNormTex));
    EXPECT_EQ(std::memcmp(vertices.data(), square.data(), vertices.size()), 0);
    // Six indices are held in 16 bits, so reading them back also widens them to unsigned.
    EXPECT_EQ(indices, test::SquareIndices());

    // A shape without a unit has nothing to read, and the call says so instead of returning empty
    // lists as a success.
    CVYRShape empty;
    EXPECT_FALSE(empty.GetGeometry(fvf, vertices, indices));
}

TEST_F(MeshTest, ApplyMatrixMovesTheVerticesAndMirrorsTurnTheWinding) {
    // Ownership passes to the parent with AddChild, so the smart pointer must let go or the shape
    // would be deleted twice.
    auto* shape = NewSquare().release();
    auto* parent = new vyr::CVYRNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(parent));
    ASSERT_TRUE(parent->AddChild(shape));
    D3DXMATRIX lift;
    vyr::D3DXMatrixTranslation(&lift, 0.0f, 0.0f, 5.0f);
    parent->SetMatrix(lift);

    // Given above the parent: the parent's own transform is taken out again.
    D3DXMATRIX move;
    vyr::D3DXMatrixTranslation(&move, 0.0f, 2.0f, 0.0f);
    // Vertex 2 starts at z = 1. The parent lifts it to 6, the move sets y to 2, and undoing the
    // parent brings z back to 1. Without that last step the lift would be baked into the vertices.
    ASSERT_TRUE(shape->ApplyMatrix(move, parent));
    uint32_t fvf = 0;
    std::vector<uint8_t> bytes;
    std::vector<unsigned> indices;
    ASSERT_TRUE(shape->GetGeometry(fvf, bytes, indices));
    std::vector<test::PosNormTex> vertices(4);
    std::memcpy(vertices.data(), bytes.data(), bytes.size());
    EXPECT_FLOAT_EQ(vertices[2].y, 2.0f);
    EXPECT_FLOAT_EQ(vertices[2].z, 1.0f);
    // A translation must not touch the normals.
    EXPECT_FLOAT_EQ(vertices[2].ny, 1.0f);
    EXPECT_FLOAT_EQ(shape->m_OrigBoundBox.m_Corner[0].y, 2.0f);
    EXPECT_EQ(indices, test::SquareIndices());

    D3DXMATRIX mirror;
    // Scaling one axis by -1 turns the handedness round, so each triangle's indices are reversed
    // to keep its front side: 0, 1, 2 becomes 2, 1, 0 and 0, 2, 3 becomes 3, 2, 0.
    vyr::D3DXMatrixScaling(&mirror, 1.0f, -1.0f, 1.0f);
    // With no node given, the matrix applies in the shape's own space and the parent's lift plays
    // no part.
    ASSERT_TRUE(shape->ApplyMatrix(mirror, nullptr));
    ASSERT_TRUE(shape->GetGeometry(fvf, bytes, indices));
    std::memcpy(vertices.data(), bytes.data(), bytes.size());
    EXPECT_FLOAT_EQ(vertices[2].y, -2.0f);
    EXPECT_FLOAT_EQ(vertices[2].ny, -1.0f);
    EXPECT_EQ(indices, (std::vector<unsigned>{2, 1, 0, 3, 2, 0}));

    // A node that is not an ancestor is no space to give a matrix in.
    vyr::CVYRNode stranger;
    EXPECT_FALSE(shape->ApplyMatrix(move, &stranger));
}

TEST_F(MeshTest, StopGenerateLightMapChangesStateOnlyOnAChange) {
    CVYRShape shape;
    shape.m_bLightMapDirty = false;
    // The switch is already off, so the call succeeds without marking the light map dirty.
    EXPECT_TRUE(shape.StopGenerateLightMap(false));
    EXPECT_FALSE(shape.m_bLightMapDirty);
    EXPECT_TRUE(shape.StopGenerateLightMap(true));
    EXPECT_TRUE(shape.m_bStopLightMap);
    EXPECT_TRUE(shape.m_bLightMapDirty);
    shape.m_bLightMapDirty = false;
    EXPECT_TRUE(shape.StopGenerateLightMap(true));
    EXPECT_FALSE(shape.m_bLightMapDirty);
}

}  // namespace
