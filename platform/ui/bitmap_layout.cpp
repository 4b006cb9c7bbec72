#include <algorithm>

#include "platform/ui/bitmap_font.h"

namespace platform {

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string codes;
    codes.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80                   ? 0
                          : lead >= 0xF0 && lead < 0xF5 ? 3
                          : lead >= 0xE0                ? 2
                          : lead >= 0xC2 && lead < 0xE0 ? 1
                                                        : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            codes.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and codes past the last plane are refused.
        const char32_t least = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0;
        if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            codes.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        codes.push_back(code);
        i += extra + 1;
    }
    return codes;
}

namespace {

struct Line {
    std::u32string codes;
    float width = 0.0F;
};

float advanceOf(const BitmapFont& font, char32_t code) {
    const BitmapFont::Glyph* glyph = font.glyph(code);
    return glyph ? glyph->advance : 0.0F;
}

// Breaks between words: a space that would overflow the line ends it and is dropped.
std::vector<Line> breakLines(const BitmapFont& font, const std::u32string& codes, float maxWidth) {
    std::vector<Line> lines(1);
    size_t i = 0;
    while (i < codes.size()) {
        if (codes[i] == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        size_t end = i;
        float wordWidth = 0.0F;
        while (end < codes.size() && codes[end] != U' ' && codes[end] != U'\n') {
            wordWidth += advanceOf(font, codes[end++]);
        }
        if (end == i) {  // a space
            lines.back().codes.push_back(U' ');
            lines.back().width += advanceOf(font, U' ');
            ++i;
            continue;
        }
        Line& line = lines.back();
        if (maxWidth > 0.0F && !line.codes.empty() && line.width + wordWidth > maxWidth) {
            while (!line.codes.empty() && line.codes.back() == U' ') {
                line.width -= advanceOf(font, U' ');
                line.codes.pop_back();
            }
            lines.emplace_back();
        }
        lines.back().codes.append(codes, i, end - i);
        lines.back().width += wordWidth;
        i = end;
    }
    return lines;
}

}  // namespace

TextLayout layoutText(const BitmapFont& font, std::string_view utf8, TextAlign align,
                      float maxLineWidth) {
    const std::vector<Line> lines = breakLines(font, decodeUtf8(utf8), maxLineWidth);
    TextLayout layout;
    for (const Line& line : lines) layout.size.width = std::max(layout.size.width, line.width);
    layout.size.height = font.lineHeight() * static_cast<float>(lines.size());
    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const float slack = layout.size.width - line.width;
        float pen = align == TextAlign::Left     ? 0.0F
                    : align == TextAlign::Center ? slack / 2
                                                 : slack;
        const float top = layout.size.height - font.lineHeight() * static_cast<float>(row);
        for (const char32_t code : line.codes) {
            const BitmapFont::Glyph* glyph = font.glyph(code);
            if (!glyph) continue;
            const Size size = glyph->pixels.size;
            if (size.width > 0.0F && size.height > 0.0F) {
                const Rect local{{pen + glyph->left, top - glyph->top - size.height}, size};
                layout.glyphs.push_back({glyph->pixels, local});
            }
            pen += glyph->advance;
        }
    }
    return layout;
}

}  // namespace platform
