// The 3D view: loading by extension, the camera that follows, the sticks, the pinch, the taps,
// and the frame clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/hello_world.h"
#include "Classes/vyr_view.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "tests/Classes/viewer_fixture.h"
#include "tests/support/lock_holder.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

namespace fs = std::filesystem;

using View3D = ViewerTest;

// A KWB document: a scene graph and no design records.
std::string SaveKwb(const std::string& scene, const std::string& path) {
    fs::copy_file(scene, path, fs::copy_options::overwrite_existing);
    return path;
}

TEST_F(View3D, LoadsSceneFilesByTheirExtensionInAnyCase) {
    Launch();
    VyrView& view = View();
    const std::string scene = SaveScene("a.vyr");
    fs::copy_file(scene, Stored("b.VEXM"));
    fs::create_directories(Stored("some/folder"));
    fs::copy_file(scene, Stored("some/folder/b.vyr"));
    EXPECT_TRUE(view.LoadVYR(Stored("b.VEXM")));
    EXPECT_EQ(view.GetExtension(), "vexm");
    EXPECT_TRUE(view.LoadVYR(Stored("some/folder/b.vyr")));
    EXPECT_EQ(view.GetLoadFileName(), "b.vyr");
    EXPECT_TRUE(m_Host->messageBoxes().empty());
}

// A run keeps its temporary files in a folder of its own, locked while it lives; a start removes
// what runs that ended left, the partial files of their downloads among it, and never a live
// run's.
TEST_F(View3D, AStartRemovesTheLeftoversOfEndedRunsOnly) {
    const fs::path dead =
        m_Temp.Write("~vyr_run_dead01/~vyr_ss0000000100000002000000030.wav", "RIFF").parent_path();
    m_Temp.Write("~vyr_run_dead01/~vyr_01000399_0009002C_0.tmp", "textures");
    const fs::path live = m_Temp.Write("~vyr_run_live01/~vyr_ss1.wav", "RIFF").parent_path();
    const fs::path killed = m_Temp.Write("~vyr_run_kill01/~vyr_ss2.wav", "RIFF").parent_path();
    const fs::path livePartial = m_Storage.Write("live.vexm.part", "being written");
    const fs::path deadPartial = m_Storage.Write("dead.vexm.part", "half");
    LockHolder liveRun(live);
    LockHolder livePartialRun(livePartial);
    LockHolder killedRun(killed);
    ASSERT_TRUE(liveRun.Holds() && livePartialRun.Holds() && killedRun.Holds());
    killedRun.Kill();

    Launch();

    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(deadPartial));
    EXPECT_TRUE(fs::exists(live / "~vyr_ss1.wav"));
    EXPECT_EQ(ReadFile(livePartial), "being written");
    // The context's texture temporary file lies in this run's folder.
    const fs::path own = fs::path(View().GetContext()->m_TempFileName).parent_path();
    EXPECT_EQ(own.parent_path(), m_Temp.Path());
    EXPECT_EQ(own.filename().string().rfind("~vyr_run_", 0), 0U);
    EXPECT_NE(own, live);
    EXPECT_TRUE(fs::exists(View().GetContext()->m_TempFileName));

    m_Host.reset();
    EXPECT_FALSE(fs::exists(own)) << "a run's folder goes with its view";
    EXPECT_TRUE(fs::exists(live));
}

TEST_F(View3D, RefusesOtherExtensionsQuietlyAndKeepsTheModel) {
    Launch();
    VyrView& view = View();
    ASSERT_TRUE(view.LoadVYR(SaveScene("a.vyr")));
    std::ofstream(Stored("model.obj")) << "v 0 0 0\n";
    EXPECT_FALSE(view.LoadVYR(Stored("model.obj")));
    EXPECT_TRUE(m_Host->log().Contains("Not support this file"));
    EXPECT_TRUE(m_Host->messageBoxes().empty());
    EXPECT_EQ(view.GetExtension(), "obj");
    EXPECT_EQ(view.GetLoadFileName(), "a.vyr");
    EXPECT_GT(view.GetContext()->GetChildListSize(), 0U);
}

