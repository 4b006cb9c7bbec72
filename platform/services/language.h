#pragma once

#include <string_view>

namespace platform {

// The values of the phone's language query that the program tells apart.
enum class Language { English = 0, ChineseTraditional = 15, ChineseSimplified = 16 };

// The language of a locale name such as "zh_TW.UTF-8", "zh-hk" or "en_GB"; English when unknown.
Language LanguageFromLocale(std::string_view locale);
// The first of LANGUAGE (a ":" list), LC_ALL and LANG that is set and not "C" or "POSIX".
Language LanguageFromEnvironment();

// The host sets it at start-up; English until then. Any thread.
Language CurrentLanguage();
void SetCurrentLanguage(Language language);

}  // namespace platform
