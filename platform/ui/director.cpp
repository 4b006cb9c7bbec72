#include "platform/ui/director.h"

#include <utility>

#include "platform/services/message_box.h"
#include "platform/ui/application.h"
#include "platform/ui/message_overlay.h"
#include "platform/ui/renderer.h"
#include "platform/ui/stats_display.h"
#include "platform/ui/texture.h"

namespace platform {
namespace {

Director* gCurrent = nullptr;

}  // namespace

Director::Director()
    : m_Message(std::make_unique<MessageOverlay>()), m_Stats(std::make_unique<StatsDisplay>()) {
    gCurrent = this;
    // The overlay queues under its own lock, so that any thread may show a message.
    MessageOverlay* overlay = m_Message.get();
    SetMessageBoxHandler([overlay](const std::string& text, const std::string& title) {
        overlay->push(text, title);
    });
}

Director::~Director() {
    SetMessageBoxHandler(nullptr);
    if (m_Scene) m_Scene->setRunning(false);
    m_Scene.reset();
    m_Replaced.reset();
    destroyRemovedNodes();
    if (gCurrent == this) gCurrent = nullptr;
}

Director* Director::current() {
    return gCurrent;
}

void Director::setGlView(std::unique_ptr<GlView> view) {
    m_View = std::move(view);
}

Size Director::getVisibleSize() const {
    return m_View ? m_View->getVisibleSize() : Size{};
}

Vec2 Director::getVisibleOrigin() const {
    return m_View ? m_View->getVisibleOrigin() : Vec2{};
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) m_Interval = seconds;
}

// The time away from the loop is not animation time.
void Director::startAnimation() {
    m_bAnimating = true;
    m_LastFrame = -1.0;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (m_Scene) {
        m_Scene->setRunning(false);
        m_Claims.clear();
    }
    // A handler of the old scene may be the caller: it goes after the event.
    m_Replaced = std::move(m_Scene);
    m_Scene = std::move(scene);
    if (m_Scene) m_Scene->setRunning(true);
    m_bEnded = false;
    m_bEndRequested = false;
}

void Director::end() {
    m_bEndRequested = true;
}

void Director::showMessage(const std::string& text, const std::string& title) {
    m_Message->push(text, title);
}

bool Director::isShowingMessage() const {
    return m_Message->isShowing();
}

std::string Director::shownMessage() const {
    return m_Message->shownText();
}

void Director::closeMessage() {
    m_Message->close();
}

Renderer& Director::renderer() {
    if (!m_Renderer) m_Renderer = std::make_unique<Renderer>();
    return *m_Renderer;
}

void Director::recreateGlResources() {
    if (m_Renderer) m_Renderer->rebuild();
    Texture::rebuildAll();
    if (Application* application = Application::current()) {
        application->applicationNeedReloadData();
    }
}

// Removed nodes go only now, once no handler of theirs can be on the stack; first the director
// forgets the fingers they had claimed.
void Director::afterEvent() {
    std::erase_if(m_Claims, [](const Claim& claim) { return !claim.claimer->isRunning(); });
    if (m_bEndRequested) {
        m_bEndRequested = false;
        m_bEnded = true;
        if (m_Scene) m_Scene->setRunning(false);
        m_Claims.clear();
        m_Touches.clear();
        m_Replaced = std::move(m_Scene);
    }
    m_Replaced.reset();
    destroyRemovedNodes();
}

Layer::Layer() {
    if (const Director* director = Director::current()) {
        setContentSize(director->getVisibleSize());
    }
}

}  // namespace platform
