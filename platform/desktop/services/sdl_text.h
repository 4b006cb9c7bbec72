#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop/services/font_finder.h"
#include "platform/services/text.h"

struct _TTF_Font;

namespace platform {

// Text drawn with SDL_ttf in a face that fontconfig finds. Needs no window and no SDL video, so
// the host without a window uses it too. Thread-safe: one lock serialises all drawing.
class SdlTextRenderer : public TextRenderer {
public:
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // False when the font library could not start; Render then gives nothing.
    bool IsValid() const { return m_Initialised; }

    std::optional<TextImage> Render(std::string_view utf8, const TextStyle& style) override;

private:
    _TTF_Font* Font(const std::string& family, int pixels);

    std::mutex m_Mutex;
    FontConfigUse m_FontConfig;
    bool m_Initialised = false;
    std::map<std::string, std::optional<FontFace>> m_Faces;     // by family
    std::map<std::pair<std::string, int>, _TTF_Font*> m_Fonts;  // by family and size; owned
};

}  // namespace platform
