#include "infra/LanguageLocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "config/CSV.h"
#include "config/CsvLine.h"
#include "infra/Debug.h"
#include "infra/DebugOverlay.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"

namespace game {
namespace {

// Indexed by currentLanguage in the load warning, so the order must match LanguageColumn.
constexpr const char* kLanguageNames[kLanguageCount] = {
    "English", "German", "Italian", "Spanish", "Portuguese", "Japanese", "Simplified Chinese",
    "French",  "Russian"};

// A function-local static is built at its first use, so the override can be set or read at any
// point of start-up.
std::string& OverrideSetting() {
    static std::string code;
    return code;
}

// The search resumes behind the inserted text, so a replacement that contains the search text is
// not replaced again and the loop ends. An empty search text would match at every position, hence
// the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// The table's quoted comma format is shared with the config folder's reader.
std::vector<std::string> LanguageLocalizationManager::SplitCsvLine(std::string_view line) {
    // The qualifier is needed: inside the class the bare name finds this member, which would call
    // itself without end.
    return game::SplitCsvLine(line);
}

// Only the part before the first separator decides. "fr_FR.UTF-8" is cut at the dot and lowered to
// "fr_fr", then split into "fr" and "fr", which gives column 7. An empty locale still leaves one
// empty part, so front() is valid and the result is English, as it is for "C".
int LanguageLocalizationManager::LanguageIndexFor(std::string_view locale) {
    std::string text;
    for (char c : locale) {
        if (c == '.' || c == '@') break;  // encoding and modifier say nothing about the language
        text += char(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '_' || c == '-' || c == ' ')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    const std::string& lang = parts.front();
    struct Name {
        const char* code;
        const char* name;
        int column;
    };
    static constexpr Name kNames[] = {
        {"de", "german", LANG_GERMAN},     {"it", "italian", LANG_ITALIAN},
        {"es", "spanish", LANG_SPANISH},   {"pt", "portuguese", LANG_PORTUGUESE},
        {"ja", "japanese", LANG_JAPANESE}, {"fr", "french", LANG_FRENCH},
        {"ru", "russian", LANG_RUSSIAN},
    };
    for (const Name& n : kNames)
        if (lang == n.code || lang == n.name) return n.column;
    // Every Chinese reads the Simplified column: a reader of Traditional characters (zh_TW, zh_HK,
    // zh-Hant) reads Simplified far better than English.
    if (lang == "zh" || lang == "chinese" || lang == "chinesesimplified" || lang == "chinesetraditional")
        return LANG_CHINESE_SIMPLIFIED;
    return LANG_ENGLISH;
}

// A variable that is set but empty is passed over like an unset one, and the value is returned
// raw; LanguageIndexFor does the trimming.
std::string LanguageLocalizationManager::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

void LanguageLocalizationManager::SetLanguageOverride(std::string code) {
    OverrideSetting() = std::move(code);
}
const std::string& LanguageLocalizationManager::LanguageOverride() {
    return OverrideSetting();
}

void LanguageLocalizationManager::LoadLocalization() {
    std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
    // Done before the missing-table return: the map then exists, though empty, so FindEntry can
    // use it and does not try the file again at every lookup. On a reload this also discards the
    // old entries.
    localization.emplace();

    const std::string& chosen = LanguageOverride().empty() ? SystemLanguage() : LanguageOverride();
    currentLanguage = LanguageIndexFor(chosen);
    engine::Settings::SetInt(kLanguageKey, currentLanguage);

    if (!text) {
        Debug::LogError(std::string("the localization table \"") + kResourceName +
                        "\" is missing; every text reads \"" + kNotFound + "\"");
        return;
    }
    std::string_view all = *text;
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);  // a byte-order mark is not part of a key

    // Field 0 is the key, so French, language 7, reads field 8.
    const size_t column = 1 + size_t(currentLanguage);
    std::map<std::string, size_t, std::less<>> firstLine;
    int untranslated = 0;
    std::string firstUntranslated;
    size_t lineNo = 0;
    std::vector<std::string_view> fields;
    // The last line may lack a line feed: end then becomes the size and start moves one past it,
    // which stops the loop. A table that ends in a line feed yields one more, empty line, which is
    // skipped below.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // SplitCsvLine gives an empty field for a carriage return, so "key,text\r" would count
        // three fields instead of two, and a blank line with Windows line ends would be reported
        // as an error.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        const std::string where = "Localization line " + std::to_string(lineNo);
        // A line that is not UTF-8 would draw as garbage or cut a glyph in half; it is reported like
        // a bad cell of a design table and left out, so its keys read "String not found!".
        if (size_t bad = FirstInvalidUtf8(line); bad != std::string_view::npos) {
            Debug::LogError(where + ", column " + std::to_string(bad + 1) + ": invalid UTF-8 (byte " +
                            std::to_string(bad + 1) + " of the line); the line is skipped");
            continue;
        }
        // SplitCsvLine appends, so the fields of the previous line must go first. The new ones are
        // views into text, which outlives the loop; what is kept is copied.
        fields.clear();
        game::SplitCsvLine(line, fields);
        if (fields.size() < 2 || fields[0].empty()) {
            Debug::LogError(where + ": needs a key and at least the English text, has " +
                            std::to_string(fields.size()) + " field(s); the line is skipped");
            continue;
        }
        if (auto seen = firstLine.find(fields[0]); seen != firstLine.end()) {
            Debug::LogError(where + ": the key " + std::string(fields[0]) + " repeats line " +
                            std::to_string(seen->second) + "; the text of line " +
                            std::to_string(seen->second) + " is kept");
            continue;
        }
        // Reached only by accepted lines, so a key whose first line was skipped can still be
        // supplied by a later one.
        firstLine.emplace(fields[0], lineNo);
        // A missing or empty cell of the language in use shows the English text rather than nothing.
        std::string_view value = column < fields.size() ? fields[column] : std::string_view();
        // Stored with the text because the plural forms belong to the language they are written
        // in: an English "coin|coins" shown to a Russian player has two forms and must be chosen
        // by the English rule.
        int language = currentLanguage;
        if (value.empty() && column != 1) {
            value = fields[1];
            language = LANG_ENGLISH;
            if (untranslated++ == 0) firstUntranslated = fields[0];
        }
        localization->emplace(std::string(fields[0]), Entry{std::string(value), language});
    }
    if (untranslated > 0)
        Debug::LogWarning("Localization: " + std::to_string(untranslated) + " key(s) have no " +
                          kLanguageNames[currentLanguage] + " text (the first is " + firstUntranslated +
                          "); they show English");
}

int LanguageLocalizationManager::PluralForm(int language, long long count, bool fraction) {
    switch (language) {
        case LANG_JAPANESE:
        case LANG_CHINESE_SIMPLIFIED:
            return 0;
        case LANG_RUSSIAN: {
            // Tested before the number, because for a fraction ChooseForm passes only the digits
            // after the decimal mark: "0.21" arrives as 21 and would otherwise take the singular.
            if (fraction) return 1;
            const long long n = count < 0 ? -count : count;
            // The last two digits set the teens apart: 21 gives form 0 and 22 form 1, but 11 and
            // 12 both give form 2.
            if (n % 10 == 1 && n % 100 != 11) return 0;
            if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
            return 2;
        }
        case LANG_FRENCH:
        case LANG_PORTUGUESE:
            return !fraction && (count == 0 || count == 1) ? 0 : 1;
        default:
            return !fraction && count == 1 ? 0 : 1;
    }
}

std::string_view LanguageLocalizationManager::ChooseForm(std::string_view text, int language,
                                                         std::string_view count) {
    if (text.find('|') == std::string_view::npos) return text;
    std::vector<std::string_view> forms;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        forms.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // The last whole number in the count ("3/10" is ten of something); digits after a decimal mark
    // make it a fraction ("4.99").
    size_t end = count.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(count[end - 1]))) --end;
    // No digit at all, as with the empty count from the one-argument GetString.
    if (end == 0) return forms.back();
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(count[begin - 1]))) --begin;
    bool fraction = false;
    if (begin >= 2 && (count[begin - 1] == '.' || count[begin - 1] == ',') &&
        std::isdigit(static_cast<unsigned char>(count[begin - 2])))
        fraction = true;
    long long n = 0;
    // The cap keeps a long run of digits from overflowing: ten times the cap plus nine still fits
    // in a long long.
    for (size_t i = begin; i < end; ++i) n = std::min(n * 10 + (count[i] - '0'), 1000000000000000LL);
    const size_t form = size_t(PluralForm(language, n, fraction));
    // A cell with two forms asked for form 2 gives its second. The loop above stores at least one
    // form, so the subtraction cannot wrap.
    return forms[std::min(form, forms.size() - 1)];
}

