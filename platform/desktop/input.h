#pragma once

#include <SDL2/SDL_events.h>

#include <map>

namespace platform {

class Director;

// Turns SDL's input into the director's: real touches pass through, the left mouse button is
// a finger, the wheel a two-finger pinch, Backspace key 7 and Escape key 6 (the back key).
class InputTranslator {
public:
    // Returns whether the event was input.
    bool Handle(const SDL_Event& event, Director& director, int width, int height);
    // Lifts every finger still down, as a phone does when the app leaves the screen.
    void CancelAll(Director& director);

private:
    void Pinch(Director& director, float x, float y, float notches);
    int FingerId(SDL_FingerID finger);

    bool m_bMouseDown = false;
    float m_MouseX = 0.0F;
    float m_MouseY = 0.0F;
    std::map<SDL_FingerID, int> m_Fingers;  // SDL's finger to the director's touch id
    std::map<int, std::pair<float, float>> m_FingerPlaces;
    int m_NextFinger = 1;
};

}  // namespace platform
