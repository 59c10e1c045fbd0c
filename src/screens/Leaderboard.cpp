/*
 * Stores the best runs as one settings string, with commas between entries and '#' between fields,
 * and shows them in a box. Record loads the list, replaces or adds the run's entry, sorts, trims
 * and writes the whole string back. Open reads the store anew each time, so the box shows whatever
 * was last recorded.
 */
#include "screens/Leaderboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "infra/LanguageLocalizationManager.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"

namespace game {

namespace LocalScores {

namespace {

// One entry: score#level#day#session.
bool Parse(const std::string& text, ScoreEntry& out) {
    char day[16] = {};
    long long score = 0;
    int level = 0, session = 0;
    // The day takes at most ten digits or dashes, which fits the buffer with its terminator. A
    // missing or empty field leaves fewer than four conversions, and the entry is refused.
    if (std::sscanf(text.c_str(), "%lld#%d#%10[0-9-]#%d", &score, &level, day, &session) != 4) return false;
    if (score < 0 || level < 1) return false;
    out = {score, level, day, session};
    return true;
}

std::string Text(const ScoreEntry& e) {
    return std::to_string(e.score) + "#" + std::to_string(e.level) + "#" + e.day + "#" + std::to_string(e.session);
}

std::string Today() {
    const engine::DateTime now = engine::Clock::Now();
    return now.ToStoredText().substr(0, 10);
}

void Save(const std::vector<ScoreEntry>& entries) {
    std::string text;
    for (const ScoreEntry& e : entries) text += (text.empty() ? "" : ",") + Text(e);
    engine::Settings::SetString(kKey, text);
}

}  // namespace

std::vector<ScoreEntry> Load() {
    std::vector<ScoreEntry> out;
    const std::string text = engine::Settings::GetString(kKey, "");
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(',', from);
        // The last entry has no comma after it, so it runs to the end of the text.
        if (to == std::string::npos) to = text.size();
        ScoreEntry e;
        if (Parse(text.substr(from, to - from), e)) out.push_back(e);
        from = to + 1;
    }
    // Stable, so equal scores keep their stored order.
    std::stable_sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    if (out.size() > kKept) out.resize(kKept);
    return out;
}

void Record(long long score, int level, int session) {
    if (score <= 0) return;
    std::vector<ScoreEntry> entries = Load();
    auto same = std::find_if(entries.begin(), entries.end(), [session](const ScoreEntry& e) { return e.session == session; });
    if (same != entries.end()) {
        // A score that is no better leaves the entry untouched, its level and day included.
        if (same->score >= score) return;
        entries.erase(same);
    }
    // A raised entry is entered anew with the current level and today's date. Added last before a
    // stable sort, it ranks below older entries of the same score.
    entries.push_back({score, level, Today(), session});
    std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    // With ten entries kept, a new lowest score becomes the eleventh and is dropped here.
    if (entries.size() > kKept) entries.resize(kKept);
    Save(entries);
}

}  // namespace LocalScores

void LeaderboardBox::Open() {
    const std::vector<ScoreEntry> entries = LocalScores::Load();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Rows beyond the stored entries are hidden: three entries leave row index 3 and up
        // switched off.
        const bool used = i < entries.size();
        if (engine::GameObject* g = row.root.get()) g->SetActive(used);
        if (!used) continue;
        const ScoreEntry& e = entries[i];
        if (row.rank) row.rank->text = std::to_string(i + 1);
        if (row.score) row.score->text = std::to_string(e.score);
        if (row.level) row.level->text = LanguageLocalizationManager::Text("LEVEL_N", std::to_string(e.level));
        if (row.day) row.day->text = e.day;
    }
    if (engine::GameObject* g = empty.get()) g->SetActive(entries.empty());
    gameObject()->SetActive(true);
}

void LeaderboardBox::Close() { gameObject()->SetActive(false); }

}  // namespace game