// Worked example: 12345 picks K with whole 12 and one decimal; the remainder 345 divided by 100 is
// 3, so English shows "12.3K" and German "12,3K". The limit of 10000 means that K follows at least
// two figures.
std::string LanguageLocalizationManager::ShortCount(long long amount, int language) {
    const bool negative = amount < 0;
    // Counted as unsigned, so that the most negative amount has a magnitude too.
    unsigned long long n = negative ? 0ull - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    std::string sign = negative ? "-" : "";
    if (n < 10000) return sign + std::to_string(n);
    static const struct {
        unsigned long long unit;
        const char* suffix;
    } kUnits[] = {{1000000000000ull, "T"}, {1000000000ull, "B"}, {1000000ull, "M"}, {1000ull, "K"}};
    size_t u = 0;
    while (u + 1 < std::size(kUnits) && n < kUnits[u].unit) ++u;
    const unsigned long long whole = n / kUnits[u].unit;
    // Three figures in all: two decimals after one, one after two, none after three or more.
    const int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
    unsigned long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Dividing the remainder by the size of one decimal step cuts rather than rounds. Each unit is
    // a multiple of 100, so the step is exact.
    unsigned long long fraction = (n % kUnits[u].unit) / (kUnits[u].unit / scale);
    std::string digits;
    // Digits are taken from the right and put in front, which keeps leading zeros: 1050000 has
    // fraction 5 and becomes "05", hence "1.05M". Trailing zeros are dropped next, so 10000 reads
    // "10K".
    for (int i = 0; i < decimals; ++i, fraction /= 10) digits.insert(digits.begin(), char('0' + fraction % 10));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    const bool point = language == LANG_ENGLISH || language == LANG_JAPANESE || language == LANG_CHINESE_SIMPLIFIED;
    std::string out = sign + std::to_string(whole);
    if (!digits.empty()) out += (point ? "." : ",") + digits;
    return out + kUnits[u].suffix;
}

