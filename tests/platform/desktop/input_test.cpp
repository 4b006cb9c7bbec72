/*
 * Feeds hand-made SDL events to the input translator and checks which touches, zooms and keys
 * reach a node in a running scene. Each event goes through Send to the translator, from there to
 * the director and on to the node's listeners, which write short texts into one list and zoom
 * factors into another. The tests then compare the whole list, so an extra, missing or misplaced
 * event fails them.
 */
#include "platform/desktop/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/director.h"
#include "tests/support/gl_context.h"

namespace {

using platform::KeyCode;

// A director over a scene whose one node writes down every finger and key it hears.
class InputTest : public testing::Test {
protected:
    // Makes the view 800 by 600, the same size that Send passes to the translator, so the recorded
    // positions are window pixels. The listeners are in place before the scene runs.
    void SetUp() override {
        m_Director.setGlView(std::make_unique<platform::GlView>("input", platform::Size{800, 600}));
        auto scene = platform::Scene::create();
        auto* node = scene->addChild(std::make_unique<platform::Node>());
        // Builds one touch listener for each phase. Every touch in an event becomes its own text
        // such as "began 1 400,150", with the position cut to whole pixels; an event with two
        // fingers therefore adds two entries.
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
        node->addZoomListener({[this](float ratio) { m_Zooms.push_back(ratio); }});
        node->addKeyListener(
            {[this](KeyCode key) {
                 m_Heard.push_back("pressed " + std::to_string(static_cast<int>(key)));
             },
             [this](KeyCode key) {
                 m_Heard.push_back("released " + std::to_string(static_cast<int>(key)));
             }});
        m_Director.runWithScene(std::move(scene));
    }

    // The size is needed for fingers, whose SDL positions are fractions of the window; mouse
    // positions are pixels already.
    void Send(const SDL_Event& event) { m_Input.Handle(event, m_Director, 800, 600); }

    // Positions run from 0 to 1 across the window: 0.5 and 0.25 become 400 and 150.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    // The last parameter names the mouse that sent the event. The default is an ordinary one;
    // SDL_TOUCH_MOUSEID marks mouse events that SDL made up from a touch.
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        return event;
    }

    // A repeat other than 0 marks the events that a held key goes on sending.
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }

    // Declared first and so destroyed last: the OpenGL context outlives the director and the scene
    // it runs.
    test::GlContext m_Context{64, 64};
    platform::Director m_Director;
    platform::InputTranslator m_Input;
    std::vector<std::string> m_Heard;
    std::vector<float> m_Zooms;
};

// Each move holds every finger down, in the order they landed, as a phone's does; a landing
// and a lift hold their own finger only.
TEST_F(InputTest, RealTouchesPassThroughInWindowPixels) {
    // SDL's finger ids are arbitrary, so 77 and 12 become 1 and 2, in the order in which they
    // land.
    Send(Finger(SDL_FINGERDOWN, 77, 0.5F, 0.25F));
    Send(Finger(SDL_FINGERDOWN, 12, 0.1F, 0.1F));
    Send(Finger(SDL_FINGERMOTION, 77, 0.75F, 0.5F));
    Send(Finger(SDL_FINGERMOTION, 12, 0.2F, 0.1F));
    Send(Finger(SDL_FINGERUP, 77, 0.75F, 0.5F));
    Send(Finger(SDL_FINGERMOTION, 99, 0.2F, 0.2F));  // never landed
    Send(Finger(SDL_FINGERUP, 99, 0.2F, 0.2F));
    // The mouse events that a touch screen sends as well are not a second finger.
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 150, SDL_TOUCH_MOUSEID));
    // Finger 77 has lifted, so this move lists finger 2 alone, at 0.25 * 800 = 200 and 0.1 * 600 =
    // 60.
    Send(Finger(SDL_FINGERMOTION, 12, 0.25F, 0.1F));
    // Only finger 2 is still down, so exactly one cancellation is heard, at its last position.
    m_Input.CancelAll(m_Director);
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"began 1 400,150", "began 2 80,60",                      //
                                        "moved 1 600,300", "moved 2 80,60",                      //
                                        "moved 1 600,300", "moved 2 160,60", "ended 1 600,300",  //
                                        "moved 2 200,60", "cancelled 2 200,60"}));
}

// The mouse's finger is one of the fingers down, and moves with the touches.
TEST_F(InputTest, TheMouseAndTheTouchesMoveTogether) {
    // The mouse's finger has id 0, and real touches count from 1.
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5F, 0.5F));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 200;
    Send(motion);
    Send(Finger(SDL_FINGERUP, 5, 0.5F, 0.5F));
    // Finger 1 has lifted, but its id is not given out again: the next two landings are 2 and 3.
    Send(Finger(SDL_FINGERDOWN, 6, 0.25F, 0.5F));
    Send(Finger(SDL_FINGERDOWN, 7, 0.75F, 0.5F));
    // Only this finger moves, to 600,150, yet the move also lists the mouse and finger 2 where
    // they last were.
    Send(Finger(SDL_FINGERMOTION, 7, 0.75F, 0.25F));
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"began 0 100,200", "began 1 400,300",  //
                                        "moved 0 110,200", "moved 1 400,300", "ended 1 400,300",
                                        "began 2 200,300", "began 3 600,300",  //
                                        "moved 0 110,200", "moved 2 200,300", "moved 3 600,150"}));
}

TEST_F(InputTest, TheLeftButtonIsAFingerAndTheWheelAZoom) {
    // Only the left button makes a finger; this press must leave no trace in the list.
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

    // 1.1 a notch, up to enlarge; flipped wheels turn the other way; a trackpad's fractions.
    m_Heard.clear();
    // Sets only the precise vertical amount, which can hold a trackpad's fraction of a notch.
    const auto wheel = [&](float notches, Uint32 direction) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = notches;
        event.wheel.direction = direction;
        Send(event);
    };
    wheel(1.0F, SDL_MOUSEWHEEL_NORMAL);
    // Factors multiply: two notches down are 1 / (1.1 * 1.1) = 1 / 1.21, about 0.83.
    wheel(-2.0F, SDL_MOUSEWHEEL_NORMAL);
    wheel(1.0F, SDL_MOUSEWHEEL_FLIPPED);
    wheel(0.1F, SDL_MOUSEWHEEL_NORMAL);
    wheel(0.0F, SDL_MOUSEWHEEL_NORMAL);  // a sideways scroll
    // Five events but four zooms, since a vertical amount of 0 is not passed on. The assertion
    // also guards the indexing below.
    ASSERT_EQ(m_Zooms.size(), 4U);
    EXPECT_FLOAT_EQ(m_Zooms[0], 1.1F);
    EXPECT_FLOAT_EQ(m_Zooms[1], 1.0F / 1.21F);
    EXPECT_FLOAT_EQ(m_Zooms[2], 1.0F / 1.1F);
    // A tenth of a notch is 1.1 to the power 0.1, about 1.0096, so ten such steps add up to one
    // full notch.
    EXPECT_FLOAT_EQ(m_Zooms[3], std::pow(1.1F, 0.1F));
    EXPECT_TRUE(m_Heard.empty()) << "the wheel is no finger";
}

TEST_F(InputTest, BackspaceAndEscapeAreThePhonesKeys) {
    // Escape is reported as 6 and Backspace as 7, each with one press and one release; the letter
    // at the end must add nothing.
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
