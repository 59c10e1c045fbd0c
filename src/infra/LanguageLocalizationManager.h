// Every text the player sees, by key, from the "Localization" table: one line per key, one column per
// language. The column follows the system language (or the --lang choice), fixed at the first lookup.
// "XXX" and "YYY" are placeholders; "<<" and ">>" mark white text in the one-argument lookup. A text
// that counts something holds the language's plural forms split by "|" ("XXX coin|XXX coins").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "infra/Singletons.h"

namespace game {

// Language columns, in table order after the key.
enum LanguageColumn : int {
    LANG_ENGLISH = 0,  // and every language without a column of its own
    LANG_GERMAN = 1,
    LANG_ITALIAN = 2,
    LANG_SPANISH = 3,
    LANG_PORTUGUESE = 4,
    LANG_JAPANESE = 5,
    LANG_CHINESE_SIMPLIFIED = 6,
    LANG_FRENCH = 7,
    LANG_RUSSIAN = 8,
};
inline constexpr int kLanguageCount = 9;

class LanguageLocalizationManager : public GlobalObject<LanguageLocalizationManager> {
    ENGINE_COMPONENT(LanguageLocalizationManager)

    static constexpr const char* kNotFound = "String not found!";
    static constexpr const char* kResourceName = "Localization";
    static constexpr const char* kLanguageKey = "currentLanguage";

    // The text with "<<" and ">>" turned into white colour tags; of plural forms, the last.
    std::string GetString(std::string_view key);
    // The text with every "XXX" replaced (and then every "YYY"); no colour markup. Of plural forms,
    // the one the number in XXX asks for (its last whole number: "3/10" counts 10).
    std::string GetString(std::string_view key, std::string_view XXX);
    std::string GetString(std::string_view key, std::string_view XXX, std::string_view YYY);
    std::string GetString(std::string_view key, long long XXX) { return GetString(key, std::to_string(XXX)); }
    std::string GetString(std::string_view key, long long XXX, long long YYY) {
        return GetString(key, std::to_string(XXX), std::to_string(YYY));
    }

    // (Re)reads the table; bad lines are logged and skipped.
    void LoadLocalization();
    int GetCurrentLanguage() const { return currentLanguage; }
    bool loaded() const { return localization.has_value(); }

    // The plural form a count takes in a language: English, German, Italian and Spanish have one
    // (1) and other; French and Portuguese one (0 and 1) and other; Russian one (1, 21, 31, ...), few
    // (2-4, 22-24, ...) and many (0, 5-20, 25-30, ...); Japanese and Chinese only one form. A count
    // with a fraction takes other in the first languages and few in Russian (1,5 монеты).
    static int PluralForm(int language, long long count, bool fraction = false);
    // The form of a text's "|"-split forms that the number in `count` asks for; without a number
    // the last. Too few forms in a cell: its last one.
    static std::string_view ChooseForm(std::string_view text, int language, std::string_view count);
    // An amount as a counter on the screen shows it: in full up to 9999, else in three figures with
    // K, M, B or T (12.3K, 456K, 2.14B), cut rather than rounded, so that no one reads more than
    // they hold. The decimal mark is the language's: a point in English, Japanese and Chinese, a comma in
    // the others.
    static std::string ShortCount(long long amount, int language);
    static std::string ShortCount(long long amount);  // in the player's language
    // "<<" and ">>" turned into white colour tags.
    static std::string WithColourTags(std::string text);

    // The fields of one table line: comma separated, a field may be quoted ("a, b"), a doubled
    // quote inside a quoted field stays doubled, a trailing comma adds no empty field.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // The column for a locale name or language code such as "fr_FR.UTF-8", "de", "zh-CN" or
    // "zh_Hant"; every Chinese reads the Simplified Chinese column.
    static int LanguageIndexFor(std::string_view locale);
    // The system language as the environment gives it (LC_ALL, then LC_MESSAGES, then LANG).
    static std::string SystemLanguage();
    // A language chosen on the command line (--lang CODE) or by the host page; empty to follow the
    // system again. Takes effect at the next load of the table.
    static void SetLanguageOverride(std::string code);
    static const std::string& LanguageOverride();

    // Lookups through the global instance, for callers that have no reason to hold it; they give
    // "String not found!" when the manager cannot be created.
    static std::string Text(std::string_view key);
    static std::string Text(std::string_view key, std::string_view XXX);
    static std::string Text(std::string_view key, std::string_view XXX, std::string_view YYY);

private:
    struct Entry {
        std::string text;
        int language;  // whose plural rules the text follows: the English cell stands in for an empty one
    };
    const Entry* FindEntry(std::string_view key);

    std::optional<std::map<std::string, Entry, std::less<>>> localization;
    int currentLanguage = LANG_ENGLISH;
};

// Registers the templates of the global objects this folder provides: "LanguageLocalizationManager"
// and the debug overlay "UIDebug".
void RegisterInfraTemplates();

}  // namespace game
