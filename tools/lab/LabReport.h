// What the level lab found for one level or hell stage, and how it is written: a CSV row, a JSON
// line, and the figures of the summary (deaths per win by block of levels).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lab {

struct LevelRecord {
    int level = 0;  // 1..; for a hell stage the stage number
    int hell = 0;   // 0: a level, else the hell stage
    std::string note;  // the level table's note: normal, rest, challenge, dig, setpiece:...
    int gametype = 0;
    int attempts = 0, wins = 0, deaths = 0, revives = 0;
    double gameSeconds = 0.0;
    long frames = 0;
    double busySeconds = 0.0;  // wall time the process spent on it
    int platforms = 0, hazards = 0, smashes = 0, passes = 0;
    std::array<int, 3> placed{}, taken{};  // boost, flash, pumpin; summed over the attempts' won runs
    long rssKb = 0;  // the process's resident memory after it

    bool won() const { return attempts > 0 && wins == attempts; }
    bool allPickupsTaken() const { return placed == taken; }
    double deathsPerWin() const { return wins > 0 ? double(deaths) / double(wins) : double(deaths); }
    double hazardDensity() const { return platforms > 0 ? double(hazards) / double(platforms) : 0.0; }
};

std::string CsvHeader();
std::string CsvRow(const LevelRecord& r);
std::string JsonLine(const LevelRecord& r);
// The inverse of JsonLine, for records passed between processes; false on a line that is not one.
bool ParseJsonLine(const std::string& line, LevelRecord& r);

// Deaths per win of the levels (not hell stages) in blocks of `block` levels, as text lines.
std::vector<std::string> DeathsPerWinByBlock(const std::vector<LevelRecord>& records, int block);

}  // namespace lab
