/*
 * Asks fontconfig for one font file that can draw a small set of test characters, and counts the
 * users of the library. FindSystemFont builds a pattern from the family and the characters, and
 * FirstCovering walks the sorted candidates until CoversAll accepts one. The count and the loaded
 * flag are shared by all threads under gMutex.
 */
#include "platform/desktop/services/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Latin, then characters that only simplified (档, 转) and only traditional (檔, 轉) text uses.
constexpr FcChar32 kNeeded[] = {U'A', U'g', 0x6863, 0x8F6C, 0x6A94, 0x8F49, 0x3002};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Checks the font itself, since the pattern only states preferences and sorting also returns fonts
// that miss some of the characters.
bool CoversAll(FcPattern* font) {
    FcCharSet* chars = nullptr;  // owned by the pattern
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (const FcChar32 c : kNeeded) {
        if (!FcCharSetHasChar(chars, c)) return false;
    }
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

std::optional<FontFace> FaceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // The file name belongs to the pattern, so it is copied into the result before the pattern
    // goes.
    return FontFace{reinterpret_cast<const char*>(file), index};
}

// The fonts in order of preference for the pattern, best first.
std::optional<FontFace> FirstCovering(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Untrimmed: trimming drops fonts that add no characters to those before them, and one of
    // these may be the first to cover everything alone.
    const std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(nullptr, pattern, FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        const Pattern font(FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]));
        if (font && CoversAll(font.get())) return FaceOf(font.get());
    }
    return std::nullopt;
}

std::mutex gMutex;
int gUsers = 0;
bool gLoaded = false;

}  // namespace

FontConfigUse::FontConfigUse() {
    const std::lock_guard lock(gMutex);
    if (gUsers++ == 0) gLoaded = FcInit() == FcTrue;
}

FontConfigUse::~FontConfigUse() {
    const std::lock_guard lock(gMutex);
    if (--gUsers == 0 && gLoaded) {
        FcFini();
        gLoaded = false;
    }
}

std::optional<FontFace> FindSystemFont(const std::string& family) {
    // Must be declared before the lock. Its constructor and destructor take gMutex themselves, and
    // the mutex is not recursive; in this order the lock is released before the destructor runs.
    const FontConfigUse use;
    const std::lock_guard lock(gMutex);
    if (!gLoaded) return std::nullopt;
    const std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
    for (const FcChar32 c : kNeeded) FcCharSetAddChar(chars.get(), c);
    const Pattern pattern(FcPatternCreate());
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return FirstCovering(pattern.get());
}

}  // namespace platform
