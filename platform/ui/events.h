#pragma once

#include <functional>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform {

// What a host hands in: one finger, in window pixels from the top left.
struct TouchPoint {
    int id = 0;
    float x = 0.0F;
    float y = 0.0F;
};

// One finger from the moment it lands until it is lifted. Locations are design points; the
// "in view" forms count y downwards from the top of the design area, the others upwards from
// its bottom, as nodes do.
class Touch {
public:
    Touch(int id, Vec2 inView, Vec2 pixels, float designHeight)
        : m_Id(id),
          m_Start(inView),
          m_Previous(inView),
          m_Current(inView),
          m_Pixels(pixels),
          m_DesignHeight(designHeight) {}

    int getId() const { return m_Id; }
    Vec2 getLocationInView() const { return m_Current; }
    Vec2 getPreviousLocationInView() const { return m_Previous; }
    Vec2 getStartLocationInView() const { return m_Start; }
    Vec2 getLocation() const { return flip(m_Current); }
    Vec2 getPreviousLocation() const { return flip(m_Previous); }
    Vec2 getStartLocation() const { return flip(m_Start); }
    // Where the host saw the finger: window pixels, y downwards.
    Vec2 getLocationInWindow() const { return m_Pixels; }

    void moveTo(Vec2 inView, Vec2 pixels) {
        m_Previous = m_Current;
        m_Current = inView;
        m_Pixels = pixels;
    }

private:
    Vec2 flip(Vec2 p) const { return {p.x, m_DesignHeight - p.y}; }

    int m_Id;
    Vec2 m_Start;
    Vec2 m_Previous;
    Vec2 m_Current;
    Vec2 m_Pixels;
    float m_DesignHeight = 0.0F;
};

using Touches = std::vector<Touch*>;

// Every finger of an event at once. A node holds its listeners; they hear events while the node
// is in the running scene and shown.
struct TouchesListener {
    std::function<void(const Touches&)> began;
    std::function<void(const Touches&)> moved;
    std::function<void(const Touches&)> ended;
    std::function<void(const Touches&)> cancelled;
};

// A zoom that no finger makes, such as a mouse wheel's. It is never a touch, so no tap, drag or
// selection rule hears it. ratio: the new size over the old one, above 1 to enlarge.
struct ZoomListener {
    std::function<void(float ratio)> zoomed;
};

// The codes a host reports. Back is the phone's back key.
enum class KeyCode {
    None = 0,
    Back = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 9,
    Escape = 10,
    Space = 11,
    Left = 12,
    Right = 13,
    Up = 14,
    Down = 15,
};

// Key listeners hear keys while their node is in the running scene, shown or not.
struct KeyListener {
    std::function<void(KeyCode)> pressed;
    std::function<void(KeyCode)> released;
};

// What a node that takes single fingers does with one that lands on it.
enum class TouchClaim { None, Share, Swallow };

}  // namespace platform
