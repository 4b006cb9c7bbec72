#pragma once

#include <memory>
#include <string>

#include "platform/services/text.h"
#include "platform/ui/bitmap_font.h"
#include "platform/ui/node.h"

namespace platform {

class Texture;

// A line or a block of text, anchored at its lower left corner like every node. In a system
// font it is drawn by the host at the window's pixel density and wraps at words when it has a
// width; in a bitmap font its glyphs come from the font's picture.
class Label : public Node {
public:
    // Size in points. Dimensions of 0 take the text's own; a width wraps the text, a height
    // fixes the block, the text aligned in it. Without a system font the label is empty.
    static std::unique_ptr<Label> createWithSystemFont(
        const std::string& text, const std::string& font, float fontSize, Size dimensions = {},
        TextAlign align = TextAlign::Left,
        TextVerticalAlign verticalAlign = TextVerticalAlign::Top);
    // Null when the font cannot be read (logged). A maximum width above 0 wraps at words.
    static std::unique_ptr<Label> createWithBitmapFont(const std::string& fontName,
                                                       const std::string& text,
                                                       TextAlign align = TextAlign::Left,
                                                       float maxLineWidth = 0.0F);

    // The content size follows at once.
    void setString(const std::string& text);
    const std::string& getString() const { return m_Text; }

    void draw(Renderer& renderer, const Affine& toWorld) override;

private:
    void layout();
    void renderSystemText(float pixelsPerPoint);

    std::string m_Text;
    TextAlign m_Align = TextAlign::Left;
    // System font.
    TextStyle m_Style;
    Size m_Dimensions;
    std::shared_ptr<Texture> m_Texture;
    float m_RenderedScale = 0.0F;
    // Bitmap font.
    std::shared_ptr<BitmapFont> m_Font;
    float m_MaxLineWidth = 0.0F;
    TextLayout m_Layout;
};

}  // namespace platform
