// Material and texture edits over a subtree: which meshes they reach and what they set.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRObj;
using vyr::CVYRShape;
using vyr::D3DMATERIAL9;

class SubtreeEditsTest : public MeshTest {
protected:
    // root -> object -> {first, group -> second}; outside sits beside the object.
    SubtreeEditsTest() {
        EXPECT_TRUE(Context().AddChild(m_Object));
        EXPECT_TRUE(m_Object->AddChild(m_First));
        EXPECT_TRUE(m_Object->AddChild(m_Group));
        EXPECT_TRUE(m_Group->AddChild(m_Second));
        EXPECT_TRUE(Context().AddChild(m_Outside));
        for (CVYRShape* mesh : {m_First, m_Second, m_Outside}) mesh->SetMaterial(Material(), true);
    }

    static D3DMATERIAL9 Material() {
        D3DMATERIAL9 material;
        material.Diffuse = {0.6f, 0.3f, 0.5f, 0.8f};
        material.Ambient = {0.4f, 0.2f, 0.1f, 0.9f};
        material.Specular = {0.1f, 0.1f, 0.1f, 0.7f};
        return material;
    }
    static D3DMATERIAL9 MaterialOf(const CVYRShape* mesh) {
        D3DMATERIAL9 material;
        mesh->GetMaterial(&material);
        return material;
    }

    CVYRObj* m_Object = new CVYRObj("object");     // NOLINT: handed to the root
    CVYRShape* m_First = NewSquare().release();    // NOLINT: handed on
    vyr::CVYRNode* m_Group = new vyr::CVYRNode();  // NOLINT: handed on
    CVYRShape* m_Second = NewSquare().release();   // NOLINT: handed on
    CVYRShape* m_Outside = NewSquare().release();  // NOLINT: handed to the root
};

TEST_F(SubtreeEditsTest, ColourEditsReachEveryMeshOfTheSubtreeAndKeepAlpha) {
    m_Object->SetSpecularBeDoubleDiffuse();
    for (const CVYRShape* mesh : {m_First, m_Second}) {
        const D3DMATERIAL9 m = MaterialOf(mesh);
        EXPECT_FLOAT_EQ(m.Specular.r, 1.0f);
        EXPECT_FLOAT_EQ(m.Specular.g, 0.6f);
        EXPECT_FLOAT_EQ(m.Specular.b, 1.0f);
        EXPECT_FLOAT_EQ(m.Specular.a, 0.7f);
    }
    EXPECT_FLOAT_EQ(MaterialOf(m_Outside).Specular.r, 0.1f);

    m_Second->SetAmbientBeHalfDiffuse();
    EXPECT_FLOAT_EQ(MaterialOf(m_Second).Ambient.r, 0.3f);
    EXPECT_FLOAT_EQ(MaterialOf(m_Second).Ambient.a, 0.9f);
    EXPECT_FLOAT_EQ(MaterialOf(m_First).Ambient.r, 0.4f);

    // From a mesh inside the object, the InObject form reaches the whole object.
    m_Second->HalveMaterialAmbientInObject();
    EXPECT_FLOAT_EQ(MaterialOf(m_First).Ambient.r, 0.2f);
    EXPECT_FLOAT_EQ(MaterialOf(m_Second).Ambient.g, 0.075f);
    EXPECT_FLOAT_EQ(MaterialOf(m_Outside).Ambient.r, 0.4f);
    // Outside every object nothing happens.
    m_Outside->HalveMaterialAmbientInObject();
    EXPECT_FLOAT_EQ(MaterialOf(m_Outside).Ambient.r, 0.4f);
}

TEST_F(SubtreeEditsTest, AMaterialIsReplacedWhereItsColoursPackAlike) {
    D3DMATERIAL9 near = Material();
    near.Diffuse.r += 0.0005f;  // the same 8-bit value
    near.Power = 99.0f;         // not compared
    m_Second->SetMaterial(near, true);
    D3DMATERIAL9 other = Material();
    other.Emissive = {0.5f, 0.0f, 0.0f, 0.0f};
    m_First->SetMaterial(other, true);

    D3DMATERIAL9 replacement;
    replacement.Diffuse = {0.0f, 0.0f, 1.0f, 1.0f};
    D3DMATERIAL9 match = Material();
    m_Object->ReplaceDescendantMaterial(&replacement, &match);
    EXPECT_FLOAT_EQ(MaterialOf(m_Second).Diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(MaterialOf(m_First).Diffuse.b, 0.5f);

    // Without a match every mesh of the subtree takes it, and the mesh colour follows.
    m_Object->ReplaceDescendantMaterial(&replacement, nullptr);
    EXPECT_FLOAT_EQ(MaterialOf(m_First).Diffuse.b, 1.0f);
    EXPECT_EQ(m_First->m_Color & 0x00FFFFFFU, 0x0000FFU);
}

TEST_F(SubtreeEditsTest, TexturesAreReplacedByNameOrEverywhere) {
    const std::vector<uint8_t> red = FlatTga(200, 0, 0);
    const std::vector<uint8_t> blue = FlatTga(0, 0, 200);
    ASSERT_TRUE(m_First->SetTexture(0, "wood.tga", red.data(), red.size()));
    ASSERT_TRUE(m_Second->SetTexture(0, "stone.tga", red.data(), red.size()));

    // Textures are named by their bare file names: a path matches one only with nameOnly.
    const std::string path = "maps/wood.tga";
    m_Object->ReplaceDescendantTexture("blue.tga", blue.data(), blue.size(), path, 0, false);
    EXPECT_EQ(m_First->GetTexture(0, nullptr), "wood.tga");
    m_Object->ReplaceDescendantTexture("blue.tga", blue.data(), blue.size(), path, 0, true);
    EXPECT_EQ(m_First->GetTexture(0, nullptr), "blue.tga");
    EXPECT_EQ(m_Second->GetTexture(0, nullptr), "stone.tga");

    // An empty old name sets the slot of every mesh of the subtree, none outside it.
    m_Object->ReplaceDescendantTexture("all.tga", blue.data(), blue.size(), "", 1, false);
    EXPECT_EQ(m_First->GetTexture(1, nullptr), "all.tga");
    EXPECT_EQ(m_Second->GetTexture(1, nullptr), "all.tga");
    EXPECT_EQ(m_Outside->GetTexture(1, nullptr), "");
}

}  // namespace
}  // namespace test
