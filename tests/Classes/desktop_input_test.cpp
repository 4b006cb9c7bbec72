// The desktop's input as the viewer hears it: SDL events through the host's translation into
// the director, the real main layer and the real 3D view.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "Classes/hello_world.h"
#include "Classes/vyr_view.h"
#include "platform/desktop/input.h"
#include "platform/ui/director.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "tests/Classes/viewer_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Wide enough that a stand-in pinch's fingers, 10 pixels from where they landed, would be taps.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class DesktopInput : public ViewerTest {
protected:
    void SetUp() override {
        // SDL knows where the pointer is, as in a window: a hidden one of the offscreen driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_Window = SDL_CreateWindow("input", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_Window, nullptr) << SDL_GetError();
        MakeHost(kWidth, kHeight);
        Launch();
    }
    void TearDown() override {
        if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Send(const SDL_Event& event) {
        m_Input.Handle(event, m_Host->director(), kWidth, kHeight);
    }
    // A real finger, in window pixels.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x / kWidth;
        event.tfinger.y = y / kHeight;
        Send(event);
    }
    // The wheel turned with the pointer at (x, y).
    void Wheel(float notches, int x, int y) {
        SDL_WarpMouseInWindow(m_Window, x, y);
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        Send(event);
    }

    // The Ferris wheel sample, and where its hub shows in the window.
    vyr::CVYRNode& LoadFerrisWheel() {
        fs::copy_file(fs::path(ORBEL_RESOURCE_DIR) / "FerrisWheel.vexm", Stored("FerrisWheel.vexm"),
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(View().LoadVYR(Stored("FerrisWheel.vexm")));
        m_Host->frame();
        vyr::CVYRNode* wheel = Named("Wheel");
        EXPECT_NE(wheel, nullptr);
        vyr::D3DXMATRIX world;
        wheel->GetMatrixInWorldSpace(&world, true);
        vyr::CVYR& context = *View().GetContext();
        vyr::D3DXMATRIX toClip;
        const vyr::D3DXMATRIX view = context.GetViewMat();
        vyr::D3DXMatrixMultiply(&toClip, &view, &context.m_DevProjMat);
        const vyr::D3DXVECTOR3 hub(world._41, world._42, world._43);
        vyr::D3DXVECTOR3 ndc;
        vyr::D3DXVec3TransformCoord(&ndc, &hub, &toClip);
        m_HubX = (ndc.x + 1.0f) / 2.0f * kWidth;
        m_HubY = (1.0f - ndc.y) / 2.0f * kHeight;
        return *wheel;
    }

    SDL_Window* m_Window = nullptr;
    platform::InputTranslator m_Input;
    float m_HubX = 0.0f;
    float m_HubY = 0.0f;
};

// Two fingers that spread from 100 to 150 pixels, each reported by its own SDL event, zoom the
// model by 1.5; the object the first finger picked stays as it was.
TEST_F(DesktopInput, TwoFingersPinchTheModelAndTurnNothing) {
    vyr::CVYRNode& wheel = LoadFerrisWheel();
    ASSERT_FLOAT_EQ(View().GetZoom(), 1.0f);
    const float x = m_HubX;
    const float y = m_HubY;
    Finger(SDL_FINGERDOWN, 41, x, y);
    auto* picked = const_cast<vyr::CVYRNode*>(View().GetPickedNode());
    ASSERT_NE(picked, nullptr) << "the first finger lands on the wheel";
    vyr::D3DXMATRIX before;
    picked->GetMatrix(&before, false);
    Finger(SDL_FINGERDOWN, 42, x + 100.0f, y);
    for (int step = 1; step <= 5; ++step) {
        Finger(SDL_FINGERMOTION, 41, x - 5.0f * static_cast<float>(step), y);
        Finger(SDL_FINGERMOTION, 42, x + 100.0f + 5.0f * static_cast<float>(step), y);
        m_Host->frame();
    }
    EXPECT_NEAR(View().GetZoom(), 1.5f, 1e-4f);
    vyr::D3DXMATRIX root;
    View().GetContext()->GetMatrix(&root, false);
    EXPECT_NEAR(root._11, 1.5f * 1.0f, 1e-4f);
    vyr::D3DXMATRIX after;
    picked->GetMatrix(&after, false);
    float turned = 0.0f;
    for (int i = 0; i < 16; ++i) {
        turned = std::fmax(turned, std::fabs(after.m[i / 4][i % 4] - before.m[i / 4][i % 4]));
    }
    EXPECT_EQ(turned, 0.0f) << "the picked object turned";
    Finger(SDL_FINGERUP, 41, x - 25.0f, y);
    Finger(SDL_FINGERUP, 42, x + 125.0f, y);
    m_Host->frame();
    EXPECT_FALSE(wheel.DoesAnimationPlay(false, false));
    EXPECT_FALSE(m_Host->director().isDisplayingStats());
}

