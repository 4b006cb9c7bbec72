#pragma once

#include <SDL2/SDL_events.h>

#include <map>
#include <vector>

#include "platform/ui/events.h"

namespace platform {

class Director;

// Turns SDL's input into the director's as a phone hands it in: real touches pass through, the
// left mouse button is a finger, the wheel zooms, Backspace is key 7 and Escape key 6 (the back
// key). Each move event holds every finger that is down, in the order they landed: those that
// moved at their new places, the others where they are. SDL reports each finger's motion alone.
class InputTranslator {
public:
    // Returns whether the event was input.
    bool Handle(const SDL_Event& event, Director& director, int width, int height);
    // Lifts every finger still down, as a phone does when the app leaves the screen.
    void CancelAll(Director& director);

private:
    // The director's id for an SDL finger, given anew when it lands.
    int FingerId(SDL_FingerID finger);
    TouchPoint* FindDown(int id);
    void Land(Director& director, TouchPoint point);
    void Move(Director& director, TouchPoint point);
    void Lift(Director& director, int id);

    bool m_bMouseDown = false;
    std::map<SDL_FingerID, int> m_Fingers;  // SDL's finger to the director's touch id
    std::vector<TouchPoint> m_Down;         // window pixels; the mouse's finger among them
    int m_NextFinger = 1;
};

}  // namespace platform
