#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Center, Bottom };

// How a label's text is drawn. Sizes are in pixels.
struct TextStyle {
    std::string font;        // a family name; a face with the text's characters is used instead
    float fontSize = 16.0F;  // the em height
    int boxWidth = 0;        // lines are wrapped at words to this width; 0 for no wrapping
    int boxHeight = 0;       // the image's height, the text aligned in it; 0 for the text's own
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Straight (not premultiplied) RGBA, top row first, no gaps between rows.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Draws text with a font of the system. Implementations may be called from any thread.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // UTF-8 text, "\n" breaks lines. Nothing when no font can be had; an empty text gives an
    // image one line high and one pixel wide (or boxWidth wide).
    virtual std::optional<TextImage> Render(std::string_view utf8, const TextStyle& style) = 0;
};

// Without a host there is no font and no text is drawn.
std::optional<TextImage> RenderText(std::string_view utf8, const TextStyle& style);
// Returns the renderer that was in place.
std::shared_ptr<TextRenderer> SetTextRenderer(std::shared_ptr<TextRenderer> renderer);

}  // namespace platform
