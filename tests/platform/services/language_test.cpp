/*
 * Checks how a locale name maps to a language, and which environment variable decides when several
 * are set. Both tests walk a table and print the row's input on failure; the second sets its
 * variables anew for each row, through objects that live for one pass of the loop.
 */
#include "platform/services/language.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using platform::Language;

// Case and the choice of '-' or '_' make no difference, as "zh-tw" shows, but the language part
// must match as a whole: "zhx_TW" falls back to English.
TEST(Language, FromLocaleNames) {
    const struct {
        const char* locale;
        Language language;
    } cases[] = {
        {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_HK", Language::ChineseTraditional},
        {"zh-tw", Language::ChineseTraditional},
        {"zh_CN.UTF-8", Language::ChineseSimplified},
        {"zh_SG", Language::ChineseSimplified},
        {"zh", Language::ChineseSimplified},
        {"en_US.UTF-8", Language::English},
        {"de_DE@euro", Language::English},
        {"zhx_TW", Language::English},
        {"", Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LanguageFromLocale(c.locale), c.language) << c.locale;
}

using test::ScopedEnv;

// In the first row LANGUAGE wins over both other variables, although they name other locales. In
// the third, LC_ALL is "C", which names no language, so the search goes on to LANG and zh_CN
// decides.
TEST(Language, LanguageThenLcAllThenLang) {
    const struct {
        const char* language;
        const char* lcAll;
        const char* lang;
        Language expected;
    } cases[] = {
        {"zh_TW:en", "en_US", "zh_CN", Language::ChineseTraditional},
        {nullptr, "zh_HK.UTF-8", "en_US", Language::ChineseTraditional},
        {"", "C", "zh_CN.UTF-8", Language::ChineseSimplified},
        {nullptr, nullptr, "en_GB", Language::English},
        {nullptr, nullptr, nullptr, Language::English},
    };
    for (const auto& c : cases) {
        const ScopedEnv language("LANGUAGE", c.language);
        const ScopedEnv lcAll("LC_ALL", c.lcAll);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(platform::LanguageFromEnvironment(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-");
    }
}

}  // namespace
