/*
 * Turns a LevelRecord into a CSV row or a flat JSON line, reads such a JSON line back into a
 * record, and sums records into text lines of deaths per win. CsvHeader and CsvRow must keep the
 * same columns in the same order, and JsonLine and ParseJsonLine must agree on the key names and
 * on level coming first. The pickup columns and keys are built from kPickupKinds, whose order is
 * also the index order of placed and taken. No state is kept between calls.
 */
#include "lab/LabReport.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "lab/LevelPlay.h"

namespace lab {
namespace {

std::string Fixed(double v, int digits) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// The number after "\"key\":" in a flat JSON line (0 when absent).
double NumberAfter(const std::string& line, const std::string& key) {
    // The quotes on both sides make the key match whole, so type is not found inside a longer key
    // that ends in it.
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return 0.0;
    // Skips the key, its two quotes and the colon: for wins that is 4 + 3 = 7 characters. strtod
    // then stops by itself at the comma or the closing brace.
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// Reads up to the next quote without unescaping, which fits JsonLine writing the note as it is. An
// absent key or a missing closing quote gives an empty text.
std::string TextAfter(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":\"");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 4;
    const size_t to = line.find('"', from);
    return to == std::string::npos ? "" : line.substr(from, to - from);
}

}  // namespace

// busySeconds has no column here; only the JSON line carries it.
std::string CsvHeader() {
    std::string h = "level,hell,note,type,won,attempts,wins,deaths,revives,game_seconds,frames,platforms,hazard_segments,"
                    "smashes,passes";
    for (const char* k : kPickupKinds) h += std::string(",") + k + "_placed," + k + "_taken";
    return h + ",rss_kb\n";
}

std::string CsvRow(const LevelRecord& r) {
    std::string row = std::to_string(r.level) + "," + std::to_string(r.hell) + "," + r.note + "," + std::to_string(r.gametype) +
                      "," + (r.won() ? "1" : "0") + "," + std::to_string(r.attempts) + "," + std::to_string(r.wins) + "," +
                      std::to_string(r.deaths) + "," + std::to_string(r.revives) + "," + Fixed(r.gameSeconds, 2) + "," +
                      std::to_string(r.frames) + "," + std::to_string(r.platforms) + "," + std::to_string(r.hazards) + "," +
                      std::to_string(r.smashes) + "," + std::to_string(r.passes);
    for (size_t k = 0; k < 3; ++k) row += "," + std::to_string(r.placed[k]) + "," + std::to_string(r.taken[k]);
    return row + "," + std::to_string(r.rssKb) + "\n";
}

// ParseJsonLine does not read the won value back, because won() derives it from attempts and wins.
// Times are rounded on the way: 12.3456 game seconds come back as 12.35.
std::string JsonLine(const LevelRecord& r) {
    std::string j = "{\"level\":" + std::to_string(r.level) + ",\"hell\":" + std::to_string(r.hell) + ",\"note\":\"" + r.note +
                    "\",\"type\":" + std::to_string(r.gametype) + ",\"won\":" + (r.won() ? "true" : "false") +
                    ",\"attempts\":" + std::to_string(r.attempts) + ",\"wins\":" + std::to_string(r.wins) +
                    ",\"deaths\":" + std::to_string(r.deaths) + ",\"revives\":" + std::to_string(r.revives) +
                    ",\"game_seconds\":" + Fixed(r.gameSeconds, 2) + ",\"frames\":" + std::to_string(r.frames) +
                    ",\"busy_seconds\":" + Fixed(r.busySeconds, 4) + ",\"platforms\":" + std::to_string(r.platforms) +
                    ",\"hazard_segments\":" + std::to_string(r.hazards) + ",\"smashes\":" + std::to_string(r.smashes) +
                    ",\"passes\":" + std::to_string(r.passes);
    for (size_t k = 0; k < 3; ++k)
        j += ",\"" + std::string(kPickupKinds[k]) + "_placed\":" + std::to_string(r.placed[k]) + ",\"" + kPickupKinds[k] +
             "_taken\":" + std::to_string(r.taken[k]);
    return j + ",\"rss_kb\":" + std::to_string(r.rssKb) + "}\n";
}

bool ParseJsonLine(const std::string& line, LevelRecord& r) {
    // This prefix is the only test, and r stays untouched when it fails. Past it an absent key
    // gives 0 or an empty note and the result is still true, so a key renamed on one side only
    // would read as zero without an error.
    if (line.rfind("{\"level\":", 0) != 0) return false;
    r.level = int(NumberAfter(line, "level"));
    r.hell = int(NumberAfter(line, "hell"));
    r.note = TextAfter(line, "note");
    r.gametype = int(NumberAfter(line, "type"));
    r.attempts = int(NumberAfter(line, "attempts"));
    r.wins = int(NumberAfter(line, "wins"));
    r.deaths = int(NumberAfter(line, "deaths"));
    r.revives = int(NumberAfter(line, "revives"));
    r.gameSeconds = NumberAfter(line, "game_seconds");
    r.frames = long(NumberAfter(line, "frames"));
    r.busySeconds = NumberAfter(line, "busy_seconds");
    r.platforms = int(NumberAfter(line, "platforms"));
    r.hazards = int(NumberAfter(line, "hazard_segments"));
    r.smashes = int(NumberAfter(line, "smashes"));
    r.passes = int(NumberAfter(line, "passes"));
    for (size_t k = 0; k < 3; ++k) {
        r.placed[k] = int(NumberAfter(line, std::string(kPickupKinds[k]) + "_placed"));
        r.taken[k] = int(NumberAfter(line, std::string(kPickupKinds[k]) + "_taken"));
    }
    r.rssKb = long(NumberAfter(line, "rss_kb"));
    return true;
}

// The figure is pooled over the block, not averaged over its levels: 1 death in 1 win and 5 deaths
// in 3 wins give 6 / 4 = 1.50. The block size must be above zero.
std::vector<std::string> DeathsPerWinByBlock(const std::vector<LevelRecord>& records, int block) {
    std::map<int, std::pair<int, int>> blocks;  // first level -> deaths, wins
    for (const LevelRecord& r : records) {
        if (r.hell != 0) continue;
        // Integer division finds the block's first level: with blocks of 10, level 37 gives 36 /
        // 10 * 10 + 1 = 31. A new entry starts at zero deaths and wins.
        auto& b = blocks[(r.level - 1) / block * block + 1];
        b.first += r.deaths;
        b.second += r.wins;
    }
    std::vector<std::string> lines;
    // The map is sorted by first level, so the lines come out in ascending order, and a block
    // without records has no line.
    for (const auto& [first, b] : blocks) {
        // Without a win the deaths stand undivided, as in LevelRecord::deathsPerWin: 7 deaths and
        // 0 wins print 7.00.
        const double perWin = b.second > 0 ? double(b.first) / double(b.second) : double(b.first);
        lines.push_back("levels " + std::to_string(first) + "-" + std::to_string(first + block - 1) + ": " +
                        Fixed(perWin, 2) + " deaths per win (" + std::to_string(b.first) + " deaths, " +
                        std::to_string(b.second) + " wins)");
    }
    return lines;
}

}  // namespace lab
