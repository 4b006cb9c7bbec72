/*
 * Passes text to the installed renderer; while there is none, a renderer that returns nothing
 * answers instead, so callers check the result and not the service.
 */
#include "platform/services/text.h"

#include <utility>

#include "platform/services/service_slot.h"

namespace platform {
namespace {

class NoText : public TextRenderer {
public:
    std::optional<TextImage> Render(std::string_view /*utf8*/,
                                    const TextStyle& /*style*/) override {
        return std::nullopt;
    }
};

ServiceSlot<TextRenderer>& Slot() {
    static ServiceSlot<TextRenderer> slot(std::make_shared<NoText>());
    return slot;
}

}  // namespace

std::optional<TextImage> RenderText(std::string_view utf8, const TextStyle& style) {
    // The slot's lock is released before Render runs, so calls from several threads may overlap.
    return Slot().Get().Render(utf8, style);
}

std::shared_ptr<TextRenderer> SetTextRenderer(std::shared_ptr<TextRenderer> renderer) {
    return Slot().Set(std::move(renderer));
}

}  // namespace platform
