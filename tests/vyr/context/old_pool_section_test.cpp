// Files of version 0x00090021 and older end with one geometry record and one texture record, and
// a load goes on whatever those two sections read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::CVYRShape;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kRed[4][3] = {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}};
constexpr uint8_t kBlue[4][3] = {{0, 0, 255}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}};

// The first occurrence of text in bytes replaced by another of the same length.
void Rename(Bytes& bytes, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << from;
    std::copy(to.begin(), to.end(), at);
}

class OldPoolSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        NewContext();
    }

    void NewContext() {
        m_Context.reset();
        m_Context = std::make_unique<CVYR>();
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
    }

    // One mesh with a red base texture "base.tga" and a blue environment map "envi.tga", saved
    // by the engine.
    Bytes SavedMesh() {
        NewContext();
        std::unique_ptr<CVYRShape> wall = Wall(0.5f, -5.0f);
        const Bytes red = Tga2x2(kRed);
        const Bytes blue = Tga2x2(kBlue);
        EXPECT_TRUE(wall->SetTexture("base.tga", red.data(), static_cast<unsigned>(red.size())));
        EXPECT_TRUE(wall->SetEnvMap("envi.tga", blue.data(), static_cast<unsigned>(blue.size())));
        EXPECT_TRUE(m_Context->AddChild(wall.release()));
        Bytes bytes;
        vyr::io::Writer writer(bytes);
        EXPECT_TRUE(
            m_Context->SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
        NewContext();
        return bytes;
    }

    // The same scene as an older writer stored it: the geometry and the texture record without
    // the sound record and the end record.
    static Bytes AsOldFile(Bytes bytes) {
        vyr::VYR_FILE_HEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        const size_t textures = sizeof header + header.dwTexOffset;
        int32_t size = 0;
        std::memcpy(&size, bytes.data() + textures + 4, 4);
        bytes.resize(textures + 8 + static_cast<size_t>(size));
        header.dwVersion = vyr::kVersionOfFixedPools;
        header.dwFileLength = static_cast<uint32_t>(bytes.size());
        std::memcpy(bytes.data(), &header, sizeof header);
        return bytes;
    }

    // The geometry unit's vertex format set to one without a size: the section is refused.
    static void DamageGeometry(Bytes& bytes) {
        vyr::VYR_FILE_HEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        // Record head, unit count, ID, reference count, then the format.
        const size_t format = sizeof header + header.dwGeomOffset + 8 + 4 + 4 + 4;
        std::memset(bytes.data() + format, 0, 4);
    }

    bool Load(const Bytes& bytes, bool merge = false) {
        vyr::VYR_FILE_INFO info;
        {
            vyr::io::Reader reader(bytes);
            if (!m_Context->GetFileInfo(reader, info, nullptr)) return false;
        }
        vyr::io::Reader reader(bytes);
        return m_Context->LoadSceneGraphFile(reader, merge, nullptr, false, true);
    }

    CVYRShape* Mesh(size_t child) const {
        return child < m_Context->GetChildListSize()
                   ? dynamic_cast<CVYRShape*>(m_Context->GetChild(child))
                   : nullptr;
    }

    GlContext m_Gl{kWallView, kWallView};
    ScratchFolder m_Folder;
    CapturedLog m_Log;
    std::unique_ptr<CVYR> m_Context;
};

TEST_F(OldPoolSectionTest, AnUndecodableTextureLeavesTheSceneWithoutIt) {
    Bytes file = SavedMesh();
    Rename(file, "envi.tga", "envi.dds");
    // A current file with such a texture does not load.
    ASSERT_FALSE(Load(file));
    EXPECT_TRUE(m_Log.Contains("Can't load the texture envi.dds!"));
    EXPECT_EQ(m_Context->GetChildListSize(), 0U);

    ASSERT_TRUE(Load(AsOldFile(file))) << m_Log.Text();
    EXPECT_TRUE(m_Log.Contains("The pool section is damaged"));
    CVYRShape* mesh = Mesh(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(m_Context->m_GeomPool.Size(), 1U);
    EXPECT_GE(m_Context->FindIdxFromGeomPool(mesh->m_GeomID), 0);
    EXPECT_TRUE(mesh->m_bGeomRegistered);
    // The base texture read before the refused one is there; the environment map names none.
    ASSERT_EQ(m_Context->m_TexPool.Size(), 1U);
    const vyr::TEX_UNIT& base = m_Context->m_TexPool.Units()[0];
    EXPECT_EQ(base.FileName, "base.tga");
    EXPECT_NE(base.GLTex, 0U);
    EXPECT_EQ(mesh->m_TexDesc.TexID, base.ID);
    EXPECT_EQ(mesh->m_EnvDesc.TexID, -1);

    // Merged into a scene that has units of its own, the file's refused unit is named by none of
    // its meshes, while the scene's unit keeps its holder.
    const int32_t ownID = base.ID;
    ASSERT_TRUE(Load(AsOldFile(file), true)) << m_Log.Text();
    ASSERT_EQ(m_Context->GetChildListSize(), 2U);
    CVYRShape* merged = Mesh(1);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(m_Context->m_TexPool.Size(), 2U);
    const vyr::TEX_UNIT& mergedBase = m_Context->m_TexPool.Units()[1];
    EXPECT_NE(mergedBase.ID, ownID);
    EXPECT_EQ(merged->m_TexDesc.TexID, mergedBase.ID);
    EXPECT_EQ(merged->m_EnvDesc.TexID, -1);
    EXPECT_EQ(Mesh(0)->m_TexDesc.TexID, ownID);
    EXPECT_EQ(m_Context->m_TexPool.Units()[0].RefCount, 1);
}

TEST_F(OldPoolSectionTest, ADamagedGeometrySectionLeavesMeshesThatNameNoUnit) {
    Bytes file = AsOldFile(SavedMesh());
    DamageGeometry(file);
    ASSERT_TRUE(Load(file)) << m_Log.Text();
    EXPECT_TRUE(m_Log.Contains("Unknown vertex format"));
    CVYRShape* mesh = Mesh(0);
    ASSERT_NE(mesh, nullptr);
    // Nothing after the refused unit is taken for a section: the textures are not read either.
    EXPECT_EQ(m_Context->m_GeomPool.Size(), 0U);
    EXPECT_EQ(m_Context->m_TexPool.Size(), 0U);
    EXPECT_EQ(mesh->m_GeomID, -1);
    EXPECT_FALSE(mesh->m_bGeomRegistered);
    EXPECT_EQ(mesh->m_TexDesc.TexID, -1);
    EXPECT_EQ(mesh->m_EnvDesc.TexID, -1);
}

}  // namespace
}  // namespace test
