/*
 * Strips each enabled text that is not fully see-through to its plain words and tests those
 * against the localization table, read afresh on each call for the language in use. The table is
 * first sorted into keys, foreign English lines and the language's own lines; words count as stray
 * English only when they match an English line and none of the own ones. Texts that pass the first
 * filter are then compared pair by pair within one parent, by the area their words really cover.
 * The faults are sorted last, so the result does not depend on the order in which the scene yields
 * its texts.
 */
#include "bot/TextCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "infra/LanguageLocalizationManager.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/ui/text.h"
#include "screens/LocalizedText.h"

namespace bot {
namespace {

using game::LanguageLocalizationManager;

// The words without markup and without the spaces round them.
std::string Plain(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            // A '<' with no '>' after it is an ordinary character and is kept, so "3 < 5" stays
            // whole while "<b>Go</b>" becomes "Go".
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    const size_t first = out.find_first_not_of(" \n\t");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \n\t") - first + 1);
}

// Whether text reads as the table's line with its "XXX" and "YYY" filled in by a word or a number
// (one or more characters, no space).
bool Matches(std::string_view text, std::string_view pattern) {
    // npos is the largest size_t, so the minimum is the nearer hole of either kind, and npos only
    // when the pattern has none; then the texts must be equal.
    const size_t hole = std::min(pattern.find("XXX"), pattern.find("YYY"));
    if (hole == std::string_view::npos) return text == pattern;
    if (text.substr(0, hole) != pattern.substr(0, hole)) return false;
    const std::string_view rest = pattern.substr(hole + 3);
    // Here at is the end of the filler, tried from one character upwards, and the recursion deals
    // with later holes. "12 coins" against "XXX coins": at 1 leaves "2 coins", which fails; at 2
    // leaves " coins", which matches.
    for (size_t at = hole + 1; at <= text.size() && text[at - 1] != ' ' && text[at - 1] != '\n'; ++at)
        if (Matches(text.substr(at), rest)) return true;
    return false;
}

// Both line lists hold each line twice, as written and in capitals, because a text may be shown
// either way.
struct Table {
    std::set<std::string, std::less<>> rawKeys;  // keys whose text in this language is not the key itself
    std::vector<std::string> english;            // English lines this language says otherwise
    std::vector<std::string> own;                // every line of this language
};

// Drops the marks and keeps the words between them: "<<Go>> on" becomes "Go on". The search starts
// again from the front after each removal and ends because the string shrinks.
std::string WithoutWhiteMarks(std::string s) {
    for (const char* mark : {"<<", ">>"})
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark)) s.erase(at, 2);
    return s;
}

// The plural forms of a cell ("XXX coin|XXX coins"), or the cell.
std::vector<std::string> Forms(const std::string& cell) {
    // Starting with one empty form makes a cell without '|' come back whole, and an empty cell as
    // one empty form.
    std::vector<std::string> forms(1);
    for (char c : cell) {
        if (c == '|')
            forms.emplace_back();
        else
            forms.back() += c;
    }
    return forms;
}

Table ReadTable(int language) {
    Table t;
    const std::optional<std::string> text =
        engine::Resources::LoadText(LanguageLocalizationManager::kResourceName);
    // Without the table no line or key can match, so only the checks that need no table still
    // report.
    if (!text) return t;
    std::string_view all = *text;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        // The last line may lack a line break; start then passes the end and the loop stops. Lines
        // are cut before cells, so a cell cannot span two lines.
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string> f = LanguageLocalizationManager::SplitCsvLine(line);
        if (f.size() < 2 || f[0] == "LANGUAGE") continue;
        const size_t column = 1 + size_t(language);
        // A short row or an empty cell falls back to English. Such a cell equals f[1], so its
        // English is not listed below as a fault.
        const std::string mineCell = column < f.size() && !f[column].empty() ? f[column] : f[1];
        // A row whose text is the key itself is left out, since showing that key is then correct.
        if (WithoutWhiteMarks(mineCell) != f[0]) t.rawKeys.insert(f[0]);
        // A counted text is one line per plural form.
        for (const std::string& mine : Forms(WithoutWhiteMarks(mineCell))) {
            t.own.push_back(mine);
            t.own.push_back(game::LocalizedText::ToUpper(mine));
        }
        if (language == game::LANG_ENGLISH || mineCell == f[1]) continue;
        for (const std::string& en : Forms(WithoutWhiteMarks(f[1]))) {
            // A form without letters, such as "100%", is no sign of English. The cast matters:
            // isalpha is undefined for negative char values.
            if (std::none_of(en.begin(), en.end(), [](char c) { return std::isalpha((unsigned char)c); }))
                continue;
            t.english.push_back(en);
            t.english.push_back(game::LocalizedText::ToUpper(en));
        }
    }
    return t;
}

