#pragma once

#include <memory>

#include "platform/ui/node.h"

namespace platform {

class ScrollView;

// Told of every change of a scroll view's offset; zooming is never started by this layer.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void onScroll(ScrollView* view) = 0;
    virtual void onZoom(ScrollView* view) = 0;
};

// Shows a window of its container, which a finger drags. Released while moving, the container
// coasts and slows down; when it stops, relocateContainer settles it. Anchored at its lower
// left corner; what lies outside the view is clipped, and takes no touches.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // A plain node serves when no container is given.
    static std::unique_ptr<ScrollView> create(Size viewSize,
                                              std::unique_ptr<Node> container = nullptr);
    // Sets the view size and puts in the container, replacing any before.
    bool init(Size viewSize, std::unique_ptr<Node> container);

    void setViewSize(Size size);
    Size getViewSize() const { return m_ViewSize; }
    Node* getContainer() const { return m_Container; }
    void setDirection(Direction direction) { m_Direction = direction; }
    Direction getDirection() const { return m_Direction; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // Not owned; it must outlive the view or be taken back first.
    void setDelegate(ScrollViewDelegate* delegate) { m_Delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_Delegate; }

    // The offset is the container's position. An animated move takes a fixed short time.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    // The offsets that keep the view inside the container (the container's size in points).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return m_bDragging; }
    bool isMoving() const { return m_bCoasting || m_bAnimating; }

    // Settles the container once it stops: here, brought back inside the bounds.
    virtual void relocateContainer(bool animated);

    TouchClaim claimTouch(Touch& touch) override;
    void claimedTouchMoved(Touch& touch) override;
    void claimedTouchEnded(Touch& touch) override;
    void claimedTouchCancelled(Touch& touch) override;
    bool clipsOut(Vec2 world) const override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    void moveContainer(Vec2 offset);
    Rect worldViewRect() const;

    Node* m_Container = nullptr;
    Size m_ViewSize;
    Direction m_Direction = Direction::Both;
    bool m_bTouchEnabled = true;
    ScrollViewDelegate* m_Delegate = nullptr;
    // The finger that drags, in world points.
    int m_TouchId = -1;
    Vec2 m_TouchStart;
    Vec2 m_LastPoint;
    bool m_bDragging = false;
    // Coasting: points per frame of 1/60 s.
    bool m_bCoasting = false;
    Vec2 m_Velocity;
    // An animated move.
    bool m_bAnimating = false;
    Vec2 m_From;
    Vec2 m_To;
    float m_Elapsed = 0.0F;
};

}  // namespace platform
