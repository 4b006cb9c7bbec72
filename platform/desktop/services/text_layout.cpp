#include "platform/desktop/services/text_layout.h"

namespace platform {
namespace {

// Length of the UTF-8 sequence that starts at text[at]; a stray byte counts as one.
size_t CharLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// Ideographs, kana, hangul and full-width forms break anywhere. All lie above U+2E80, and a
// three- or four-byte sequence starting at 0xE2 0xBA or higher is at or above it.
bool IsCjk(std::string_view character) {
    if (character.size() < 3) return false;
    const auto lead = static_cast<unsigned char>(character[0]);
    const auto second = static_cast<unsigned char>(character[1]);
    return lead > 0xE2 || (lead == 0xE2 && second >= 0xBA);
}

// Units that are never broken inside (a word, or one CJK character), each with its spaces.
std::vector<std::string_view> Units(std::string_view paragraph) {
    std::vector<std::string_view> units;
    size_t start = 0;
    size_t at = 0;
    bool inSpaces = false;
    while (at < paragraph.size()) {
        const size_t length = CharLength(paragraph, at);
        const std::string_view character = paragraph.substr(at, length);
        const bool space = character == " ";
        if (at > start && ((inSpaces && !space) || IsCjk(character))) {
            units.push_back(paragraph.substr(start, at - start));
            start = at;
        }
        inSpaces = space;
        at += length;
        if (IsCjk(character)) inSpaces = true;  // what follows a CJK character starts anew
    }
    if (at > start) units.push_back(paragraph.substr(start));
    return units;
}

std::string_view TrimmedEnd(std::string_view text) {
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    for (const std::string_view unit : Units(paragraph)) {
        const std::string candidate = line + std::string(unit);
        if (line.empty() || measure(TrimmedEnd(candidate)) <= maxWidth) {
            line = candidate;
        } else {
            lines.emplace_back(TrimmedEnd(line));
            line = std::string(unit);
        }
        // A word wider than the box alone is cut between characters.
        while (measure(TrimmedEnd(line)) > maxWidth) {
            size_t fits = CharLength(line, 0);
            for (size_t next = fits; next < line.size(); next += CharLength(line, next)) {
                if (measure(std::string_view(line).substr(0, next + CharLength(line, next))) >
                    maxWidth) {
                    break;
                }
                fits = next + CharLength(line, next);
            }
            if (fits >= TrimmedEnd(line).size()) break;
            lines.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
    }
    lines.emplace_back(TrimmedEnd(line));
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view utf8, int maxWidth,
                                   const MeasureText& measure) {
    std::vector<std::string> lines;
    while (true) {
        const size_t end = utf8.find('\n');
        const std::string_view paragraph = utf8.substr(0, end);
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            WrapParagraph(paragraph, maxWidth, measure, lines);
        }
        if (end == std::string_view::npos) break;
        utf8.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace platform
