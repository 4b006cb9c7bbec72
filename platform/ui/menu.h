#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/node.h"

namespace platform {

class Texture;

// A button drawn with one picture per state, anchored at its centre. Its content size is that
// of the normal picture; the others are centred on it.
class ImageButton : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    enum class State { Normal, Pressed, Disabled };

    // Packaged pictures; an empty name for the disabled one shows the normal picture dimmed.
    // Null when a picture cannot be read (logged).
    static std::unique_ptr<ImageButton> create(const std::string& normal,
                                               const std::string& pressed,
                                               const std::string& disabled, Callback callback);
    // Null when the normal texture is null; a missing pressed texture shows the normal one.
    static std::unique_ptr<ImageButton> createWithTextures(std::shared_ptr<Texture> normal,
                                                           std::shared_ptr<Texture> pressed,
                                                           std::shared_ptr<Texture> disabled,
                                                           Callback callback);

    ImageButton(std::shared_ptr<Texture> normal, std::shared_ptr<Texture> pressed,
                std::shared_ptr<Texture> disabled, Callback callback);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    State getState() const;
    void setCallback(Callback callback) { m_Callback = std::move(callback); }

    // Used by its menu.
    void setPressed(bool pressed) { m_bPressed = pressed; }
    void activate();

    void draw(Renderer& renderer, const Affine& toWorld) override;

private:
    std::shared_ptr<Texture> m_Normal;
    std::shared_ptr<Texture> m_Pressed;
    std::shared_ptr<Texture> m_Disabled;
    Callback m_Callback;
    bool m_bEnabled = true;
    bool m_bPressed = false;
};

// Holds buttons and takes the fingers that land on them: a button shows pressed while the
// finger that pressed it stays on it, and acts when that finger is lifted over it.
class Menu : public Node {
public:
    static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }

    TouchClaim claimTouch(Touch& touch) override;
    void claimedTouchMoved(Touch& touch) override;
    void claimedTouchEnded(Touch& touch) override;
    void claimedTouchCancelled(Touch& touch) override;

private:
    // The shown, enabled button under the point, the frontmost first.
    ImageButton* buttonAt(Vec2 world) const;
    bool isTracking(const Touch& touch);
    void release();

    ImageButton* m_Tracked = nullptr;
    int m_TrackedTouch = -1;
};

}  // namespace platform
