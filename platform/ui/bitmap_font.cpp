#include "platform/ui/bitmap_font.h"

#include <charconv>
#include <optional>
#include <utility>

#include "platform/services/assets.h"
#include "platform/services/log.h"
#include "platform/ui/texture.h"

namespace platform {
namespace {

// The value of "key=" among the words of a line.
std::optional<std::string_view> value(std::string_view line, std::string_view key) {
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(start, end - start);
        if (word.size() > key.size() && word.starts_with(key) && word[key.size()] == '=') {
            return word.substr(key.size() + 1);
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<float> number(std::string_view line, std::string_view key) {
    const auto text = value(line, key);
    if (!text) return std::nullopt;
    float parsed = 0.0F;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
    if (error != std::errc() || end != text->data() + text->size() || !(parsed > -1e6F) ||
        !(parsed < 1e6F)) {
        return std::nullopt;
    }
    return parsed;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::shared_ptr<BitmapFont> refuse(const std::string& name, const std::string& why) {
    Log(LogPriority::Error, "ui", "bitmap font " + name + ": " + why);
    return nullptr;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& name) {
    static std::map<std::string, std::weak_ptr<BitmapFont>> cache;
    if (auto found = cache.find(name); found != cache.end()) {
        if (auto font = found->second.lock()) return font;
    }
    const auto bytes = GetAssets().Read(name);
    if (!bytes) return refuse(name, "not found");
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const size_t fontLine = text.find("font ");
    if (fontLine == std::string_view::npos) return refuse(name, "no font line");
    const auto picture =
        value(text.substr(fontLine, text.find('\n', fontLine) - fontLine), "picture");
    if (!picture) return refuse(name, "no picture");
    auto texture = Texture::fromFile(folderOf(name) + std::string(*picture));
    if (!texture) return refuse(name, "its picture cannot be read");
    auto font = parse(text, std::move(texture), name);
    if (font) cache[name] = font;
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view description,
                                              std::shared_ptr<Texture> picture,
                                              const std::string& name) {
    if (!picture) return refuse(name, "no picture");
    auto font = std::make_shared<BitmapFont>();
    font->m_Texture = std::move(picture);
    const Rect bounds{{},
                      {static_cast<float>(font->m_Texture->pixelWidth()),
                       static_cast<float>(font->m_Texture->pixelHeight())}};
    size_t start = 0;
    while (start < description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string_view::npos) end = description.size();
        std::string_view line = description.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with("font ")) {
            font->m_LineHeight = number(line, "line").value_or(0.0F);
        } else if (line.starts_with("glyph ")) {
            const auto code = number(line, "code");
            const auto x = number(line, "x");
            const auto y = number(line, "y");
            const auto w = number(line, "width");
            const auto h = number(line, "height");
            if (!code || !x || !y || !w || !h || *code < 0.0F || *code > 1114111.0F || *w < 0.0F ||
                *h < 0.0F) {
                return refuse(name, "bad glyph line: " + std::string(line));
            }
            const Rect pixels{{*x, *y}, {*w, *h}};
            if (bounds.intersection(pixels).size != pixels.size) {
                return refuse(name, "glyph outside the picture: " + std::string(line));
            }
            font->m_Glyphs[static_cast<char32_t>(*code)] = {
                pixels, number(line, "left").value_or(0.0F), number(line, "top").value_or(0.0F),
                number(line, "advance").value_or(*w)};
        }
    }
    if (!(font->m_LineHeight > 0.0F)) return refuse(name, "no line height");
    return font;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    const auto found = m_Glyphs.find(code);
    return found == m_Glyphs.end() ? nullptr : &found->second;
}

}  // namespace platform