// Where the words are drawn, in canvas units: the lines' extents inside the text's rectangle.
engine::Rect InkBox(engine::Text* t) {
    const engine::TextLayout& l = t->layout();
    const engine::Rect r = t->rectTransform()->canvasRect();
    // The bounds start inside out so that the first line with any width sets them all. If none
    // has, x1 stays below x0 and the result is an empty box, which overlaps nothing.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const engine::TextLine& line : l.lines) {
        if (line.width <= 0.0f) continue;
        const float left = (r.width - line.width) * engine::AnchorX(t->alignment);
        x0 = std::min(x0, left);
        x1 = std::max(x1, left + line.width);
        y0 = std::min(y0, line.baseline + line.descent);
        y1 = std::max(y1, line.baseline + line.ascent * 0.75f);  // capitals, not the accents' room above
    }
    if (x1 < x0) return {};
    return {r.x + x0, r.y + y0, x1 - x0, y1 - y0};
}

// Boxes must share more than kSlack units on both axes: with a ending at 100, b starting at 98
// only touches it, while b starting at 97 overlaps.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 2.0f;
    return a.width > 0.0f && b.width > 0.0f && a.x + kSlack < b.xMax() && b.x + kSlack < a.xMax() &&
           a.y + kSlack < b.yMax() && b.y + kSlack < a.yMax();
}

}  // namespace

std::vector<std::string> CheckShownTexts() {
    auto* words = LanguageLocalizationManager::GetInstance();
    const int language = words ? words->GetCurrentLanguage() : game::LANG_ENGLISH;
    const Table table = ReadTable(language);
    std::vector<std::string> faults;
    std::vector<engine::Text*> shownTexts;
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) {
        if (!t->enabled() || t->color.a <= 0.01f) continue;
        const std::string shown = Plain(t->text);
        if (shown.empty()) continue;
        shownTexts.push_back(t);
        const engine::Rect box = t->rectTransform()->rect();
        const std::string where = t->path() + ": \"" + shown + "\" ";
        // A box without width or height sets no limit to fit into.
        if (box.width > 0.0f && box.height > 0.0f && !t->fits()) {
            char size[80];
            std::snprintf(size, sizeof size, "does not fit its %.0fx%.0f box at size %.0f", box.width,
                          box.height, t->layout().fontSize);
            faults.push_back(where + size);
        }
        if (shown == LanguageLocalizationManager::kNotFound || table.rawKeys.count(shown))
            faults.push_back(where + "is a localization key shown as it is");
        const auto same = [&](const std::string& line) { return Matches(shown, line); };
        // The same words can be English in one row and this language's own in another, so a match
        // among the own lines clears the text.
        if (std::any_of(table.english.begin(), table.english.end(), same) &&
            std::none_of(table.own.begin(), table.own.end(), same))
            faults.push_back(where + "is English where the language has its own words");
    }
    // Words of one widget (a caption and the price beside it) must not run into each other.
    for (size_t i = 0; i < shownTexts.size(); ++i)
        for (size_t j = i + 1; j < shownTexts.size(); ++j) {
            engine::Text* a = shownTexts[i];
            engine::Text* b = shownTexts[j];
            if (a->gameObject()->parent() != b->gameObject()->parent()) continue;
            if (Overlap(InkBox(a), InkBox(b)))
                faults.push_back(a->path() + ": \"" + Plain(a->text) + "\" runs into \"" + Plain(b->text) + "\"");
        }
    std::sort(faults.begin(), faults.end());
    return faults;
}

}  // namespace bot
