/*
 * Queues messages and draws the front one as a panel with a title, a text and an OK button. push()
 * and close() change the queue under the mutex, and draw() builds the labels and rectangles when
 * m_Built differs from m_Shown, then paints from them. tap() closes the message through the button
 * rectangle that the last build left.
 */
#include "platform/ui/message_overlay.h"

#include <algorithm>

#include "platform/ui/gl_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"

namespace platform {
namespace {

// Points.
constexpr float kPadding = 20.0F;
constexpr float kGap = 14.0F;
constexpr float kMaxPanelWidth = 640.0F;
constexpr Size kButton{140.0F, 48.0F};
constexpr Color kBackdrop{0, 0, 0, 140};
constexpr Color kPanel{44, 46, 52, 245};
constexpr Color kButtonColor{70, 104, 160, 255};

// The labels have no parent node, so their place is handed to draw() directly as a translation.
Affine placeAt(Vec2 lowerLeft) {
    return {1.0F, 1.0F, lowerLeft.x, lowerLeft.y};
}

}  // namespace

// Defined here, where Label is a complete type, as destroying the unique_ptr members requires.
MessageOverlay::MessageOverlay() = default;
MessageOverlay::~MessageOverlay() = default;

void MessageOverlay::push(const std::string& text, const std::string& title) {
    const std::lock_guard lock(m_Mutex);
    m_Queue.push_back({text, title});
}

bool MessageOverlay::isShowing() const {
    const std::lock_guard lock(m_Mutex);
    return !m_Queue.empty();
}

std::string MessageOverlay::shownText() const {
    const std::lock_guard lock(m_Mutex);
    return m_Queue.empty() ? std::string() : m_Queue.front().text;
}

void MessageOverlay::close() {
    const std::lock_guard lock(m_Mutex);
    // Closing with nothing queued must not advance m_Shown, which counts real closes.
    if (m_Queue.empty()) return;
    m_Queue.pop_front();
    ++m_Shown;
}

void MessageOverlay::tap(Vec2 world) {
    // After a close the rectangle still belongs to the old message until the next draw, so a
    // second quick tap cannot close a message nobody has seen. The mutex is not held here, since
    // close() locks it itself.
    if (m_Built == m_Shown && m_Button.contains(world)) close();
}

void MessageOverlay::build(const Message& message, const GlView& view) {
    const Size visible = view.getVisibleSize();
    const Vec2 origin = view.getVisibleOrigin();
    // A visible width of 960 gives min(768, 640) = 640 and 600 for the text; 600 gives 480 and
    // 440.
    const float width = std::min(visible.width * 0.8F, kMaxPanelWidth);
    const float inner = width - 2 * kPadding;
    m_Title =
        Label::createWithSystemFont(message.title, "Sans", 22.0F, {inner, 0.0F}, TextAlign::Center);
    m_Text =
        Label::createWithSystemFont(message.text, "Sans", 18.0F, {inner, 0.0F}, TextAlign::Center);
    m_Ok =
        Label::createWithSystemFont("OK", "Sans", 20.0F, {kButton.width, 0.0F}, TextAlign::Center);
    // A title 26 high and a text 44 high give 40 + 26 + 44 + 28 + 48 = 186, unless the window is
    // lower.
    const float height =
        std::min(visible.height, 2 * kPadding + m_Title->getContentSize().height +
                                     m_Text->getContentSize().height + 2 * kGap + kButton.height);
    m_Panel = {{origin.x + (visible.width - width) / 2, origin.y + (visible.height - height) / 2},
               {width, height}};
    m_Button = {{m_Panel.origin.x + (width - kButton.width) / 2, m_Panel.minY() + kPadding},
                kButton};
    m_Built = m_Shown;
}

void MessageOverlay::draw(Renderer& renderer, const GlView& view) {
    // Copied under the lock, so that other threads can push while the labels are rendered and
    // drawn.
    Message message;
    {
        const std::lock_guard lock(m_Mutex);
        if (m_Queue.empty()) return;
        message = m_Queue.front();
    }
    if (m_Built != m_Shown) build(message, view);
    const Vec2 origin = view.getVisibleOrigin();
    renderer.fillRect({origin, view.getVisibleSize()}, kBackdrop);
    renderer.fillRect(m_Panel, kPanel);
    renderer.fillRect(m_Button, kButtonColor);
    // A text too long for the window is cut at the panel's edges.
    renderer.pushClip(m_Panel);
    const float titleTop = m_Panel.maxY() - kPadding;
    m_Title->draw(renderer, placeAt({m_Panel.minX() + kPadding,
                                     titleTop - m_Title->getContentSize().height}));
    const float textTop = titleTop - m_Title->getContentSize().height - kGap;
    // The text hangs below the title but stays a gap above the button. In the panel of 186 both
    // limits meet at 82; a taller text grows upwards instead of over the button.
    m_Text->draw(
        renderer,
        placeAt({m_Panel.minX() + kPadding,
                 std::max(m_Button.maxY() + kGap, textTop - m_Text->getContentSize().height)}));
    m_Ok->draw(renderer,
               placeAt({m_Button.minX(),
                        m_Button.minY() + (kButton.height - m_Ok->getContentSize().height) / 2}));
    // Matches the pushClip() above, so the clip does not outlast the panel.
    renderer.popClip();
}

}  // namespace platform