// Whole notches and a trackpad's fractions, with the pointer over the Ferris wheel or just left
// of it: the model zooms, and nothing is tapped, started or counted.
TEST_F(DesktopInput, TheWheelZoomsAndDoesNothingElse) {
    struct Case {
        float notches;
        float pointerLeftOfHub;  // pixels
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{1.0f, 100.0f}, Case{0.1f, 0.0f}, Case{0.1f, 100.0f},
                         Case{-1.0f, 100.0f}}) {
        SCOPED_TRACE(testing::Message() << c.notches << " notches, " << c.pointerLeftOfHub
                                        << " pixels left of the hub");
        vyr::CVYRNode& wheel = LoadFerrisWheel();
        const float zoom = View().GetZoom();
        const int x = static_cast<int>(m_HubX - c.pointerLeftOfHub);
        const int y = static_cast<int>(m_HubY);
        for (int i = 0; i < 4; ++i) {
            Wheel(c.notches, x, y);
            m_Host->frame();
        }
        const float expected =
            std::fmin(std::fmax(zoom * std::pow(1.1f, 4.0f * c.notches), 1.0f), 2.0f);
        EXPECT_NEAR(View().GetZoom(), expected, 1e-4f);
        EXPECT_FALSE(wheel.DoesAnimationPlay(false, false));
        EXPECT_FALSE(m_Host->director().isDisplayingStats());
    }

    // Three quick taps, the wheel between them, and one tap more: four taps, for the wheel
    // counted none and broke no run.
    for (int i = 0; i < 3; ++i) {
        m_Host->tap(m_HubX, m_HubY);
        Wheel(1.0f, static_cast<int>(m_HubX), static_cast<int>(m_HubY));
    }
    EXPECT_FALSE(m_Host->director().isDisplayingStats());
    m_Host->tap(m_HubX, m_HubY);
    EXPECT_TRUE(m_Host->director().isDisplayingStats());
}

// In the file list the wheel selects nothing, wherever the pointer is.
TEST_F(DesktopInput, TheWheelSelectsNoIconInTheFileList) {
    for (const char* name : {"a.vyr", "b.vyr"}) SaveScene(name);
    TapNode(Layer().m_pFileItem);
    ASSERT_TRUE(Layer().IsFileListShown());
    ASSERT_EQ(Layer().IconSprites().size(), 2U);
    for (const platform::Sprite* icon : Layer().IconSprites()) {
        const platform::Rect box = icon->getParent()->nodeToWorld().apply(icon->getBoundingBox());
        const auto [x, y] =
            ToWindow({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
        for (const float left : {0.0f, 100.0f}) {
            for (const float notches : {1.0f, 0.1f, -0.1f}) {
                Wheel(notches, static_cast<int>(x - left), static_cast<int>(y));
                m_Host->frame();
            }
        }
    }
    EXPECT_EQ(Layer().SelectedFile(), -1);
    EXPECT_FALSE(Layer().m_pLoadItem->isEnabled());
}

}  // namespace
}  // namespace test
