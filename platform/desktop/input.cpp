#include "platform/desktop/input.h"

#include <SDL2/SDL.h>

#include <array>
#include <cmath>

#include "platform/ui/director.h"

namespace platform {
namespace {

constexpr int kMouseFinger = 0;
// The wheel's two fingers, far from any real finger's id.
constexpr int kPinchFirst = 1'000'000;
constexpr int kPinchSecond = kPinchFirst + 1;
// Each notch spreads or closes the fingers by this factor, from this half distance in pixels.
constexpr float kPinchFactor = 1.1F;
constexpr float kPinchHalfSpan = 100.0F;

KeyCode Key(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_ESCAPE: return KeyCode::Back;
        default: return KeyCode::None;
    }
}

}  // namespace

int InputTranslator::FingerId(SDL_FingerID finger) {
    const auto found = m_Fingers.find(finger);
    if (found != m_Fingers.end()) return found->second;
    if (m_NextFinger >= kPinchFirst) m_NextFinger = 1;
    return m_Fingers[finger] = m_NextFinger++;
}

void InputTranslator::Pinch(Director& director, float x, float y, float notches) {
    const float half = kPinchHalfSpan * std::pow(kPinchFactor, notches);
    const std::array<TouchPoint, 2> start = {
        {{kPinchFirst, x - kPinchHalfSpan, y}, {kPinchSecond, x + kPinchHalfSpan, y}}};
    const std::array<TouchPoint, 2> end = {
        {{kPinchFirst, x - half, y}, {kPinchSecond, x + half, y}}};
    director.touchesBegan(start);
    director.touchesMoved(end);
    director.touchesEnded(end);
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
            m_MouseX = static_cast<float>(motion ? event.motion.x : event.button.x);
            m_MouseY = static_cast<float>(motion ? event.motion.y : event.button.y);
            const std::array<TouchPoint, 1> point = {{{kMouseFinger, m_MouseX, m_MouseY}}};
            if (event.type == SDL_MOUSEBUTTONDOWN && !m_bMouseDown) {
                m_bMouseDown = true;
                director.touchesBegan(point);
            } else if (motion && m_bMouseDown) {
                director.touchesMoved(point);
            } else if (event.type == SDL_MOUSEBUTTONUP && m_bMouseDown) {
                m_bMouseDown = false;
                director.touchesEnded(point);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const float notches = event.wheel.preciseY *
                                  (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0F : 1.0F);
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            if (notches != 0.0F)
                Pinch(director, static_cast<float>(x), static_cast<float>(y), notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(event.tfinger.fingerId);
            const float x = event.tfinger.x * static_cast<float>(width);
            const float y = event.tfinger.y * static_cast<float>(height);
            const std::array<TouchPoint, 1> point = {{{id, x, y}}};
            if (event.type == SDL_FINGERDOWN) {
                m_FingerPlaces[id] = {x, y};
                director.touchesBegan(point);
            } else if (event.type == SDL_FINGERMOTION) {
                if (m_FingerPlaces.count(id) == 0) return true;
                m_FingerPlaces[id] = {x, y};
                director.touchesMoved(point);
            } else {
                m_Fingers.erase(event.tfinger.fingerId);
                if (m_FingerPlaces.erase(id) != 0) director.touchesEnded(point);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = Key(event.key.keysym.sym);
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
    std::vector<TouchPoint> points;
    if (m_bMouseDown) points.push_back({kMouseFinger, m_MouseX, m_MouseY});
    for (const auto& [id, place] : m_FingerPlaces)
        points.push_back({id, place.first, place.second});
    m_bMouseDown = false;
    m_Fingers.clear();
    m_FingerPlaces.clear();
    if (!points.empty()) director.touchesCancelled(points);
}

}  // namespace platform
