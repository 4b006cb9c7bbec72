/*
 * Turns UTF-8 text into an RGBA image. Render picks a font through Font, breaks the text with
 * WrapLines, sizes the image from the box or the text, then renders line by line and lets Blit
 * tint and place the result. Faces are cached by family and opened fonts by family and pixel size,
 * until the renderer is destroyed. The lock taken in Render covers both caches and the use of the
 * fonts.
 */
#include "platform/desktop/services/sdl_text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/desktop/services/text_layout.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "text";
constexpr int kMaxFontPixels = 512;
// No texture of the phones is larger; longer text is cut.
constexpr int kMaxImageSide = 4096;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Copies the line because SDL_ttf needs a terminated string. A line that cannot be measured counts
// as 0 wide.
int LineWidth(TTF_Font* font, std::string_view line) {
    if (line.empty()) return 0;
    int width = 0;
    int height = 0;
    const std::string text(line);
    return TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 ? width : 0;
}

// For 100 free pixels the result is 0, 50 or 100. Text larger than its box makes free negative:
// -20 centred gives -10, and Blit clips both ends.
int Offset(int free, int align) {
    return align == 0 ? 0 : (align == 1 ? free / 2 : free);
}

// Puts one rendered line's coverage, tinted, into the image at (left, top); clipped.
void Blit(const SDL_Surface& line, int left, int top, const TextStyle& style, TextImage& image) {
    for (int y = 0; y < line.h; ++y) {
        const int row = top + y;
        if (row < 0 || row >= image.height) continue;
        const auto* source = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(line.pixels) + y * line.pitch);
        for (int x = 0; x < line.w; ++x) {
            const int column = left + x;
            if (column < 0 || column >= image.width) continue;
            const uint32_t coverage = source[x] >> 24;  // ARGB8888
            uint8_t* target = &image.rgba[(static_cast<size_t>(row) * image.width + column) * 4];
            // Coverage 128 with a style alpha of 200 gives 128 * 200 / 255 = 100.
            const auto alpha = static_cast<uint8_t>(coverage * style.a / 255);
            if (alpha < target[3]) continue;  // lines may overlap by a pixel: keep the stronger
            target[0] = style.r;
            target[1] = style.g;
            target[2] = style.b;
            target[3] = alpha;
        }
    }
}

}  // namespace

SdlTextRenderer::SdlTextRenderer() {
    m_Initialised = TTF_Init() == 0;
    if (!m_Initialised)
        Log(LogPriority::Error, kTag, std::string("no font library: ") + TTF_GetError());
}

SdlTextRenderer::~SdlTextRenderer() {
    // Fonts must be closed before the library shuts down.
    for (auto& [key, font] : m_Fonts) TTF_CloseFont(font);
    if (m_Initialised) TTF_Quit();
}

TTF_Font* SdlTextRenderer::Font(const std::string& family, int pixels) {
    const auto key = std::make_pair(family, pixels);
    if (const auto found = m_Fonts.find(key); found != m_Fonts.end()) return found->second;
    auto face = m_Faces.find(family);
    if (face == m_Faces.end()) {
        // A family without a face is stored too, so the search and its log line happen once for
        // each family.
        face = m_Faces.emplace(family, FindSystemFont(family)).first;
        if (!face->second) {
            Log(LogPriority::Error, kTag, "no system font draws Latin and Chinese text");
        }
    }
    if (!face->second) return nullptr;
    // At 72 dots an inch a point is a pixel.
    TTF_Font* font =
        TTF_OpenFontIndexDPI(face->second->file.c_str(), pixels, face->second->index, 72, 72);
    // Unlike a missing face, a failed opening is not stored and is tried again next time.
    if (!font) {
        Log(LogPriority::Error, kTag, "cannot open " + face->second->file + ": " + TTF_GetError());
        return nullptr;
    }
    m_Fonts.emplace(key, font);
    return font;
}

std::optional<TextImage> SdlTextRenderer::Render(std::string_view utf8, const TextStyle& style) {
    const std::lock_guard lock(m_Mutex);
    if (!m_Initialised || !std::isfinite(style.fontSize)) return std::nullopt;
    // Rounds to whole pixels: 12.6 becomes 13, and 0.2 becomes 1 instead of 0.
    const int pixels = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, kMaxFontPixels);
    TTF_Font* font = Font(style.font, pixels);
    if (!font) return std::nullopt;

    const int boxWidth = std::min(style.boxWidth, kMaxImageSide);
    // Without a positive box width the text breaks only at newlines, and the widest line sets the
    // image's width.
    const auto lines =
        WrapLines(utf8, boxWidth, [font](std::string_view line) { return LineWidth(font, line); });
    std::vector<int> widths;
    // Starts at 1 so that empty text still gives an image with a valid width.
    int widest = 1;
    for (const auto& line : lines) {
        widths.push_back(LineWidth(font, line));
        widest = std::max(widest, widths.back());
    }
    const int skip = TTF_FontLineSkip(font);
    const int textHeight = static_cast<int>(lines.size()) * skip;
    TextImage image;
    image.width = std::min(boxWidth > 0 ? boxWidth : widest, kMaxImageSide);
    image.height = std::clamp(style.boxHeight > 0 ? style.boxHeight : textHeight, 1, kMaxImageSide);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);

    // Negative when the lines are taller than the image: 60 pixels of text centred in 50 start at
    // -5, and the first and last lines lose part of their height.
    const int top = Offset(image.height - textHeight, static_cast<int>(style.verticalAlign));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineTop = top + static_cast<int>(i) * skip;
        // Lines wholly above or below the image are not rendered at all.
        if (lines[i].empty() || lineTop >= image.height || lineTop + skip <= 0) continue;
        // Drawn in white because only the alpha is used; Blit supplies the colour.
        std::unique_ptr<SDL_Surface, SurfaceDeleter> line(
            TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (line && line->format->format != SDL_PIXELFORMAT_ARGB8888) {
            // Blit reads the alpha from the top byte of each pixel, which holds only for this
            // format. A failed conversion leaves line null, and the line is left out.
            line.reset(SDL_ConvertSurfaceFormat(line.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        }
        if (!line) continue;
        const int left = Offset(image.width - widths[i], static_cast<int>(style.align));
        Blit(*line, left, lineTop, style, image);
    }
    return image;
}

}  // namespace platform
