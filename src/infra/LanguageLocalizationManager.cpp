#include "infra/LanguageLocalizationManager.h"

#include <cctype>
#include <cstdlib>

#include "config/CSV.h"
#include "config/CsvLine.h"
#include "infra/Debug.h"
#include "infra/DebugOverlay.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"

namespace game {
namespace {

constexpr const char* kLanguageNames[kLanguageCount] = {
    "English", "German", "Italian", "Spanish", "Portuguese", "Japanese", "Simplified Chinese",
    "French",  "Russian"};

std::string& OverrideSetting() {
    static std::string code;
    return code;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// The table's quoted comma format is shared with the config folder's reader.
std::vector<std::string> LanguageLocalizationManager::SplitCsvLine(std::string_view line) {
    return game::SplitCsvLine(line);
}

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
    if (lang == "chinesesimplified") return LANG_CHINESE_SIMPLIFIED;
    if (lang == "zh" || lang == "chinese") {
        // Plain Chinese and Traditional Chinese (zh_TW, zh_HK, zh-Hant) read the first column.
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i] == "hans" || parts[i] == "cn" || parts[i] == "sg" || parts[i] == "simplified")
                return LANG_CHINESE_SIMPLIFIED;
    }
    return LANG_ENGLISH;
}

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

    const size_t column = 1 + size_t(currentLanguage);
    std::map<std::string, size_t, std::less<>> firstLine;
    int untranslated = 0;
    std::string firstUntranslated;
    size_t lineNo = 0;
    std::vector<std::string_view> fields;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        ++lineNo;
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
        firstLine.emplace(fields[0], lineNo);
        // A missing or empty cell of the language in use shows the English text rather than nothing.
        std::string_view value = column < fields.size() ? fields[column] : std::string_view();
        if (value.empty() && column != 1) {
            value = fields[1];
            if (untranslated++ == 0) firstUntranslated = fields[0];
        }
        localization->emplace(std::string(fields[0]), std::string(value));
    }
    if (untranslated > 0)
        Debug::LogWarning("Localization: " + std::to_string(untranslated) + " key(s) have no " +
                          kLanguageNames[currentLanguage] + " text (the first is " + firstUntranslated +
                          "); they show English");
}

const std::string* LanguageLocalizationManager::Find(std::string_view key) {
    if (!localization) LoadLocalization();
    auto it = localization->find(key);
    return it == localization->end() ? nullptr : &it->second;
}

std::string LanguageLocalizationManager::GetString(std::string_view key) {
    const std::string* found = Find(key);
    if (!found) return kNotFound;
    std::string text = *found;
    ReplaceAll(text, "<<", "<color=#ffffffff>");
    ReplaceAll(text, ">>", "</color>");
    return text;
}

std::string LanguageLocalizationManager::GetString(std::string_view key, std::string_view XXX) {
    const std::string* found = Find(key);
    if (!found) return kNotFound;
    std::string text = *found;
    ReplaceAll(text, "XXX", XXX);
    return text;
}

std::string LanguageLocalizationManager::GetString(std::string_view key, std::string_view XXX,
                                                   std::string_view YYY) {
    const std::string* found = Find(key);
    if (!found) return kNotFound;
    std::string text = *found;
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
    engine::Resources::RegisterTemplate(
        LanguageLocalizationManager::StaticTypeName,
        [](engine::GameObject& root) { root.AddComponent<LanguageLocalizationManager>(); });
}

}  // namespace game
