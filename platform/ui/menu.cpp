/*
 * Draws picture buttons and turns a finger's path over them into a press and a callback.
 * claimTouch() finds the button under the finger and tracks it; moves switch its pressed look, and
 * the end or a cancellation goes through release(), after which an end over the same button runs
 * its callback. Menu holds the tracked button as a plain pointer, so the later touch handlers ask
 * isTracking() before they use it.
 */
#include "platform/ui/menu.h"

#include <utility>

#include "platform/ui/renderer.h"
#include "platform/ui/texture.h"

namespace platform {

std::unique_ptr<ImageButton> ImageButton::create(const std::string& normal,
                                                 const std::string& pressed,
                                                 const std::string& disabled, Callback callback) {
    auto normalTexture = Texture::fromFile(normal);
    auto pressedTexture = Texture::fromFile(pressed);
    auto disabledTexture = disabled.empty() ? nullptr : Texture::fromFile(disabled);
    // An empty disabled name is allowed, but a named picture that fails to load fails the whole
    // button.
    if (!normalTexture || !pressedTexture || (!disabled.empty() && !disabledTexture)) {
        return nullptr;
    }
    return createWithTextures(std::move(normalTexture), std::move(pressedTexture),
                              std::move(disabledTexture), std::move(callback));
}

std::unique_ptr<ImageButton> ImageButton::createWithTextures(std::shared_ptr<Texture> normal,
                                                             std::shared_ptr<Texture> pressed,
                                                             std::shared_ptr<Texture> disabled,
                                                             Callback callback) {
    // The constructor reads the normal texture's size, so a null one must stop here.
    if (!normal) return nullptr;
    return std::make_unique<ImageButton>(std::move(normal), std::move(pressed), std::move(disabled),
                                         std::move(callback));
}

// The fallback for the pressed picture reads m_Normal, not the parameter, which has been moved
// from by then; it relies on m_Normal being declared before m_Pressed.
ImageButton::ImageButton(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed,
                         std::shared_ptr<Texture> disabled, Callback callback)
    : m_Normal(std::move(normal)),
      m_Pressed(pressed ? std::move(pressed) : m_Normal),
      m_Disabled(std::move(disabled)),
      m_Callback(std::move(callback)) {
    setAnchorPoint({0.5F, 0.5F});
    setContentSize(
        {static_cast<float>(m_Normal->pixelWidth()), static_cast<float>(m_Normal->pixelHeight())});
}

void ImageButton::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    // Otherwise a button disabled under a finger would look pressed when enabled again.
    if (!enabled) m_bPressed = false;
}

ImageButton::State ImageButton::getState() const {
    if (!m_bEnabled) return State::Disabled;
    return m_bPressed ? State::Pressed : State::Normal;
}

void ImageButton::activate() {
    // A copy: the handler may replace the callback or remove the button.
    const Callback callback = m_Callback;
    if (callback && m_bEnabled) callback(this);
}

void ImageButton::draw(Renderer& renderer, const Affine& toWorld) {
    const State state = getState();
    const std::shared_ptr<Texture>& texture = state == State::Pressed                  ? m_Pressed
                                              : state == State::Disabled && m_Disabled ? m_Disabled
                                                                                       : m_Normal;
    // Without a picture of its own a disabled button shows the normal one at half strength.
    const Color color =
        state == State::Disabled && !m_Disabled ? Color{128, 128, 128, 255} : Color{};
    const Size own{static_cast<float>(texture->pixelWidth()),
                   static_cast<float>(texture->pixelHeight())};
    const Size content = getContentSize();
    // Centres a picture of another size: a 90x36 one on 100x40 content starts at (5, 2).
    const Rect local{{(content.width - own.width) / 2, (content.height - own.height) / 2}, own};
    renderer.drawTexture(texture, local, toWorld, color);
}

ImageButton* Menu::buttonAt(Vec2 world) const {
    const auto& children = getChildren();
    // Backwards, because later children are drawn over earlier ones. A hidden or disabled button
    // does not block one beneath it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(it->get());
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        // Tested in the button's own points, so its position, anchor and scale and those of its
        // ancestors are accounted for.
        const Vec2 local = button->convertToNodeSpace(world);
        if (Rect{{}, button->getContentSize()}.contains(local) &&
            button->isWorldPointShown(world)) {
            return button;
        }
    }
    return nullptr;
}

TouchClaim Menu::claimTouch(Touch& touch) {
    // One finger at a time: while a button is tracked, further fingers are left to others.
    if (m_Tracked || !isShown()) return TouchClaim::None;
    ImageButton* button = buttonAt(touch.getLocation());
    if (!button) return TouchClaim::None;
    m_Tracked = button;
    m_TrackedTouch = touch.getId();
    button->setPressed(true);
    return TouchClaim::Swallow;
}

// The tracked button may have been removed, and destroyed, since the finger landed.
bool Menu::isTracking(const Touch& touch) {
    // m_Tracked may dangle here, so it is only compared by address with the living children and
    // not dereferenced.
    if (!m_Tracked || touch.getId() != m_TrackedTouch) return false;
    for (const auto& child : getChildren()) {
        if (child.get() == m_Tracked) return true;
    }
    // Cleared by hand, since release() would write to the button that is gone.
    m_Tracked = nullptr;
    m_TrackedTouch = -1;
    return false;
}

void Menu::claimedTouchMoved(Touch& touch) {
    if (!isTracking(touch)) return;
    // Sliding off lifts the button and sliding back presses it again; another button lying on top
    // counts as off.
    m_Tracked->setPressed(buttonAt(touch.getLocation()) == m_Tracked);
}

void Menu::claimedTouchEnded(Touch& touch) {
    if (!isTracking(touch)) return;
    // Kept aside because release() clears m_Tracked. The tracking ends before the callback runs,
    // so the handler may remove the button or the menu and no member of the menu is used
    // afterwards.
    ImageButton* button = m_Tracked;
    const bool over = buttonAt(touch.getLocation()) == button && button->isRunning();
    release();
    if (over) button->activate();
}

void Menu::claimedTouchCancelled(Touch& touch) {
    if (isTracking(touch)) release();
}

// Needs a living tracked button; callers check isTracking() first.
void Menu::release() {
    m_Tracked->setPressed(false);
    m_Tracked = nullptr;
    m_TrackedTouch = -1;
}

}  // namespace platform