std::string LanguageLocalizationManager::ShortCount(long long amount) {
    auto* m = GetInstance();
    // Until the table is loaded currentLanguage is just its English default, so a counter drawn
    // before any text lookup would get the wrong decimal mark.
    if (m && !m->loaded()) m->LoadLocalization();
    return ShortCount(amount, m ? m->GetCurrentLanguage() : LANG_ENGLISH);
}

std::string LanguageLocalizationManager::WithColourTags(std::string text) {
    ReplaceAll(text, "<<", "<color=#ffffffff>");
    ReplaceAll(text, ">>", "</color>");
    return text;
}

// The pointer refers into the map and is valid only until the next LoadLocalization, so callers
// copy the text out at once.
const LanguageLocalizationManager::Entry* LanguageLocalizationManager::FindEntry(std::string_view key) {
    if (!localization) LoadLocalization();
    auto it = localization->find(key);
    return it == localization->end() ? nullptr : &it->second;
}

std::string LanguageLocalizationManager::GetString(std::string_view key) {
    const Entry* found = FindEntry(key);
    if (!found) return kNotFound;
    return WithColourTags(std::string(ChooseForm(found->text, found->language, {})));
}

std::string LanguageLocalizationManager::GetString(std::string_view key, std::string_view XXX) {
    const Entry* found = FindEntry(key);
    if (!found) return kNotFound;
    // The form is chosen before the value goes in, so a "|" inside the value cannot split the
    // text.
    std::string text(ChooseForm(found->text, found->language, XXX));
    ReplaceAll(text, "XXX", XXX);
    return text;
}

std::string LanguageLocalizationManager::GetString(std::string_view key, std::string_view XXX,
                                                   std::string_view YYY) {
    const Entry* found = FindEntry(key);
    if (!found) return kNotFound;
    // XXX alone decides the plural form; a number in YYY has no say in it.
    std::string text(ChooseForm(found->text, found->language, XXX));
    ReplaceAll(text, "XXX", XXX);
    ReplaceAll(text, "YYY", YYY);
    return text;
}

std::string LanguageLocalizationManager::Text(std::string_view key) {
    auto* m = GetInstance();
    return m ? m->GetString(key) : kNotFound;
}
std::string LanguageLocalizationManager::Text(std::string_view key, std::string_view XXX) {
    auto* m = GetInstance();
    return m ? m->GetString(key, XXX) : kNotFound;
}
std::string LanguageLocalizationManager::Text(std::string_view key, std::string_view XXX,
                                              std::string_view YYY) {
    auto* m = GetInstance();
    return m ? m->GetString(key, XXX, YYY) : kNotFound;
}

void RegisterInfraTemplates() {
    RegisterDebugOverlayTemplate();
    // The template needs nothing but the component, since the table is read at the first lookup
    // and not at creation.
    engine::Resources::RegisterTemplate(
        LanguageLocalizationManager::StaticTypeName,
        [](engine::GameObject& root) { root.AddComponent<LanguageLocalizationManager>(); });
}

}  // namespace game
