#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/text.h"
#include "platform/ui/geometry.h"

namespace platform {

class Texture;

// A font drawn beforehand into one picture. Its description is a text file of lines of
// "key=value" words; the first word names the line, "#" starts a comment:
//   font picture=arial16.png line=19
//   glyph code=65 x=0 y=0 width=10 height=12 left=0 top=3 advance=11
// The picture's name is relative to the description's folder. A glyph's rectangle is in the
// picture's pixels from its top left; left and top place it from the pen's position at the top
// of its line; advance moves the pen. Codes are Unicode code points.
class BitmapFont {
public:
    struct Glyph {
        Rect pixels;
        float left = 0.0F;
        float top = 0.0F;
        float advance = 0.0F;
    };

    // Shared while someone holds it. Null, with a log line, when the description or its
    // picture cannot be read or make no sense.
    static std::shared_ptr<BitmapFont> load(const std::string& name);
    // Reads a description; the picture is given apart. Null when it makes no sense.
    static std::shared_ptr<BitmapFont> parse(std::string_view description,
                                             std::shared_ptr<Texture> picture,
                                             const std::string& name);

    float lineHeight() const { return m_LineHeight; }
    // Null for a code the font lacks.
    const Glyph* glyph(char32_t code) const;
    const std::shared_ptr<Texture>& texture() const { return m_Texture; }

private:
    std::shared_ptr<Texture> m_Texture;
    float m_LineHeight = 0.0F;
    std::map<char32_t, Glyph> m_Glyphs;
};

// A glyph placed in a label: where it comes from and where it goes, in the label's points.
struct PlacedGlyph {
    Rect pixels;
    Rect local;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;
};

// Lays out UTF-8 text: "\n" breaks lines, and with a maximum width above 0 lines also break
// between words (a word wider than the width stands alone). Characters the font lacks, and
// malformed bytes, are skipped. y of the result grows upwards; the first line is at the top.
TextLayout layoutText(const BitmapFont& font, std::string_view utf8, TextAlign align,
                      float maxLineWidth);

// The code points of UTF-8 text; malformed sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace platform
