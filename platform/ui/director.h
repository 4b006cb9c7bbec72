#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/gl_view.h"
#include "platform/ui/scene.h"

namespace platform {

class MessageOverlay;
class Renderer;
class StatsDisplay;

// Runs the 2D layer: the scene shown, the frame, the fingers and keys, and the GL resources of
// the layer. A host (the desktop window, the tests' host without a window, a phone) creates one
// on the GL thread with its GL context current, gives it a view, calls drawFrame once a frame
// and hands in what the user does. One director at a time; GL thread only.
class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Null while no host runs one.
    static Director* current();

    // The view (director.cpp). Null until the host gives one.
    void setGlView(std::unique_ptr<GlView> view);
    GlView* getGlView() const { return m_View.get(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Frame pacing: the host draws a frame each interval while the animation runs.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_Interval; }
    void stopAnimation() { m_bAnimating = false; }
    void startAnimation();
    bool isAnimating() const { return m_bAnimating; }
    // Frames a second and draw calls, at the lower left of the visible area.
    void setDisplayStats(bool display) { m_bDisplayStats = display; }
    bool isDisplayingStats() const { return m_bDisplayStats; }

    // The scene shown; it replaces any before.
    void runWithScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const { return m_Scene.get(); }
    // Removes the scene at the end of the current event or frame; the host then stops.
    void end();
    bool hasEnded() const { return m_bEnded; }

    // The message box, drawn over everything without blocking the loop; the user closes it.
    // The host's message service shows through it while this director lives. Any thread.
    void showMessage(const std::string& text, const std::string& title);
    bool isShowingMessage() const;
    // The text of the shown message, empty when none.
    std::string shownMessage() const;
    void closeMessage();

    // The host's side (director_input.cpp, director_frame.cpp).
    // `seconds` is any steady clock; nothing is drawn while the animation is stopped.
    void drawFrame(double seconds);
    void touchesBegan(std::span<const TouchPoint> points);
    void touchesMoved(std::span<const TouchPoint> points);
    void touchesEnded(std::span<const TouchPoint> points);
    void touchesCancelled(std::span<const TouchPoint> points);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // A zoom without fingers (a mouse wheel): heard by the shown nodes' zoom listeners, and by
    // none while a message is open. ratio: the new size over the old one.
    void zoomed(float ratio);
    // Tells the application; the host pauses the loop itself.
    void enterBackground();
    void enterForeground();
    // Once a new context is current after the old one was lost: rebuilds the layer's programs
    // and textures, then tells the application (applicationNeedReloadData).
    void recreateGlResources();

    Renderer& renderer();

private:
    struct Claim {
        int touchId;
        Node* claimer;
        bool swallowed;
    };

    std::vector<Node*> listeningNodes(bool withHidden);
    Touch* findTouch(int id);
    Node* claimerOf(int touchId, bool* swallowed);
    void dispatchTouches(std::span<const TouchPoint> points, int phase);
    void afterEvent();

    std::unique_ptr<GlView> m_View;
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Scene> m_Replaced;  // until the event or frame that replaced it is over
    std::unique_ptr<MessageOverlay> m_Message;
    std::unique_ptr<StatsDisplay> m_Stats;
    double m_Interval = 1.0 / 60.0;
    bool m_bAnimating = true;
    bool m_bDisplayStats = false;
    bool m_bEnded = false;
    bool m_bEndRequested = false;
    double m_LastFrame = -1.0;
    std::vector<std::unique_ptr<Touch>> m_Touches;
    std::vector<Claim> m_Claims;
    std::vector<Node*> m_Walk;  // reused by every frame and event
};

}  // namespace platform
