/*
 * Fits the design resolution over the window's pixel frame and converts between the two. Each
 * setter that stores a size ends in layout(), which derives one scale; the visible area and the
 * conversions are computed from it on demand.
 */
#include "platform/ui/gl_view.h"

#include <algorithm>
#include <utility>

namespace platform {

GlView::GlView(std::string title, Size framePixels)
    : m_Title(std::move(title)), m_Frame(framePixels), m_Design(framePixels) {
    layout();
}

void GlView::setFrameSize(Size pixels) {
    m_Frame = pixels;
    if (!m_bDesignSet) m_Design = pixels;
    layout();
}

void GlView::setDesignResolution(Size points) {
    if (points.width <= 0.0F || points.height <= 0.0F) return;
    m_Design = points;
    m_bDesignSet = true;
    layout();
}

void GlView::layout() {
    if (m_Design.width <= 0.0F || m_Design.height <= 0.0F || m_Frame.width <= 0.0F ||
        m_Frame.height <= 0.0F) {
        // Keeps the divisions by the scale defined while a size is empty.
        m_Scale = 1.0F;
        return;
    }
    // The larger ratio makes the design cover the frame: 960x640 points on 1920x1080 pixels give
    // max(2, 1.6875) = 2, a visible 960x540 and the origin (0, 50).
    m_Scale = std::max(m_Frame.width / m_Design.width, m_Frame.height / m_Design.height);
}

Size GlView::getVisibleSize() const {
    return {std::min(m_Design.width, m_Frame.width / m_Scale),
            std::min(m_Design.height, m_Frame.height / m_Scale)};
}

Vec2 GlView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return {(m_Design.width - visible.width) / 2.0F, (m_Design.height - visible.height) / 2.0F};
}

Affine GlView::pointsToPixels() const {
    const Vec2 origin = getVisibleOrigin();
    return {m_Scale, m_Scale, -origin.x * m_Scale, -origin.y * m_Scale};
}

Vec2 GlView::windowToView(Vec2 pixels) const {
    const Vec2 origin = getVisibleOrigin();
    return {pixels.x / m_Scale + origin.x, pixels.y / m_Scale + origin.y};
}

}  // namespace platform
