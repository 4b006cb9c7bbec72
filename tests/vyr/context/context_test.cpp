/*
 * Follows a context from construction to destruction: the temporary file Init writes, which
 * context is current, what the destructor deletes and reports, and how the error list grows. Many
 * results appear only once the destructor has run, so the tests end a context early with an inner
 * scope or a reset and then look at the folder, the global pointer or the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/io/reader.h"

namespace test {
namespace {

using vyr::CVYR;

// Contexts are locals of the test bodies, so they are destroyed before these members and their
// destructors still find the GL context, the folder and the log.
class ContextTest : public ::testing::Test {
protected:
    // The trailing slash is needed because Init puts the file name straight after the prefix.
    std::string TempPrefix() const { return m_Folder.Path().string() + "/"; }

    GlContext m_Gl;
    ScratchFolder m_Folder;
    CapturedLog m_Log;
};

TEST_F(ContextTest, InitNamesAndWritesTheTextureTemporaryFilePerInstance) {
    ASSERT_TRUE(m_Gl.IsValid());
    auto first = std::make_unique<CVYR>();
    auto second = std::make_unique<CVYR>();
    // Only the difference is checked; the expected file names below take their index from the
    // context itself.
    EXPECT_EQ(second->m_InstanceIdx, first->m_InstanceIdx + 1);
    ASSERT_TRUE(first->Init("shaders", TempPrefix()));
    ASSERT_TRUE(second->Init("shaders", TempPrefix()));

    const std::string name0 =
        "~vyr_01000399_0009002C_" + std::to_string(first->m_InstanceIdx) + ".tmp";
    const std::string name1 =
        "~vyr_01000399_0009002C_" + std::to_string(second->m_InstanceIdx) + ".tmp";
    EXPECT_EQ(first->m_TempFileName, TempPrefix() + name0);
    // The file holds the two numbers of its name, low byte first: 01000399 becomes 99 03 00 01.
    // The length of 8 is passed because the zero bytes would otherwise end the string early.
    EXPECT_EQ(ReadFile(m_Folder / name0), std::string("\x99\x03\x00\x01\x2C\x00\x09\x00", 8));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / name1));
    EXPECT_TRUE(first->m_bInitialized);
    EXPECT_GT(first->m_MaxTexSize, 0);
    EXPECT_TRUE(m_Log.Contains("Max texture size = "));
    EXPECT_EQ(first->m_ShaderPath, "shaders");

    second.reset();
    // The index in the name keeps the files apart, so one context's end leaves the other's file in
    // place.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / name1));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / name0));
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(m_Folder / name0));
}

TEST_F(ContextTest, TheNewestContextIsCurrentUntilItGoes) {
    auto first = std::make_unique<CVYR>();
    EXPECT_EQ(vyr::gpVYR, first.get());
    auto second = std::make_unique<CVYR>();
    EXPECT_EQ(vyr::gpVYR, second.get());
    first->MakeCurrent();
    EXPECT_EQ(vyr::gpVYR, first.get());
    second.reset();  // not current
    EXPECT_EQ(vyr::gpVYR, first.get());
    first.reset();
    // Destroying the current context clears the pointer, which would otherwise dangle.
    EXPECT_EQ(vyr::gpVYR, nullptr);
}

TEST_F(ContextTest, DestructionDeletesItsOwnSoundCopiesAloneAndReports) {
    // A sound copy of another live context, or of a run before, in the same folder.
    m_Folder.Write("a~vyr_ss0000000100000002000000030.wav", "sound");
    // Neither file came from the context below. The first looks like a sound copy, so deleting by
    // name pattern would take it as well.
    m_Folder.Write("keep.wav", "sound");
    std::string own;
    {
        CVYR context;
        ASSERT_TRUE(context.Init("shaders", TempPrefix()));
        ByteBuilder section;
        // One sound: a 16-bit name length of 8, the name, a 32-bit data size of 4, then the data.
        // The lengths have to match the texts or the reader loses its place.
        section.U32(1).U16(8).Text("door.wav").U32(4).Text("RIFF");
        vyr::io::Reader reader(section.Bytes());
        ASSERT_TRUE(context.m_SoundPool.Load(reader, true));
        // The path is copied out because the pool that holds it goes with the context.
        own = context.m_SoundPool.Files().at(0).Path;
        ASSERT_TRUE(std::filesystem::exists(own));
    }
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "a~vyr_ss0000000100000002000000030.wav"));
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "keep.wav"));
    const std::string log = m_Log.Text();
    const size_t banner = log.find("============== VYR INFORMATION ================");
    const size_t none = log.find("VYR: No Error.");
    ASSERT_NE(banner, std::string::npos);
    EXPECT_GT(none, banner);
    EXPECT_TRUE(m_Log.Contains("~CVYR() called."));
    EXPECT_TRUE(m_Log.Contains("delete device objects complete."));
}

TEST_F(ContextTest, AContextNeverInitialisedDeletesNoFilesButStillReports) {
    m_Folder.Write("x~vyr_ss.wav", "sound");
    { const CVYR context; }
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "x~vyr_ss.wav"));
    EXPECT_FALSE(m_Log.Contains("deleting temp file."));
    EXPECT_TRUE(m_Log.Contains("VYR: No Error."));
}

TEST_F(ContextTest, AMissingTemporaryFolderIsLoggedAndSurvived) {
    {
        CVYR context;
        // Init still succeeds when the temporary file can't be created; the failure shows again
        // when the destructor tries to delete it.
        EXPECT_TRUE(context.Init("shaders", (m_Folder / "missing").string() + "/"));
        EXPECT_TRUE(m_Log.Contains("Can't create the temporary file"));
    }
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->~CVYR() => Delete temporary file failed."));
}

// A scene file can make the same refusal for each of its nodes: the log and the report hold it
// once.
TEST_F(ContextTest, TheErrorOutputLogsEachMessageOnceAndReportsItAtTheEnd) {
    {
        CVYR context;
        for (int i = 0; i < 1000; ++i) {
            context.OutputErrMsg("VYR ErrMsg: first!\n");
        }
        context.OutputErrMsg("VYR WarnMsg: second!\n");
        // A thousand equal messages take one entry and the different one a second.
        EXPECT_EQ(context.m_ErrList.size(), 2U);
        size_t logged = 0;
        for (const CapturedLog::Entry& entry : m_Log.Entries()) {
            logged += entry.text.find("first!") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(logged, 1U);
        // Emptied here so that the text read after the scope comes from the destructor's report
        // and not from the messages logged above.
        m_Log.Clear();
    }
    const std::string log = m_Log.Text();
    EXPECT_FALSE(m_Log.Contains("VYR: No Error."));
    const size_t banner = log.find("VYR INFORMATION");
    ASSERT_NE(banner, std::string::npos);
    EXPECT_GT(log.find("VYR ErrMsg: first!"), banner);
    EXPECT_GT(log.find("VYR WarnMsg: second!"), log.find("VYR ErrMsg: first!"));
}

TEST_F(ContextTest, TheErrorListStaysBounded) {
    CVYR context;
    for (int i = 0; i < 10000; ++i) {
        context.OutputErrMsg("VYR ErrMsg: node " + std::to_string(i) + "\n");
    }
    EXPECT_LE(context.m_ErrList.size(), 256U);
    // Message 0 is still in front after 10000 different ones, so a full list turns new messages
    // away and does not push out the oldest.
    EXPECT_EQ(context.m_ErrList.front(), "VYR ErrMsg: node 0\n");
}

TEST_F(ContextTest, ExtensionsMatchAsSubstrings) {
    CVYR context;
    // The extension string is still empty without Init, so nothing matches.
    EXPECT_FALSE(context.CheckGLExtension("vertex_array_object"));
    context.m_GLExtensions = "GL_OES_depth24 GL_OES_vertex_array_object";
    // The name is found inside GL_OES_vertex_array_object, so a caller can leave off the prefix.
    EXPECT_TRUE(context.CheckGLExtension("vertex_array_object"));
    EXPECT_TRUE(context.CheckGLExtension("GL_OES_depth24"));
    EXPECT_FALSE(context.CheckGLExtension("GL_OES_element_index_uint"));
}

TEST_F(ContextTest, StartingValues) {
    const CVYR context;
    EXPECT_EQ(context.m_TotalTime, -1.0f);
    EXPECT_EQ(context.m_BkColor, 0xFF097EB7U);
    EXPECT_EQ(context.m_MaxShapeActiveLights, 32);
    EXPECT_EQ(context.m_MaxHMapShadowLights, 8);
    EXPECT_FALSE(context.m_bInfiniteProj);
    EXPECT_FALSE(context.m_bInitialized);
    EXPECT_EQ(context.GetChildListSize(), 0U);
}

TEST_F(ContextTest, SetAmbientReachesNodesThatAnEarlierWalkMarked) {
    CVYR context;
    auto* node = new ProbeNode();  // NOLINT: handed to the root
    ASSERT_TRUE(context.AddChild(node));
    // A walk passes over nodes that carry its mark. SetAmbient has to begin a new walk, or this
    // node would be skipped and its count stay at 0.
    node->MarkVisited();
    // Zeroed after AddChild so that only reports caused by SetAmbient are counted.
    node->m_LightReports = 0;
    context.SetAmbient(vyr::D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(node->m_LightReports, 1);
    EXPECT_EQ(context.m_Ambient.r, 0.5f);
}

}  // namespace
}  // namespace test
