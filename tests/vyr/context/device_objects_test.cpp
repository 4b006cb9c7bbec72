#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/recording_audio.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/context/geometry_builder.h"
#include "vyr/context/context.h"

namespace test {
namespace {

using vyr::CVYR;

// What Init builds and DeleteDeviceObjects takes down, over a context's life.
class ContextDeviceObjectsTest : public ::testing::Test {
protected:
    std::string TempPrefix() const { return m_Folder.Path().string() + "/"; }

    GlContext m_Gl;
    ScratchFolder m_Folder;
    CapturedLog m_Log;
};

// Init starts every pool afresh: a unit left from before would share an ID with the next one.
TEST_F(ContextDeviceObjectsTest, InitAgainEmptiesThePoolsAndTheHeightMaps) {
    CVYR context;
    ASSERT_TRUE(context.Init("shaders", TempPrefix()));
    vyr::GEOMETRY_UNIT unit = MakeCube();
    unit.ID = context.m_NextGeomID++;
    unit.RefCount = 1;
    ASSERT_EQ(context.RegisterGeomUnit(unit), 0);
    auto* ground = new vyr::CVYRNode();  // NOLINT(cppcoreguidelines-owning-memory): the root's
    ASSERT_TRUE(context.AddChild(ground));
    ASSERT_TRUE(context.HMap_AddNode(3, ground));

    ASSERT_TRUE(context.Init("shaders", TempPrefix()));
    EXPECT_EQ(context.m_GeomPool.Size(), 0U);
    EXPECT_EQ(context.GetMaxGeometryID(), -1);
    EXPECT_EQ(context.GetMaxTextureID(), -1);
    EXPECT_TRUE(context.HMap_IsHMapEmpty(3));
    EXPECT_FALSE(context.HMap_IncludeValidData());
}

// The scene's key sounds may still sound when its device objects go.
TEST_F(ContextDeviceObjectsTest, DeletingTheDeviceObjectsStopsEverySoundOnce) {
    RecordingAudio audio;
    {
        CVYR context;
        ASSERT_TRUE(context.Init("shaders", TempPrefix()));
        context.DeleteDeviceObjects();
        EXPECT_EQ(std::count(audio.Calls().begin(), audio.Calls().end(), "stop all"), 1);
        audio.Clear();
    }
    // Uninitialised by then, the destructor stops nothing more; nor does a context never readied.
    { const CVYR idle; }
    EXPECT_EQ(std::count(audio.Calls().begin(), audio.Calls().end(), "stop all"), 0);
    {
        CVYR context;
        ASSERT_TRUE(context.Init("shaders", TempPrefix()));
    }
    EXPECT_EQ(std::count(audio.Calls().begin(), audio.Calls().end(), "stop all"), 1);
}

}  // namespace
}  // namespace test
