#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/action.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"

namespace platform {

class Renderer;

// An element of the 2D scene graph. A parent owns its children. Removing a node takes it out
// of the tree at once, but destroys it only after the current event or frame, so that a
// handler may remove its own node, or every node, while it runs. GL thread only.
class Node {
public:
    static constexpr int kNoTag = -1;

    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Hierarchy (node.cpp). Children draw in z order, equal z in the order they were added;
    // those below 0 before their parent, the others after it.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0, int tag = kNoTag) {
        T* added = child.get();
        attach(std::unique_ptr<Node>(std::move(child)), zOrder, tag);
        return added;
    }
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return m_Parent; }
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return m_Children; }
    int getZOrder() const { return m_ZOrder; }
    int getTag() const { return m_Tag; }
    void setTag(int tag) { m_Tag = tag; }
    // In the running scene: then it draws, steps its actions and hears events.
    bool isRunning() const { return m_bRunning; }

    // Placement (node_transform.cpp). Position is the anchor's place in the parent, in points;
    // the anchor is a fraction of the content size; scale applies about the anchor.
    void setPosition(Vec2 position) { m_Position = position; }
    Vec2 getPosition() const { return m_Position; }
    void setAnchorPoint(Vec2 anchor) { m_Anchor = anchor; }
    Vec2 getAnchorPoint() const { return m_Anchor; }
    virtual void setContentSize(Size size) { m_ContentSize = size; }
    Size getContentSize() const { return m_ContentSize; }
    void setScale(float scale) { m_ScaleX = m_ScaleY = scale; }
    void setScaleX(float scale) { m_ScaleX = scale; }
    void setScaleY(float scale) { m_ScaleY = scale; }
    float getScaleX() const { return m_ScaleX; }
    float getScaleY() const { return m_ScaleY; }
    void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }
    // Shown, and so are all its ancestors.
    bool isShown() const;
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Vec2 convertToNodeSpace(Vec2 world) const { return nodeToWorld().applyInverse(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
    // The content rectangle in the parent's points.
    Rect getBoundingBox() const;

    // Actions (node_actions.cpp).
    void runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    size_t getNumberOfRunningActions() const { return m_Actions.size(); }
    // Whether stopAllActions ran during the current step: a sequence then goes no further.
    bool actionsStopped() const { return m_bActionsStopped; }

    // Listeners, heard while the node runs.
    void addTouchesListener(TouchesListener listener) {
        m_TouchesListeners.push_back(std::move(listener));
    }
    void addKeyListener(KeyListener listener) { m_KeyListeners.push_back(std::move(listener)); }
    void addZoomListener(ZoomListener listener) { m_ZoomListeners.push_back(std::move(listener)); }
    const std::vector<TouchesListener>& touchesListeners() const { return m_TouchesListeners; }
    const std::vector<KeyListener>& keyListeners() const { return m_KeyListeners; }
    const std::vector<ZoomListener>& zoomListeners() const { return m_ZoomListeners; }

    // Called by the director. Nodes that take single fingers (menus, scroll views) claim them;
    // a claimed finger's moves and end go to its claimer alone.
    virtual TouchClaim claimTouch(Touch& /*touch*/) { return TouchClaim::None; }
    virtual void claimedTouchMoved(Touch& /*touch*/) {}
    virtual void claimedTouchEnded(Touch& /*touch*/) {}
    virtual void claimedTouchCancelled(Touch& /*touch*/) {}
    // Whether the world point lies outside what this node lets its descendants show.
    virtual bool clipsOut(Vec2 /*world*/) const { return false; }
    // Not clipped away by any ancestor.
    bool isWorldPointShown(Vec2 world) const;
    // Once a frame before drawing: steps the actions.
    virtual void update(float dt) { stepActions(dt); }
    // Draws its children and itself in z order; nothing while hidden.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Draws this node alone: queues its pictures, or draws GL directly (the 3D view).
    virtual void draw(Renderer& /*renderer*/, const Affine& /*toWorld*/) {}
    // Adds the running subtree in drawing order; hidden subtrees only when asked.
    void collectInDrawOrder(std::vector<Node*>& nodes, bool withHidden);

    void setRunning(bool running);

protected:
    void stepActions(float dt);
    void visitChildren(Renderer& renderer, const Affine& toWorld);

private:
    void attach(std::unique_ptr<Node> child, int zOrder, int tag);
    std::unique_ptr<Node> detachChild(Node* child);
    void sortChildren();

    Node* m_Parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_Children;
    bool m_bChildrenSorted = true;
    int m_ZOrder = 0;
    int m_Tag = kNoTag;
    bool m_bRunning = false;
    bool m_bVisible = true;
    Vec2 m_Position;
    Vec2 m_Anchor;
    Size m_ContentSize;
    float m_ScaleX = 1.0F;
    float m_ScaleY = 1.0F;
    std::vector<std::unique_ptr<Action>> m_Actions;
    bool m_bActionsStopped = false;
    std::vector<TouchesListener> m_TouchesListeners;
    std::vector<KeyListener> m_KeyListeners;
    std::vector<ZoomListener> m_ZoomListeners;
};

// Destroys the nodes removed since the last call. The director calls it after each event and
// each frame.
void destroyRemovedNodes();

}  // namespace platform
