#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/geometry.h"

namespace platform {

class GlView;
class Label;
class Renderer;

// The modal message box: drawn over everything in the window, the loop running on. While one
// shows, fingers and keys go to it alone; its button (or Enter, Escape, Back) closes it and the
// next waiting message shows. Messages may come from any thread; the rest is the GL thread's.
class MessageOverlay {
public:
    MessageOverlay();
    ~MessageOverlay();

    void push(const std::string& text, const std::string& title);
    bool isShowing() const;
    std::string shownText() const;
    void close();
    // A finger lifted at a world point.
    void tap(Vec2 world);
    void draw(Renderer& renderer, const GlView& view);

private:
    struct Message {
        std::string text;
        std::string title;
    };
    void build(const Message& message, const GlView& view);

    mutable std::mutex m_Mutex;
    std::deque<Message> m_Queue;
    unsigned m_Shown = 0;  // counts closed messages, to tell when the front one changed
    unsigned m_Built = ~0U;
    std::unique_ptr<Label> m_Title;
    std::unique_ptr<Label> m_Text;
    std::unique_ptr<Label> m_Ok;
    Rect m_Panel;
    Rect m_Button;
};

}  // namespace platform
