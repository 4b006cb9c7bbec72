// A scene built through the engine's interface goes through a file and back with its pools, keys
// and sounds; a tap plays an animation over the scene clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/recording_audio.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/node/key_builders.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/node/key_frame.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace {

using vyr::CKeyFrame;
using vyr::CVYR;
using vyr::CVYRNode;

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class SceneWiringTest : public ::testing::Test {
protected:
    std::unique_ptr<CVYR> NewContext() {
        auto context = std::make_unique<CVYR>();
        EXPECT_TRUE(context->Init(test::ShaderDir(), m_Folder.Path().string() + "/"));
        return context;
    }

    static bool Load(CVYR& context, const std::string& path) {
        vyr::VYR_FILE_INFO info;
        return context.GetFileInfo(path, info, nullptr) &&
               context.LoadSceneGraphFile(path, false, nullptr, false, true);
    }

    static bool Save(CVYR& context, const std::string& path) {
        return context.SaveSceneGraphFile(path, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None);
    }

    // A textured square, a point light and a node whose second key plays a sound; the IDs of the
    // square and the keyed node.
    void BuildScene(CVYR& context, uint32_t& shapeID, uint32_t& keyedID) {
        const auto vertices = test::SquareVertices();
        const auto indices = test::SquareIndices();
        auto shape = std::make_unique<vyr::CVYRShape>(vertices.data(), 4, test::kPosNormTex,
                                                      indices.data(), 6);
        const Bytes image = test::FlatTga(200, 40, 10);
        ASSERT_TRUE(
            shape->SetTexture("flat.tga", image.data(), static_cast<unsigned>(image.size())));
        shapeID = shape->GetID();
        ASSERT_TRUE(context.AddChild(shape.release()));

        ASSERT_TRUE(context.AddChild(
            new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Point, vyr::D3DXVECTOR3(0.0f, 5.0f, 0.0f))));

        auto keyed = std::make_unique<CVYRNode>();
        ASSERT_TRUE(keyed->SetKeyFrame(test::Moving(0, {0.0f, 0.0f, 0.0f})));
        CKeyFrame ring = test::Moving(1000, {4.0f, 0.0f, 0.0f});
        vyr::SOUND_DESC sound;
        sound.FileName = m_SoundPath;
        ring.m_Sounds.push_back(sound);
        ASSERT_TRUE(keyed->SetKeyFrame(ring));
        keyed->SetTrigger(true);
        keyedID = keyed->GetID();
        ASSERT_TRUE(context.AddChild(keyed.release()));
    }

    test::GlContext m_Gl;
    test::CapturedLog m_Log;
    test::RecordingAudio m_Audio;
    test::ScratchFolder m_Folder;
    const std::string m_SoundPath = (m_Folder / "ring.wav").string();
    const Bytes m_SoundBytes{'R', 'I', 'F', 'F', 1, 2, 3, 4, 5};
};

TEST_F(SceneWiringTest, ASceneComesBackWithItsPoolsKeysAndSoundsAndSavesToTheSameBytes) {
    WriteAll(m_SoundPath, m_SoundBytes);
    const std::string first = (m_Folder / "first.vexm").string();
    const std::string second = (m_Folder / "second.vexm").string();
    const std::string third = (m_Folder / "third.vexm").string();
    uint32_t shapeID = 0;
    uint32_t keyedID = 0;
    {
        const auto context = NewContext();
        BuildScene(*context, shapeID, keyedID);
        ASSERT_TRUE(Save(*context, first)) << m_Log.Text();
    }
    // The source sound may go: the file carries its content.
    std::filesystem::remove(m_SoundPath);

    const auto context = NewContext();
    ASSERT_TRUE(Load(*context, first)) << m_Log.Text();
    ASSERT_EQ(context->m_GeomPool.Size(), 1U);
    const vyr::GEOMETRY_UNIT& unit = context->m_GeomPool.Units()[0];
    EXPECT_EQ(unit.VtxCount, 4);
    EXPECT_EQ(unit.IdxCount, 6);
    EXPECT_EQ(unit.RefCount, 1);
    EXPECT_NE(unit.VBO, 0U);
    ASSERT_EQ(context->m_TexPool.Size(), 1U);
    EXPECT_EQ(context->GetTexFileNameFromTexPool(0), "flat.tga");
    EXPECT_EQ(context->m_TexPool.Units()[0].RefCount, 1);
    EXPECT_NE(context->GetGLTexIDFromTexPool(0), 0U);

    auto* shape = dynamic_cast<vyr::CVYRShape*>(context->GetNodePtrByID(shapeID));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_GeomID, unit.ID);
    int lights = 0;
    for (const auto& child : context->Children()) {
        const auto* light = dynamic_cast<const vyr::CVYRLight*>(child.get());
        lights += light != nullptr && light->GetType() == vyr::_VYRLIGHTTYPE::Point ? 1 : 0;
    }
    EXPECT_EQ(lights, 1);

    CVYRNode* keyed = context->GetNodePtrByID(keyedID);
    ASSERT_NE(keyed, nullptr);
    EXPECT_TRUE(keyed->IsTriggerSet(false));
    ASSERT_EQ(keyed->m_KeyFrames.size(), 2U);
    CKeyFrame ring;
    ring.m_Time = 1000;
    ASSERT_TRUE(keyed->GetKeyFrame(ring));
    EXPECT_FLOAT_EQ(ring.m_Translation.x, 4.0f);
    ASSERT_EQ(ring.m_Sounds.size(), 1U);
    EXPECT_EQ(ring.m_Sounds[0].FileName, m_SoundPath);

    // The pool holds the file once, played from a temporary copy, registered for the node.
    ASSERT_EQ(context->m_SoundPool.Files().size(), 1U);
    const vyr::SOUND_FILE& file = context->m_SoundPool.Files()[0];
    EXPECT_EQ(file.FileName, m_SoundPath);
    EXPECT_EQ(file.RefCount, 1);
    EXPECT_NE(file.Path, file.FileName);
    EXPECT_EQ(ReadAll(file.Path), m_SoundBytes);
    ASSERT_EQ(context->m_SoundPool.Objects().size(), 1U);
    EXPECT_EQ(context->m_SoundPool.Objects()[0].pNode, keyed);

    // Saved from the loaded scene, loaded again and saved again: the same bytes. (The first file
    // differs from these only in the stored "bound is dirty" flags, which a load sets.)
    ASSERT_TRUE(Save(*context, second)) << m_Log.Text();
    EXPECT_EQ(ReadAll(second).size(), ReadAll(first).size());
    {
        const auto again = NewContext();
        ASSERT_TRUE(Load(*again, second)) << m_Log.Text();
        ASSERT_TRUE(Save(*again, third)) << m_Log.Text();
    }
    context->MakeCurrent();
    EXPECT_EQ(ReadAll(third), ReadAll(second));

    // Deleting the scene's device objects gives every reference back.
    ASSERT_TRUE(context->DeleteDeviceObjects());
    EXPECT_EQ(context->m_GeomPool.Size(), 0U);
    EXPECT_EQ(context->m_TexPool.Size(), 0U);
    EXPECT_TRUE(context->m_SoundPool.Files().empty());
    EXPECT_TRUE(context->m_SoundPool.Objects().empty());
    EXPECT_EQ(context->GetMaxGeometryID(), -1);
}

