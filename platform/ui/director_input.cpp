#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/director.h"
#include "platform/ui/message_overlay.h"

namespace platform {
namespace {

enum Phase { kBegan, kMoved, kEnded, kCancelled };

}  // namespace

// Front first: the reverse of the drawing order.
std::vector<Node*> Director::listeningNodes(bool withHidden) {
    std::vector<Node*> nodes;
    if (m_Scene) m_Scene->collectInDrawOrder(nodes, withHidden);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

Touch* Director::findTouch(int id) {
    for (const auto& touch : m_Touches) {
        if (touch->getId() == id) return touch.get();
    }
    return nullptr;
}

Node* Director::claimerOf(int touchId, bool* swallowed) {
    for (const Claim& claim : m_Claims) {
        if (claim.touchId == touchId && claim.claimer->isRunning()) {
            *swallowed = claim.swallowed;
            return claim.claimer;
        }
    }
    *swallowed = false;
    return nullptr;
}

void Director::dispatchTouches(std::span<const TouchPoint> points, int phase) {
    if (!m_View || !m_Scene) return;
    const float designHeight = m_View->getDesignResolution().height;
    Touches touches;
    for (const TouchPoint& point : points) {
        const Vec2 pixels{point.x, point.y};
        const Vec2 inView = m_View->windowToView(pixels);
        Touch* touch = findTouch(point.id);
        if (phase == kBegan && !touch) {
            m_Touches.push_back(std::make_unique<Touch>(point.id, inView, pixels, designHeight));
            touch = m_Touches.back().get();
        } else if (touch) {
            touch->moveTo(inView, pixels);
        } else {
            continue;  // a finger we never saw land
        }
        if (std::find(touches.begin(), touches.end(), touch) == touches.end()) {
            touches.push_back(touch);
        }
    }
    if (touches.empty()) return;

    if (m_Message->isShowing()) {
        if (phase == kEnded) m_Message->tap(touches.front()->getLocation());
    } else {
        const std::vector<Node*> nodes = listeningNodes(false);
        // Single-finger nodes first: a menu swallows the finger on its button.
        Touches shared;
        for (Touch* touch : touches) {
            bool swallowed = false;
            Node* claimer = claimerOf(touch->getId(), &swallowed);
            if (phase == kBegan && !claimer) {
                for (Node* node : nodes) {
                    const TouchClaim claim =
                        node->isRunning() ? node->claimTouch(*touch) : TouchClaim::None;
                    if (claim == TouchClaim::None) continue;
                    swallowed = claim == TouchClaim::Swallow;
                    m_Claims.push_back({touch->getId(), node, swallowed});
                    break;
                }
            } else if (claimer && phase == kMoved) {
                claimer->claimedTouchMoved(*touch);
            } else if (claimer && phase == kEnded) {
                claimer->claimedTouchEnded(*touch);
            } else if (claimer && phase == kCancelled) {
                claimer->claimedTouchCancelled(*touch);
            }
            if (!swallowed) shared.push_back(touch);
        }
        if (!shared.empty()) {
            for (Node* node : nodes) {
                // By index, and a copy of each: a handler may add listeners or remove the node.
                for (size_t i = 0; i < node->touchesListeners().size() && node->isRunning(); ++i) {
                    const TouchesListener listener = node->touchesListeners()[i];
                    const auto& handler = phase == kBegan   ? listener.began
                                          : phase == kMoved ? listener.moved
                                          : phase == kEnded ? listener.ended
                                                            : listener.cancelled;
                    if (handler) handler(shared);
                }
            }
        }
    }
    if (phase == kEnded || phase == kCancelled) {
        for (Touch* touch : touches) {
            const int id = touch->getId();
            std::erase_if(m_Claims, [id](const Claim& claim) { return claim.touchId == id; });
            std::erase_if(m_Touches, [touch](const auto& owned) { return owned.get() == touch; });
        }
    }
    afterEvent();
}

void Director::touchesBegan(std::span<const TouchPoint> points) {
    dispatchTouches(points, kBegan);
}
void Director::touchesMoved(std::span<const TouchPoint> points) {
    dispatchTouches(points, kMoved);
}
void Director::touchesEnded(std::span<const TouchPoint> points) {
    dispatchTouches(points, kEnded);
}
void Director::touchesCancelled(std::span<const TouchPoint> points) {
    dispatchTouches(points, kCancelled);
}

// Keys reach every running listener, shown or not, unless a message is open: then Enter,
// Escape and Back close it and every other key is swallowed.
void Director::keyPressed(KeyCode key) {
    if (!m_Message->isShowing()) {
        for (Node* node : listeningNodes(true)) {
            for (size_t i = 0; i < node->keyListeners().size() && node->isRunning(); ++i) {
                const KeyListener listener = node->keyListeners()[i];
                if (listener.pressed) listener.pressed(key);
            }
        }
    }
    afterEvent();
}

void Director::keyReleased(KeyCode key) {
    if (m_Message->isShowing()) {
        if (key == KeyCode::Enter || key == KeyCode::Escape || key == KeyCode::Back) {
            m_Message->close();
        }
    } else {
        for (Node* node : listeningNodes(true)) {
            for (size_t i = 0; i < node->keyListeners().size() && node->isRunning(); ++i) {
                const KeyListener listener = node->keyListeners()[i];
                if (listener.released) listener.released(key);
            }
        }
    }
    afterEvent();
}

void Director::zoomed(float ratio) {
    if (!m_Message->isShowing()) {
        for (Node* node : listeningNodes(false)) {
            for (size_t i = 0; i < node->zoomListeners().size() && node->isRunning(); ++i) {
                const ZoomListener listener = node->zoomListeners()[i];
                if (listener.zoomed) listener.zoomed(ratio);
            }
        }
    }
    afterEvent();
}

void Director::enterBackground() {
    if (Application* application = Application::current()) {
        application->applicationEnteredBackground();
    }
    afterEvent();
}

void Director::enterForeground() {
    if (Application* application = Application::current()) {
        application->applicationEnteringForeground();
    }
    afterEvent();
}

}  // namespace platform