TEST_F(View3D, AFailedLoadSaysSoAndNamesNoModelItEmptied) {
    Launch();
    VyrView& view = View();
    const std::string scene = SaveScene("a.vyr");
    ASSERT_TRUE(view.LoadVYR(scene));
    // A missing file is refused before the scene is touched.
    EXPECT_FALSE(view.LoadVYR(Stored("missing.vexm")));
    ASSERT_EQ(m_Host->messageBoxes().size(), 1U);
    EXPECT_EQ(m_Host->messageBoxes()[0].text, "Load file failed!(wrong file type): missing.vexm");
    EXPECT_EQ(m_Host->messageBoxes()[0].title, "Orbelviewer");
    EXPECT_EQ(view.GetLoadFileName(), "a.vyr");
    // A file cut after its header empties the scene, and the old name goes with it.
    const std::string whole = ReadFile(scene);
    std::ofstream(Stored("cut.vyr"), std::ios::binary) << whole.substr(0, whole.size() - 8);
    EXPECT_FALSE(view.LoadVYR(Stored("cut.vyr")));
    EXPECT_EQ(view.GetContext()->GetChildListSize(), 0U);
    EXPECT_EQ(view.GetLoadFileName(), "");
}

TEST_F(View3D, AsceneWithoutABoundIsFramedAsIfItsRadiusWereOne) {
    Launch();
    VyrView& view = View();
    ASSERT_TRUE(view.LoadVYR(SaveScene("a.vyr")));
    EXPECT_FLOAT_EQ(view.GetMoveSpeed(), 0.25f);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite((&view.GetProjection()._11)[i]));
}

// One texel of a 2 x 2 true-colour TGA.
std::vector<uint8_t> FlatTga(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 24;
    for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {blue, green, red});
    return bytes;
}

TEST_F(View3D, AfterALostContextTheModelIsDrawnAsBefore) {
    Launch();
    VyrView& view = View();
    ASSERT_TRUE(view.LoadVYR(SaveScene("a.vyr")));
    vyr::CVYR& context = *view.GetContext();
    // An unlit, textured square straight ahead of the camera, filling the middle of the view.
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const Vertex vertices[] = {{-1, -1, -3, 0, 0, 1, 0, 1},
                               {1, -1, -3, 0, 0, 1, 1, 1},
                               {1, 1, -3, 0, 0, 1, 1, 0},
                               {-1, 1, -3, 0, 0, 1, 0, 0}};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    auto* square = new vyr::CVYRShape(vertices, 4, 274, indices, 6);  // the root owns it
    ASSERT_TRUE(context.AddChild(square));
    square->SetMatrix(context.GetCameraMat());
    square->m_bLightEffect = false;
    vyr::D3DMATERIAL9 white;
    white.Diffuse = white.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    white.Specular = white.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    white.Power = 0.0f;
    square->SetMaterial(white, false);
    const std::vector<uint8_t> image = FlatTga(40, 90, 220);
    ASSERT_TRUE(square->SetTexture("flat.tga", image.data(), static_cast<unsigned>(image.size())));
    m_Host->frame();
    const int x = 512;
    const int y = 384;
    const uint32_t before = m_Host->pixelAt(x, y);
    EXPECT_NEAR(static_cast<int>(before & 0xFF), 40, 1);
    EXPECT_NEAR(static_cast<int>((before >> 8) & 0xFF), 90, 1);
    EXPECT_NEAR(static_cast<int>((before >> 16) & 0xFF), 220, 1);

    m_Host->loseContext();
    m_Host->frame();
    EXPECT_EQ(m_Host->pixelAt(x, y), before);
    EXPECT_FALSE(m_Host->log().Contains("GL got error"));
}

TEST_F(View3D, ShowsTheSticksForKwbDocumentsOnly) {
    Launch();
    VyrView& view = View();
    const std::string scene = SaveScene("a.vyr");
    ASSERT_TRUE(view.LoadVYR(SaveKwb(scene, Stored("room.kwb"))));
    EXPECT_TRUE(view.GetLeftStick()->isVisible());
    EXPECT_TRUE(view.GetRightStick()->isVisible());
    // In the bottom corners of the visible area.
    const platform::Rect left = view.GetLeftStick()->getBoundingBox();
    EXPECT_FLOAT_EQ(left.minX(), 0.0f);
    EXPECT_FLOAT_EQ(left.minY(), 0.0f);
    EXPECT_FLOAT_EQ(view.GetRightStick()->getBoundingBox().maxX(), 1024.0f);
    ASSERT_TRUE(view.LoadVYR(scene));
    EXPECT_FALSE(view.GetLeftStick()->isVisible());
}

