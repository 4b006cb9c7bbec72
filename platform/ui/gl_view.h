#pragma once

#include <string>

#include "platform/ui/geometry.h"

namespace platform {

// The window's drawing surface as the 2D layer sees it: its size in pixels and the design
// resolution laid over it. The design area covers the whole frame, scaled uniformly, and what
// overflows is cut off (no border); the visible area is the part of it on screen.
class GlView {
public:
    GlView(std::string title, Size framePixels);

    const std::string& getTitle() const { return m_Title; }
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_Frame; }
    // Until it is set the design resolution is the frame size.
    void setDesignResolution(Size points);
    Size getDesignResolution() const { return m_Design; }

    // Pixels per point.
    float getScale() const { return m_Scale; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Points to window pixels counted upwards from the bottom, as GL counts them.
    Affine pointsToPixels() const;
    // Window pixels from the top left to points from the design area's top left.
    Vec2 windowToView(Vec2 pixels) const;

private:
    void layout();

    std::string m_Title;
    Size m_Frame;
    Size m_Design;
    bool m_bDesignSet = false;
    float m_Scale = 1.0F;
};

}  // namespace platform
