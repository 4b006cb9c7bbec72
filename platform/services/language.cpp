/*
 * Maps locale names to the languages the program tells apart and keeps the current one in an
 * atomic, so threads read and set it without a lock. Reading the environment does not change it:
 * the result takes effect once passed to SetCurrentLanguage.
 */
#include "platform/services/language.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::atomic<Language> gLanguage{Language::English};

// "zh_TW.UTF-8@x" -> "zh-tw": lower case, "-" for "_", without encoding and modifier.
std::string Normalised(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string text;
    for (const char c : locale) {
        // The cast keeps bytes above 127 from reaching tolower as negative numbers, which is
        // undefined.
        text += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool IsNeutral(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

}  // namespace

Language LanguageFromLocale(std::string_view locale) {
    const std::string name = Normalised(locale);
    // The hyphen keeps out other codes that merely begin with "zh".
    if (name != "zh" && !name.starts_with("zh-")) return Language::English;
    return name.starts_with("zh-tw") || name.starts_with("zh-hk") ? Language::ChineseTraditional
                                                                  : Language::ChineseSimplified;
}

Language LanguageFromEnvironment() {
    // LANGUAGE is a list of preferences; its first entry counts.
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string_view first =
            std::string_view(list).substr(0, std::string_view(list).find(':'));
        // "zh_HK:en" yields "zh_HK" and so traditional Chinese; an empty or "C" first entry falls
        // through to LC_ALL and LANG.
        if (!IsNeutral(first)) return LanguageFromLocale(first);
    }
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && !IsNeutral(value)) return LanguageFromLocale(value);
    }
    return Language::English;
}

Language CurrentLanguage() {
    return gLanguage.load();
}

void SetCurrentLanguage(Language language) {
    gLanguage.store(language);
}

}  // namespace platform
