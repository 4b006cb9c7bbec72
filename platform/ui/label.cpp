/*
 * Lays out text in one of two ways, chosen by whether m_Font is set: glyphs placed from a bitmap
 * font, or a texture rendered from a system font. The factories fill in the fields and call
 * layout(), which must come last because it reads them and sets the content size. draw() then uses
 * the stored glyphs or texture, and renders system text anew when the pixel density has changed.
 */
#include "platform/ui/label.h"

#include <cmath>
#include <utility>

#include "platform/ui/director.h"
#include "platform/ui/renderer.h"
#include "platform/ui/texture.h"

namespace platform {
namespace {

// Without a director or a view, text is rendered at 1 pixel per point; draw() corrects that once
// the renderer reports another scale.
float currentPixelsPerPoint() {
    const Director* director = Director::current();
    return director && director->getGlView() ? director->getGlView()->getScale() : 1.0F;
}

}  // namespace

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font,
                                                   float fontSize, Size dimensions, TextAlign align,
                                                   TextVerticalAlign verticalAlign) {
    auto label = std::make_unique<Label>();
    label->m_Text = text;
    label->m_Align = align;
    label->m_Style.font = font;
    label->m_Style.fontSize = fontSize;
    label->m_Style.align = align;
    label->m_Style.verticalAlign = verticalAlign;
    label->m_Dimensions = dimensions;
    label->layout();
    return label;
}

std::unique_ptr<Label> Label::createWithBitmapFont(const std::string& fontName,
                                                   const std::string& text, TextAlign align,
                                                   float maxLineWidth) {
    auto font = BitmapFont::load(fontName);
    if (!font) return nullptr;
    auto label = std::make_unique<Label>();
    label->m_Text = text;
    label->m_Align = align;
    label->m_Font = std::move(font);
    label->m_MaxLineWidth = maxLineWidth;
    label->layout();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == m_Text) return;
    m_Text = text;
    layout();
}

void Label::layout() {
    if (m_Font) {
        m_Layout = layoutText(*m_Font, m_Text, m_Align, m_MaxLineWidth);
        setContentSize(m_Layout.size);
    } else {
        renderSystemText(currentPixelsPerPoint());
    }
}

// Drawn at the window's density, so that one texel lands on one pixel.
void Label::renderSystemText(float pixelsPerPoint) {
    // Recorded before the rendering can fail, so that draw() does not try a failed text again on
    // every frame at the same scale.
    m_RenderedScale = pixelsPerPoint;
    TextStyle style = m_Style;
    style.fontSize = m_Style.fontSize * pixelsPerPoint;
    // The box is given in whole pixels: 150 points at scale 1.5 make 225. A dimension of 0 stays 0
    // at any scale.
    style.boxWidth = static_cast<int>(std::lround(m_Dimensions.width * pixelsPerPoint));
    style.boxHeight = static_cast<int>(std::lround(m_Dimensions.height * pixelsPerPoint));
    auto image = RenderText(m_Text, style);
    m_Texture =
        image ? Texture::fromPicture(Picture{image->width, image->height, std::move(image->rgba)})
              : nullptr;
    // With no picture the label still takes up the dimensions it was given, and draw() skips it.
    if (!m_Texture) {
        setContentSize(m_Dimensions);
        return;
    }
    // Back to points, so that layout around the label does not depend on density: a texture 300
    // pixels wide at scale 2 is 150 points wide.
    setContentSize({static_cast<float>(m_Texture->pixelWidth()) / pixelsPerPoint,
                    static_cast<float>(m_Texture->pixelHeight()) / pixelsPerPoint});
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    if (m_Font) {
        for (const PlacedGlyph& glyph : m_Layout.glyphs) {
            renderer.drawTextureRegion(m_Font->texture(), glyph.pixels, glyph.local, toWorld);
        }
        return;
    }
    // The window's density changed since the text was drawn.
    if (m_RenderedScale != renderer.pointsToPixels().sx)
        renderSystemText(renderer.pointsToPixels().sx);
    if (m_Texture) renderer.drawTexture(m_Texture, Rect{{}, getContentSize()}, toWorld);
}

}  // namespace platform
