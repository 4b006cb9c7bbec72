/*
 * Saves a scene whose geometry pool holds two units, only one of them marked as used, and reads
 * the section heads straight out of the bytes. It then loads those bytes into a second scene that
 * already holds an unrelated unit. The marking happens while the child nodes are being saved, so
 * the geometry section depends on marks set during that same save. The pools and the context's
 * sections object refer to each other, so both scenes follow a fixed order of construction and
 * teardown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/context/geometry_builder.h"
#include "vyr/context/context.h"
#include "vyr/context/pool_sections.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/node.h"

namespace test {
namespace {

using vyr::CVYR;
using Bytes = std::vector<uint8_t>;

// A mesh saver's part: marks the geometry unit at pool index 0 as used by the file.
class MarkingNode : public vyr::CVYRNode {
public:
    explicit MarkingNode(vyr::PoolSections& sections) : m_Sections(sections) {}
    bool SaveEntireData(vyr::io::Writer& writer) override {
        // The bounds-checked access needs the mark list to have an entry for index 0 by the time
        // nodes are saved.
        m_Sections.m_bGeomSaved.at(0) = 1;
        return CVYRNode::SaveEntireData(writer);
    }

private:
    vyr::PoolSections& m_Sections;
};

// A context with pools of its own.
struct PooledScene {
    explicit PooledScene(const ScratchFolder& folder) {
        EXPECT_TRUE(context->Init("", folder.Path().string() + "/"));
        textures.TempFile().SetPath((folder / "textures.tmp").string(), vyr::kSceneFileFormat,
                                    vyr::kSceneFileVersion);
        EXPECT_TRUE(textures.TempFile().Create());
        // The raw pointer is taken before ownership moves to the context, and it stays usable only
        // while the context keeps the sections.
        auto owned = std::make_unique<vyr::PoolSections>(geometry, textures, sounds);
        sections = owned.get();
        context->SetSceneSections(std::move(owned));
    }
    ~PooledScene() {
        context->RemoveAllChildren();
        geometry.Clear();
        textures.Clear();
    }
    PooledScene(const PooledScene&) = delete;
    PooledScene& operator=(const PooledScene&) = delete;

    vyr::GeometryPool geometry;
    vyr::TexturePool textures;
    vyr::SoundPool sounds;
    // Declared after the pools, so it is destroyed before them. The sections it owns were built on
    // those pools.
    std::unique_ptr<CVYR> context = std::make_unique<CVYR>();
    vyr::PoolSections* sections = nullptr;
};

class PoolSectionsTest : public ::testing::Test {
protected:
    GlContext m_Gl;
    ScratchFolder m_Folder;
    CapturedLog m_Log;
};

TEST_F(PoolSectionsTest, TheMarkedUnitsTravelThroughTheFile) {
    Bytes bytes;
    {
        PooledScene saved(m_Folder);
        vyr::GEOMETRY_UNIT cube = MakeCube();
        cube.ID = 5;
        ASSERT_EQ(saved.geometry.Register(cube), 0);
        vyr::GEOMETRY_UNIT other = MakeCube();
        other.ID = 6;
        ASSERT_EQ(saved.geometry.Register(other), 1);
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the root owns it.
        ASSERT_TRUE(saved.context->AddChild(new MarkingNode(*saved.sections)));
        vyr::io::Writer writer(bytes);
        ASSERT_TRUE(
            saved.context->SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None))
            << m_Log.Text();
        // Only the unit the node marked goes into the file.
        vyr::VYR_FILE_HEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        int32_t geometryHead[3] = {};
        std::memcpy(geometryHead, bytes.data() + 560 + header.dwGeomOffset, sizeof geometryHead);
        EXPECT_EQ(geometryHead[0], 7);
        EXPECT_EQ(geometryHead[2], 1);
        // The second integer counts the bytes after the first two, so a value of 100 puts the
        // texture section 108 bytes past the geometry offset.
        EXPECT_EQ(header.dwTexOffset, header.dwGeomOffset + 8 + geometryHead[1]);
        int32_t textureTag = 0;
        std::memcpy(&textureTag, bytes.data() + 560 + header.dwTexOffset, 4);
        EXPECT_EQ(textureTag, 9);
    }
    PooledScene loaded(m_Folder);
    vyr::GEOMETRY_UNIT stale = MakeCube();
    stale.ID = 40;
    // The stale unit takes index 0, the index expected for unit 5 after loading. Looking both up
    // by ID tells replacing the pool from appending to it.
    ASSERT_EQ(loaded.geometry.Register(stale), 0);
    vyr::VYR_FILE_INFO info;
    vyr::io::Reader header(bytes);
    ASSERT_TRUE(loaded.context->GetFileInfo(header, info, nullptr));
    // A fresh reader starts the load at the first byte, however far the file info call advanced
    // the other one.
    vyr::io::Reader reader(bytes);
    ASSERT_TRUE(loaded.context->LoadSceneGraphFile(reader, false, nullptr, false, true))
        << m_Log.Text();
    // The pools were emptied for the new scene, which brought its one unit.
    EXPECT_EQ(loaded.geometry.Size(), 1U);
    EXPECT_EQ(loaded.geometry.FindIdx(5), 0);
    EXPECT_EQ(loaded.geometry.FindIdx(40), -1);
    EXPECT_EQ(loaded.textures.Size(), 0U);
    EXPECT_FALSE(m_Log.Contains("WarnMsg")) << m_Log.Text();
}

}  // namespace
}  // namespace test
