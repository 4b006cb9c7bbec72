/*
 * Moves a container node under a clipped window, by finger, by coasting or by an animated move. A
 * claimed touch drags the container once it has gone far enough, its last step becomes the speed
 * that update spends after release, and relocateContainer then brings the container back in
 * bounds. These moves end in moveContainer, which sets the position and tells the delegate. One
 * call of update advances either the coasting or the animation, not both.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/renderer.h"

namespace platform {
namespace {

// A finger must move this far, in points, before it drags rather than taps.
constexpr float kDragThreshold = 8.0F;
// Coasting loses this share of its speed each 1/60 s, and stops below the last speed.
constexpr float kCoastingFriction = 0.95F;
constexpr float kOutsideFriction = 0.5F;
constexpr float kStopSpeed = 0.5F;
constexpr float kAnimatedMoveSeconds = 0.15F;

}  // namespace

std::unique_ptr<ScrollView> ScrollView::create(Size viewSize, std::unique_ptr<Node> container) {
    auto view = std::make_unique<ScrollView>();
    view->init(viewSize, std::move(container));
    return view;
}

bool ScrollView::init(Size viewSize, std::unique_ptr<Node> container) {
    if (m_Container) removeChild(m_Container);
    if (!container) container = std::make_unique<Node>();
    m_Container = addChild(std::move(container));
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(Size size) {
    m_ViewSize = size;
    setContentSize(size);
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_bTouchEnabled = enabled;
    if (!enabled) {
        // A finger already down is forgotten, so its later moves and release are ignored and no
        // coasting begins.
        m_TouchId = -1;
        m_bDragging = false;
    }
}

Vec2 ScrollView::getContentOffset() const {
    return m_Container ? m_Container->getPosition() : Vec2{};
}

Vec2 ScrollView::minContainerOffset() const {
    if (!m_Container) return {};
    const Size content = m_Container->getContentSize();
    // A view 200 wide over a container 300 wide allows -100 to 0. A smaller container gets 0 for
    // both bounds, which pins it to the lower left corner and keeps low <= high for the clamp in
    // relocateContainer.
    return {std::min(0.0F, m_ViewSize.width - content.width * m_Container->getScaleX()),
            std::min(0.0F, m_ViewSize.height - content.height * m_Container->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    m_bCoasting = false;
    if (!animated) {
        m_bAnimating = false;
        moveContainer(offset);
        return;
    }
    m_bAnimating = true;
    m_From = getContentOffset();
    m_To = offset;
    m_Elapsed = 0.0F;
}

void ScrollView::moveContainer(Vec2 offset) {
    if (!m_Container) return;
    m_Container->setPosition(offset);
    if (m_Delegate) m_Delegate->onScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    const Vec2 now = getContentOffset();
    const Vec2 inside{std::clamp(now.x, low.x, high.x), std::clamp(now.y, low.y, high.y)};
    if (inside != now) setContentOffset(inside, animated);
}

Rect ScrollView::worldViewRect() const {
    return nodeToWorld().apply(Rect{{}, m_ViewSize});
}

bool ScrollView::clipsOut(Vec2 world) const {
    return !worldViewRect().contains(world);
}

TouchClaim ScrollView::claimTouch(Touch& touch) {
    // One finger at a time: a second is turned down until the first ends or is cancelled.
    if (!m_bTouchEnabled || m_TouchId >= 0 || !m_Container || !isShown()) {
        return TouchClaim::None;
    }
    const Vec2 point = touch.getLocation();
    // isWorldPointShown starts at the parent, so this view's own window is tested separately.
    if (!worldViewRect().contains(point) || !isWorldPointShown(point)) return TouchClaim::None;
    m_TouchId = touch.getId();
    m_TouchStart = m_LastPoint = point;
    m_bDragging = false;
    m_bCoasting = false;
    m_bAnimating = false;
    m_Velocity = {};
    return TouchClaim::Share;
}

void ScrollView::claimedTouchMoved(Touch& touch) {
    if (touch.getId() != m_TouchId) return;
    const Vec2 point = touch.getLocation();
    const Vec2 moved = point - m_TouchStart;
    // m_LastPoint is left at the start until the threshold is passed, so the first step makes up
    // the whole distance and the container catches up with the finger.
    if (!m_bDragging && std::hypot(moved.x, moved.y) < kDragThreshold) return;
    m_bDragging = true;
    const Affine toWorld = nodeToWorld();
    // The container moves in the view's own points: under a world scale of 2, 10 world points of
    // finger make a step of 5.
    Vec2 step{(point.x - m_LastPoint.x) / toWorld.sx, (point.y - m_LastPoint.y) / toWorld.sy};
    if (m_Direction == Direction::Vertical) step.x = 0.0F;
    if (m_Direction == Direction::Horizontal) step.y = 0.0F;
    m_LastPoint = point;
    m_Velocity = step;
    moveContainer(getContentOffset() + step);
}

void ScrollView::claimedTouchEnded(Touch& touch) {
    if (touch.getId() != m_TouchId) return;
    m_TouchId = -1;
    if (m_bDragging) m_bCoasting = true;
    m_bDragging = false;
}

void ScrollView::claimedTouchCancelled(Touch& touch) {
    if (touch.getId() != m_TouchId) return;
    m_TouchId = -1;
    m_bDragging = false;
    relocateContainer(true);
}

void ScrollView::update(float dt) {
    stepActions(dt);
    const float frames = dt * 60.0F;
    if (m_bCoasting) {
        moveContainer(getContentOffset() + m_Velocity * frames);
        // Past the bounds it brakes hard, so that it never flies far into the void.
        const Vec2 now = getContentOffset();
        const Vec2 low = minContainerOffset();
        const Vec2 high = maxContainerOffset();
        const bool outside = now.x < low.x || now.x > high.x || now.y < low.y || now.y > high.y;
        // The exponent ties braking to time, not to the number of calls: a frame of 1/30 s counts
        // as 2, and 0.95 squared keeps about 0.90 of the speed.
        m_Velocity = m_Velocity * std::pow(outside ? kOutsideFriction : kCoastingFriction, frames);
        if (std::hypot(m_Velocity.x, m_Velocity.y) < kStopSpeed) {
            m_bCoasting = false;
            relocateContainer(true);
        }
    } else if (m_bAnimating) {
        m_Elapsed += dt;
        const float t = std::min(1.0F, m_Elapsed / kAnimatedMoveSeconds);
        // Fast at first, then slowing: halfway through the time, t = 0.5 gives 0.75 of the way.
        const float eased = 1.0F - (1.0F - t) * (1.0F - t);
        // Cleared before the move, so that a delegate may start a new one from onScroll without it
        // being undone here.
        if (t >= 1.0F) m_bAnimating = false;
        moveContainer(t >= 1.0F ? m_To : m_From + (m_To - m_From) * eased);
    }
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) return;
    const Affine toWorld = parentToWorld * nodeToParent();
    // Children are drawn between push and pop; the early return above comes before both, so they
    // stay paired.
    renderer.pushClip(toWorld.apply(Rect{{}, m_ViewSize}));
    visitChildren(renderer, toWorld);
    renderer.popClip();
}

}  // namespace platform