class Sticks : public ViewerTest {
protected:
    void SetUp() override {
        Launch();
        ASSERT_TRUE(View().LoadVYR(SaveKwb(SaveScene("a.vyr"), Stored("room.kwb"))));
        // The left stick's centre, in window pixels of a 1024 x 768 window.
        const platform::Vec2 centre = View().GetLeftStick()->getPosition();
        m_X = centre.x;
        m_Y = 768.0f - centre.y;
    }
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

TEST_F(Sticks, SetADirectionOnlyPastTheirDeadZone) {
    VyrView& view = View();
    m_Host->touchDown(1, m_X, m_Y);
    ASSERT_TRUE(view.IsLeftStickActive());
    m_Host->touchMove(1, m_X, m_Y - 10.0f);
    EXPECT_FALSE(view.IsDirectionSet(0));
    m_Host->touchMove(1, m_X, m_Y - 11.0f);
    EXPECT_TRUE(view.IsDirectionSet(0));
    m_Host->touchMove(1, m_X + 15.0f, m_Y);
    EXPECT_FALSE(view.IsDirectionSet(3));
    m_Host->touchMove(1, m_X + 16.0f, m_Y);
    EXPECT_TRUE(view.IsDirectionSet(3));
    m_Host->touchUp(1, m_X + 16.0f, m_Y);
    EXPECT_FALSE(view.IsLeftStickActive());
    EXPECT_FALSE(view.IsDirectionSet(3));
}

TEST_F(Sticks, WalkTheCameraForwardWhileHeld) {
    VyrView& view = View();
    const vyr::D3DXVECTOR3 start = view.GetCameraPos();
    m_Host->touchDown(1, m_X, m_Y);
    m_Host->touchMove(1, m_X, m_Y - 40.0f);
    m_Host->advance(1.0);
    // Straight ahead is -z with the stored camera's yaw of 0: 0.25 x radius 1 a second.
    EXPECT_NEAR(view.GetCameraPos().z, start.z - 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(view.GetCameraPos().y, start.y);
    m_Host->touchUp(1, m_X, m_Y - 40.0f);
    const vyr::D3DXVECTOR3 stopped = view.GetCameraPos();
    m_Host->advance(0.5);
    EXPECT_FLOAT_EQ(view.GetCameraPos().z, stopped.z);
}

TEST_F(Sticks, ASecondFingerOnAHeldStickTakesItOverFromWhereItLanded) {
    VyrView& view = View();
    m_Host->touchDown(1, m_X, m_Y);
    m_Host->touchDown(2, m_X + 5.0f, m_Y + 5.0f);
    // 11 points above where the second finger landed, 6 above the first.
    m_Host->touchMove(2, m_X + 5.0f, m_Y - 6.0f);
    EXPECT_TRUE(view.IsDirectionSet(0));
    // The first finger no longer steers.
    m_Host->touchMove(1, m_X, m_Y + 40.0f);
    EXPECT_FALSE(view.IsDirectionSet(1));
    m_Host->touchUp(1, m_X, m_Y + 40.0f);
    EXPECT_TRUE(view.IsLeftStickActive());
    m_Host->touchUp(2, m_X + 5.0f, m_Y - 6.0f);
    EXPECT_FALSE(view.IsLeftStickActive());
    EXPECT_FALSE(view.IsDirectionSet(0));
}

TEST_F(Sticks, LetGoWhenTheirTouchIsCancelledOrTheViewIsDisabled) {
    VyrView& view = View();
    m_Host->touchDown(1, m_X, m_Y);
    m_Host->touchMove(1, m_X, m_Y - 40.0f);
    m_Host->touchCancel(1, m_X, m_Y - 40.0f);
    EXPECT_FALSE(view.IsLeftStickActive());
    EXPECT_FALSE(view.IsDirectionSet(0));

    m_Host->touchDown(2, m_X, m_Y);
    m_Host->touchMove(2, m_X, m_Y - 40.0f);
    view.Enable(false);
    EXPECT_FALSE(view.IsLeftStickActive());
    EXPECT_FALSE(view.IsDirectionSet(0));
    m_Host->touchUp(2, m_X, m_Y - 40.0f);
    view.Enable(true);
    const vyr::D3DXVECTOR3 held = view.GetCameraPos();
    m_Host->advance(0.5);
    EXPECT_FLOAT_EQ(view.GetCameraPos().z, held.z);
}

TEST_F(View3D, PinchZoomStaysBetweenTheLoadedSizeAndTwiceIt) {
    Launch();
    VyrView& view = View();
    ASSERT_TRUE(view.LoadVYR(SaveScene("a.vyr")));
    platform::Director& director = m_Host->director();
    const auto pinch = [&](float from, float to) {
        const platform::TouchPoint down[] = {{1, 512.0f - from, 384.0f},
                                             {2, 512.0f + from, 384.0f}};
        director.touchesBegan(down);
        const platform::TouchPoint moved[] = {{1, 512.0f - to, 384.0f}, {2, 512.0f + to, 384.0f}};
        director.touchesMoved(moved);
        director.touchesEnded(moved);
    };
    pinch(50.0f, 100.0f);
    EXPECT_FLOAT_EQ(view.GetZoom(), 2.0f);
    pinch(50.0f, 100.0f);
    EXPECT_FLOAT_EQ(view.GetZoom(), 2.0f);
    vyr::D3DXMATRIX root;
    view.GetContext()->GetMatrix(&root, false);
    EXPECT_FLOAT_EQ(root._11, 2.0f);
    EXPECT_FLOAT_EQ(root._33, 2.0f);
    pinch(100.0f, 70.0f);
    EXPECT_NEAR(view.GetZoom(), 1.4f, 1e-5f);
    pinch(100.0f, 10.0f);
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
}

TEST_F(View3D, FourQuickTapsToggleTheStatisticsOnTheFrameClock) {
    Launch();
    platform::Director& director = m_Host->director();
    const auto quickTaps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            m_Host->touchDown(1, 500.0f, 300.0f);
            m_Host->advance(0.1);
            m_Host->touchUp(1, 500.0f, 300.0f);
            m_Host->advance(0.1);
        }
    };
    quickTaps(4);
    EXPECT_TRUE(director.isDisplayingStats());
    quickTaps(3);
    m_Host->advance(0.6);
    quickTaps(3);
    EXPECT_TRUE(director.isDisplayingStats());
    quickTaps(1);
    EXPECT_FALSE(director.isDisplayingStats());
    // A finger that moves 10 pixels (twice the threshold) is no tap at all.
    for (int i = 0; i < 4; ++i) {
        m_Host->touchDown(1, 500.0f, 300.0f);
        m_Host->touchUp(1, 510.0f, 300.0f);
    }
    EXPECT_FALSE(director.isDisplayingStats());
}

