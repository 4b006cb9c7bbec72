#include "platform/desktop/input.h"

#include <gtest/gtest.h>

#include "platform/ui/director.h"
#include "tests/support/gl_context.h"

namespace {

using platform::KeyCode;

// A director over a scene whose one node writes down every finger and key it hears.
class InputTest : public testing::Test {
protected:
    void SetUp() override {
        m_Director.setGlView(std::make_unique<platform::GlView>("input", platform::Size{800, 600}));
        auto scene = platform::Scene::create();
        auto* node = scene->addChild(std::make_unique<platform::Node>());
        const auto record = [this](const char* phase) {
            return [this, phase](const platform::Touches& touches) {
                for (const platform::Touch* touch : touches) {
                    const auto at = touch->getLocationInView();
                    m_Heard.push_back(std::string(phase) + " " + std::to_string(touch->getId()) +
                                      " " + std::to_string(static_cast<int>(at.x)) + "," +
                                      std::to_string(static_cast<int>(at.y)));
                }
            };
        };
        node->addTouchesListener(
            {record("began"), record("moved"), record("ended"), record("cancelled")});
        node->addKeyListener(
            {[this](KeyCode key) {
                 m_Heard.push_back("pressed " + std::to_string(static_cast<int>(key)));
             },
             [this](KeyCode key) {
                 m_Heard.push_back("released " + std::to_string(static_cast<int>(key)));
             }});
        m_Director.runWithScene(std::move(scene));
    }

    void Send(const SDL_Event& event) { m_Input.Handle(event, m_Director, 800, 600); }

    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        return event;
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }

    test::GlContext m_Context{64, 64};
    platform::Director m_Director;
    platform::InputTranslator m_Input;
    std::vector<std::string> m_Heard;
};

TEST_F(InputTest, RealTouchesPassThroughInWindowPixels) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.5F, 0.25F));
    Send(Finger(SDL_FINGERDOWN, 12, 0.1F, 0.1F));
    Send(Finger(SDL_FINGERMOTION, 77, 0.75F, 0.5F));
    Send(Finger(SDL_FINGERUP, 77, 0.75F, 0.5F));
    Send(Finger(SDL_FINGERMOTION, 99, 0.2F, 0.2F));  // never landed
    // The mouse events that a touch screen sends as well are not a second finger.
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 150, SDL_TOUCH_MOUSEID));
    m_Input.CancelAll(m_Director);
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"began 1 400,150", "began 2 80,60", "moved 1 600,300",
                                        "ended 1 600,300", "cancelled 2 80,60"}));
}

TEST_F(InputTest, TheLeftButtonIsAFingerAndTheWheelAPinch) {
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 20;
    motion.motion.y = 20;
    Send(motion);  // no button down: a hover, not a finger
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    motion.motion.x = 110;
    motion.motion.y = 210;
    Send(motion);
    Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 210));
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"began 0 100,200", "moved 0 110,210", "ended 0 110,210"}));

    m_Heard.clear();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0F;
    Send(wheel);
    ASSERT_EQ(m_Heard.size(), 6U);
    EXPECT_TRUE(m_Heard[0].starts_with("began 1000000 "));
    EXPECT_TRUE(m_Heard[1].starts_with("began 1000001 "));
    EXPECT_TRUE(m_Heard[5].starts_with("ended 1000001 "));
    // The fingers move apart for a wheel turned up: 200 pixels become 220.
    const auto x = [&](size_t i) {
        return std::stoi(m_Heard[i].substr(m_Heard[i].rfind(' ') + 1));
    };
    EXPECT_EQ(x(1) - x(0), 200);
    EXPECT_EQ(x(3) - x(2), 220);
}

TEST_F(InputTest, BackspaceAndEscapeAreThePhonesKeys) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // held: not pressed again
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    Send(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Send(Key(SDL_KEYUP, SDLK_BACKSPACE));
    Send(Key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"pressed 6", "released 6", "pressed 7", "released 7"}));
}

}  // namespace
