/*
 * Translates SDL events into touches, zooms and key presses for the director. m_Down holds the
 * fingers the director believes are down, and Land, Move and Lift are the steps that keep it in
 * line with what the director was told. Mouse and touch screen share that list under separate ids,
 * while m_Fingers remembers which id each SDL finger was given. CancelAll empties all of this at
 * once, after which a finger counts again only when it lands anew.
 */
#include "platform/desktop/input.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <span>
#include <vector>

#include "platform/ui/director.h"

namespace platform {
namespace {

// Ids of real fingers start at 1, so the mouse can never clash with one.
constexpr int kMouseFinger = 0;
// Touch ids run from 1 up to this and then start again, passing over any still down.
constexpr int kLastFingerId = 1'000'000;
// Each notch of the wheel zooms by this factor, as a pinch that spreads the fingers by it would.
constexpr float kZoomPerNotch = 1.1F;

KeyCode Key(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_ESCAPE: return KeyCode::Back;
        default: return KeyCode::None;
    }
}

}  // namespace

// A finger that is already known keeps its id, and Land then ignores the repeated landing.
int InputTranslator::FingerId(SDL_FingerID finger) {
    const auto found = m_Fingers.find(finger);
    if (found != m_Fingers.end()) return found->second;
    // Past the last id the count returns to 1: from 1000001 it goes to 1, and on to 2 if 1 is
    // still down. The loop ends because far fewer fingers than ids can be down.
    while (m_NextFinger > kLastFingerId || FindDown(m_NextFinger) != nullptr) {
        m_NextFinger = m_NextFinger > kLastFingerId ? 1 : m_NextFinger + 1;
    }
    return m_Fingers[finger] = m_NextFinger++;
}

TouchPoint* InputTranslator::FindDown(int id) {
    for (TouchPoint& point : m_Down) {
        if (point.id == id) return &point;
    }
    return nullptr;
}

void InputTranslator::Land(Director& director, TouchPoint point) {
    if (FindDown(point.id) != nullptr) return;
    m_Down.push_back(point);
    // Only the new finger is reported here, unlike a move, which passes the whole list.
    director.touchesBegan(std::span<const TouchPoint>(&point, 1));
}

void InputTranslator::Move(Director& director, TouchPoint point) {
    TouchPoint* down = FindDown(point.id);
    if (down == nullptr) return;
    *down = point;
    director.touchesMoved(m_Down);
}

void InputTranslator::Lift(Director& director, int id) {
    const TouchPoint* down = FindDown(id);
    if (down == nullptr) return;
    // The point is copied first because erasing from the vector invalidates the pointer. The list
    // is already up to date when the director hears of the lift.
    const TouchPoint point = *down;
    std::erase_if(m_Down, [id](const TouchPoint& each) { return each.id == id; });
    director.touchesEnded(std::span<const TouchPoint>(&point, 1));
}

bool InputTranslator::Handle(const SDL_Event& event, Director& director, int width, int height) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touch screens also send mouse events; the touches themselves count.
            const bool motion = event.type == SDL_MOUSEMOTION;
            if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID)
                return true;
            if (!motion && event.button.button != SDL_BUTTON_LEFT) return true;
            const TouchPoint point{kMouseFinger,
                                   static_cast<float>(motion ? event.motion.x : event.button.x),
                                   static_cast<float>(motion ? event.motion.y : event.button.y)};
            // The flag pairs each release with a press. Motion without the button held, or a
            // release after CancelAll, changes nothing.
            if (event.type == SDL_MOUSEBUTTONDOWN && !m_bMouseDown) {
                m_bMouseDown = true;
                Land(director, point);
            } else if (motion && m_bMouseDown) {
                Move(director, point);
            } else if (event.type == SDL_MOUSEBUTTONUP && m_bMouseDown) {
                m_bMouseDown = false;
                // Where the button came up, as a finger lifts where it last was.
                if (TouchPoint* down = FindDown(kMouseFinger)) *down = point;
                Lift(director, kMouseFinger);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // A zoom, not a stand-in pinch: fingers that land and lift would also be taps.
            const float notches = event.wheel.preciseY *
                                  (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0F : 1.0F);
            // The factor is a power so that notches multiply: two give 1.21, and one backwards
            // gives about 0.91, which undoes one forwards. Fractions from smooth wheels work too.
            if (notches != 0.0F) director.zoomed(std::pow(kZoomPerNotch, notches));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so 0.5 in a window 1024 wide
            // becomes pixel 512.
            const float x = event.tfinger.x * static_cast<float>(width);
            const float y = event.tfinger.y * static_cast<float>(height);
            if (event.type == SDL_FINGERDOWN) {
                Land(director, {FingerId(event.tfinger.fingerId), x, y});
                return true;
            }
            const auto found = m_Fingers.find(event.tfinger.fingerId);
            // This also drops the motion and lift of fingers that were still resting on the screen
            // when CancelAll forgot them.
            if (found == m_Fingers.end()) return true;  // never landed
            const int id = found->second;
            if (event.type == SDL_FINGERMOTION) {
                Move(director, {id, x, y});
            } else {
                // The id was copied out above, since erasing the entry invalidates the iterator.
                m_Fingers.erase(found);
                if (TouchPoint* down = FindDown(id)) *down = {id, x, y};
                Lift(director, id);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = Key(event.key.keysym.sym);
            // Held keys repeat in SDL, but the director hears one press and one release. Ignored
            // keys still count as input.
            if (key == KeyCode::None || event.key.repeat) return true;
            if (event.type == SDL_KEYDOWN) {
                director.keyPressed(key);
            } else {
                director.keyReleased(key);
            }
            return true;
        }
        default: return false;
    }
}

void InputTranslator::CancelAll(Director& director) {
    // The state is emptied before the director is told, so a call back into this object finds no
    // finger down. The clear below is needed because a moved-from vector has no specified content.
    const std::vector<TouchPoint> points = std::move(m_Down);
    m_Down.clear();
    m_bMouseDown = false;
    m_Fingers.clear();
    if (!points.empty()) director.touchesCancelled(points);
}

}  // namespace platform
