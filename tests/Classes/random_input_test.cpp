// A long run of random fingers, keys, pauses, trips to the background and lost GL contexts from a
// fixed seed, over a model that animates on a tap and a building document with its sticks. The
// sanitizers watch every step; afterwards the viewer must be at rest and still draw its model.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "Classes/vyr_view.h"
#include "tests/Classes/viewer_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kEvents = 100000;
constexpr int kFingers = 3;

class RandomInput : public ViewerTest {
protected:
    // A square that slides on a tap, facing the camera of the loaded file.
    void LoadTappableSquare() {
        vyr::CVYR& context = *View().GetContext();
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        camera._43 = 5.0f;
        context.SetCameraMat(camera, 0, 15.0f, 105.0f);
        ASSERT_TRUE(View().LoadVYR(SaveScene("tap.vyr")));
        const float vertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const unsigned indices[] = {0, 1, 2, 0, 2, 3};
        auto* group = new vyr::CVYRObj("tappable");  // the root owns it
        ASSERT_TRUE(View().GetContext()->AddChild(group));
        ASSERT_TRUE(group->AddChild(new vyr::CVYRShape(vertices, 4, 2, indices, 6)));
        vyr::CKeyFrame start;
        start.m_bTranslate = true;
        vyr::CKeyFrame end = start;
        end.m_Time = 800;
        end.m_Translation = {0.5f, 0.0f, 0.0f};
        ASSERT_TRUE(group->SetKeyFrame(start));
        ASSERT_TRUE(group->SetKeyFrame(end));
        group->SetTrigger(true);
    }

    // Plays kEvents random events; fingers go down and up in any order, also ones never down.
    void Play(std::mt19937& random) {
        std::uniform_int_distribution<int> percent(0, 9999);
        std::uniform_real_distribution<float> x(-20.0f, kWidth + 20.0f);
        std::uniform_real_distribution<float> y(-20.0f, kHeight + 20.0f);
        std::uniform_int_distribution<int> finger(0, kFingers - 1);
        const std::array keys{platform::KeyCode::Back,  platform::KeyCode::Escape,
                              platform::KeyCode::Enter, platform::KeyCode::Space,
                              platform::KeyCode::Left,  platform::KeyCode::Right,
                              platform::KeyCode::Up,    platform::KeyCode::Down};
        std::uniform_int_distribution<size_t> key(0, keys.size() - 1);
        for (int event = 0; event < kEvents; ++event) {
            const int roll = percent(random);
            const int id = finger(random);
            if (roll < 3000) {
                m_Host->touchMove(id, x(random), y(random));
            } else if (roll < 5000) {
                m_Host->touchDown(id, x(random), y(random));
            } else if (roll < 7000) {
                m_Host->touchUp(id, x(random), y(random));
            } else if (roll < 7500) {
                m_Host->touchCancel(id, x(random), y(random));
            } else if (roll < 8000) {
                m_Host->key(keys[key(random)]);
            } else if (roll < 9970) {
                m_Host->frame();
            } else if (roll < 9990) {
                m_Host->advance(1.5);  // a pause: the clock jumps over many frames
            } else if (roll < 9998) {
                m_Host->enterBackground();
                m_Host->enterForeground();
            } else {
                m_Host->loseContext();
            }
        }
    }

    // Lifts every finger and lets the viewer settle.
    void LiftAll() {
        for (int id = 0; id < kFingers; ++id) m_Host->touchUp(id, 0.0f, 0.0f);
        m_Host->advance(2.0);
    }
};

TEST_F(RandomInput, AHundredThousandEventsLeaveTheViewerAtRestAndDrawing) {
    MakeHost(kWidth, kHeight);
    Launch();
    std::mt19937 random(20261229);
    LoadTappableSquare();
    Play(random);

    // A building document too, whose sticks walk the camera while they are held.
    const std::string document = Stored("walk.kwb");
    std::filesystem::copy_file(SaveScene("walk.vyr"), document);
    ASSERT_TRUE(View().LoadVYR(document));
    Play(random);

    LiftAll();
    // Random taps may have left the file list open.
    if (Layer().IsFileListShown()) Layer().OnBtnFileBack(nullptr);
    LoadTappableSquare();
    m_Host->frame();
    const vyr::D3DXVECTOR3 resting = View().GetCameraPos();
    m_Host->advance(1.0);
    // Nothing holds a stick or a pick any more: the camera stays where it is.
    EXPECT_EQ(View().GetCameraPos().x, resting.x);
    EXPECT_EQ(View().GetCameraPos().y, resting.y);
    EXPECT_EQ(View().GetCameraPos().z, resting.z);
    EXPECT_EQ(View().GetPickedNode(), nullptr);
    // The square still covers the middle of the view, over the background at the corner.
    EXPECT_NE(m_Host->pixelAt(kWidth / 2, kHeight / 2), m_Host->pixelAt(2, kHeight - 2));
    EXPECT_FALSE(m_Host->log().Contains("GL got error"));
}

}  // namespace
}  // namespace test