TEST_F(SceneWiringTest, AReplacingLoadDropsThePreviousScenesKeysAndSounds) {
    WriteAll(m_SoundPath, m_SoundBytes);
    const std::string path = (m_Folder / "scene.vexm").string();
    const auto context = NewContext();
    uint32_t shapeID = 0;
    uint32_t keyedID = 0;
    BuildScene(*context, shapeID, keyedID);
    ASSERT_TRUE(Save(*context, path));

    // Keys of the root itself, with a sound, belong to the scene that goes.
    CKeyFrame rootKey = test::Moving(0, {1.0f, 0.0f, 0.0f});
    vyr::SOUND_DESC sound;
    sound.FileName = m_SoundPath;
    rootKey.m_Sounds.push_back(sound);
    ASSERT_TRUE(context->SetKeyFrame(rootKey));
    ASSERT_EQ(context->m_SoundPool.Objects().size(), 2U);

    ASSERT_TRUE(Load(*context, path)) << m_Log.Text();
    EXPECT_FALSE(context->DoesAnimationExist(false));
    ASSERT_EQ(context->m_SoundPool.Objects().size(), 1U);
    EXPECT_EQ(context->m_SoundPool.Objects()[0].pNode, context->GetNodePtrByID(keyedID));
    ASSERT_EQ(context->m_SoundPool.Files().size(), 1U);
    EXPECT_EQ(context->m_SoundPool.Files()[0].RefCount, 1);
    EXPECT_EQ(context->m_GeomPool.Size(), 1U);
    EXPECT_EQ(context->m_TexPool.Size(), 1U);

    // A load that fails after the scene was emptied leaves it empty, with empty pools.
    Bytes damaged = ReadAll(path);
    damaged.resize(damaged.size() - 40);
    const std::string cut = (m_Folder / "cut.vexm").string();
    WriteAll(cut, damaged);
    EXPECT_FALSE(Load(*context, cut));
    EXPECT_EQ(context->GetChildListSize(), 0U);
    EXPECT_EQ(context->m_GeomPool.Size(), 0U);
    EXPECT_EQ(context->m_TexPool.Size(), 0U);
    EXPECT_TRUE(context->m_SoundPool.Objects().empty());
    ASSERT_TRUE(Load(*context, path)) << m_Log.Text();
    EXPECT_EQ(context->m_GeomPool.Size(), 1U);
}

TEST_F(SceneWiringTest, ATapPlaysTheAnimationOverTheClockAndMovesTheNode) {
    const auto context = NewContext();
    auto owned = std::make_unique<CVYRNode>();
    CVYRNode* node = owned.get();
    ASSERT_TRUE(context->AddChild(owned.release()));
    ASSERT_TRUE(node->SetKeyFrame(test::Moving(0, {0.0f, 0.0f, 0.0f})));
    ASSERT_TRUE(node->SetKeyFrame(test::Moving(1000, {10.0f, 0.0f, 0.0f})));
    node->m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Once);

    // Each frame clears the marks of the one before; the matrix is read as the render walk does.
    const auto xAt = [&](float seconds) {
        context->SetTimer(seconds, 0.1f);
        context->ResetSceneGraphInitState();
        vyr::D3DXMATRIX matrix;
        return node->GetMatrix(&matrix, true)->_41;
    };
    EXPECT_FLOAT_EQ(xAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(xAt(0.5f), 0.0f);  // not triggered: nothing plays

    // A tap on the node itself: its trigger is not set.
    EXPECT_FALSE(node->Trigger(false));
    node->SetTrigger(true);
    EXPECT_EQ(node->FindFirstAncestorTriggerNode(), node);
    ASSERT_TRUE(node->Trigger(false));
    EXPECT_TRUE(node->DoesAnimationPlay(false, true));

    const float start = xAt(0.5f);
    const float middle = xAt(1.0f);
    const float end = xAt(1.6f);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 10.0f);
    EXPECT_FLOAT_EQ(end, 10.0f);
    // A once-mode ends at its last key, and the pose stays there.
    EXPECT_FALSE(node->DoesAnimationPlay(false, true));
    EXPECT_FLOAT_EQ(xAt(2.0f), 10.0f);
}

}  // namespace