TEST_F(View3D, TheTapThresholdFollowsTheFrameWidth) {
    MakeHost(1920, 1080);
    Launch();
    // 1920 / 1024 x 5 = 9 pixels: a finger that moves 8 still counts as a tap.
    for (int i = 0; i < 4; ++i) {
        m_Host->touchDown(1, 900.0f, 500.0f);
        m_Host->touchUp(1, 908.0f, 500.0f);
    }
    EXPECT_TRUE(m_Host->director().isDisplayingStats());
}

TEST_F(View3D, ATapIsMeasuredFromTheExactPointWhereTheFingerLanded) {
    Launch();
    // The end is taken in whole pixels, the start as it was: 510 - 500.7 is 9 pixels, below the
    // limit of 10 for a counted tap.
    for (int i = 0; i < 4; ++i) {
        m_Host->touchDown(1, 500.7f, 300.0f);
        m_Host->touchUp(1, 510.2f, 300.0f);
    }
    EXPECT_TRUE(m_Host->director().isDisplayingStats());
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// A square of side 2 facing +z at the origin, inside a group inside another group, seen from
// (0, 0, 5): it covers the middle of the view at every window shape.
class Picking : public ViewerTest {
protected:
    // Meshes keep their geometry in the scene context's pool, which its Init installs.
    static bool HasGeometryPool() { return vyr::VYR_MeshPools().geometry != nullptr; }

    // The camera comes from a loaded file; the square is added after the load.
    void LoadSquare() {
        vyr::CVYR& context = *View().GetContext();
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        camera._43 = 5.0f;
        context.SetCameraMat(camera, 0, 15.0f, 105.0f);
        ASSERT_TRUE(View().LoadVYR(SaveScene("camera.vyr")));
        ASSERT_FLOAT_EQ(View().GetCameraPos().z, 5.0f);
        const float vertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const unsigned indices[] = {0, 1, 2, 0, 2, 3};
        m_pOuter = new vyr::CVYRObj("outer");
        auto* inner = new vyr::CVYRObj("inner");
        ASSERT_TRUE(context.AddChild(m_pOuter));
        ASSERT_TRUE(m_pOuter->AddChild(inner));
        ASSERT_TRUE(inner->AddChild(new vyr::CVYRShape(vertices, 4, 2, indices, 6)));
        m_Host->frame();
    }
    vyr::CVYRNode* Outer() const { return m_pOuter; }

    vyr::CVYRNode* m_pOuter = nullptr;
};

TEST_F(Picking, ATapPicksWhatIsUnderTheFingerAtEveryWindowShape) {
    for (const auto& [width, height] : {std::pair{1024, 768}, {1920, 1080}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MakeHost(width, height);
        Launch();
        if (!HasGeometryPool()) GTEST_SKIP() << "the scene context has no geometry pool";
        LoadSquare();
        const float cx = static_cast<float>(width) / 2.0f;
        const float cy = static_cast<float>(height) / 2.0f;
        m_Host->touchDown(1, cx + 10.0f, cy - 10.0f);
        // The outer group turns, not the mesh hit.
        EXPECT_EQ(View().GetPickedNode(), Outer());
        m_Host->touchUp(1, cx + 10.0f, cy - 10.0f);
        EXPECT_EQ(View().GetPickedNode(), nullptr);
        m_Host->touchDown(2, 5.0f, 5.0f);
        EXPECT_EQ(View().GetPickedNode(), nullptr);
        m_Host->touchUp(2, 5.0f, 5.0f);
        m_Host.reset();
    }
}

TEST_F(Picking, ADragOfAQuarterWidthTurnsThePickedGroupAQuarterRound) {
    Launch();
    if (!HasGeometryPool()) GTEST_SKIP() << "the scene context has no geometry pool";
    LoadSquare();
    m_Host->touchDown(1, 512.0f, 384.0f);
    ASSERT_EQ(View().GetPickedNode(), Outer());
    m_Host->touchMove(1, 512.0f + 256.0f, 384.0f);
    m_Host->touchUp(1, 512.0f + 256.0f, 384.0f);
    vyr::D3DXMATRIX turned;
    Outer()->GetMatrix(&turned, false);
    // -pi/2 about the camera's y axis: x goes to +z.
    EXPECT_NEAR(turned._11, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(turned._13), 1.0f, 1e-5f);
}

TEST_F(Picking, ALoadAndACancelledTouchDropThePick) {
    Launch();
    if (!HasGeometryPool()) GTEST_SKIP() << "the scene context has no geometry pool";
    LoadSquare();
    m_Host->touchDown(1, 512.0f, 384.0f);
    ASSERT_NE(View().GetPickedNode(), nullptr);
    m_Host->touchCancel(1, 512.0f, 384.0f);
    EXPECT_EQ(View().GetPickedNode(), nullptr);
    m_Host->touchDown(2, 512.0f, 384.0f);
    ASSERT_NE(View().GetPickedNode(), nullptr);
    std::ofstream(Stored("model.obj")) << "v 0 0 0\n";
    EXPECT_FALSE(View().LoadVYR(Stored("model.obj")));
    EXPECT_EQ(View().GetPickedNode(), nullptr);
    // The dragging finger turns nothing now.
    m_Host->touchMove(2, 700.0f, 384.0f);
    m_Host->touchUp(2, 700.0f, 384.0f);
}

}  // namespace
}  // namespace test
