// The level lab and the level description, through the game's executable: a described level is the
// one the game builds (the fixed boost of level 5 over the ball's column, the finish last), and a
// short lab run wins its levels and writes its tables and plots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game with arguments; its standard output and exit code.
std::pair<std::string, int> RunGame(const std::string& args) {
    const std::string command = std::string(RINGFALL_GAME_EXE) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pipe ? pclose(pipe) : -1;
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DescribeLevel, PrintsTheTowerAsTheGameBuildsIt) {
    const auto [json, code] = RunGame("--describe-level 5 --seed 3");
    ASSERT_EQ(code, 0);
    EXPECT_EQ(json.rfind("{\"level\":5,\"hell\":0,", 0), 0u) << json.substr(0, 80);
    // Level 5: its row's platforms between the first platform and the finish, the fixed boost on
    // entry 1 straight over the ball (270 degrees, 5.5 out), three pumpkins of the rest level.
    EXPECT_EQ(Count(json, "{\"pool\":\"first\""), 1);
    EXPECT_EQ(Count(json, "{\"pool\":\"finish\""), 1);
    EXPECT_EQ(Count(json, "{\"pool\":\"begin\""), 8);
    EXPECT_NE(json.find("\"boosts\":[{\"kind\":\"boost\",\"platform\":1,\"angle\":270.00,\"radius\":5.50,\"height\":-10.00}]"),
              std::string::npos);
    EXPECT_EQ(Count(json, "\"kind\":\"pumpin\""), 3);
    // The same seed builds the same level; the build is not the process's luck.
    EXPECT_EQ(RunGame("--describe-level 5 --seed 3").first, json);
    EXPECT_NE(RunGame("--describe-level 5 --seed 4").first, json);

    const auto [hell, hellCode] = RunGame("--describe-level 1 --hell 2");
    ASSERT_EQ(hellCode, 0);
    EXPECT_EQ(hell.rfind("{\"level\":1,\"hell\":2,", 0), 0u);
    EXPECT_EQ(Count(hell, "\"stagePickups\":[]"), 1) << "hell stages have no stage pickups";
}

TEST(Lab, WinsAFewLevelsInTwoProcessesAndWritesItsFiles) {
    const fs::path out = fs::temp_directory_path() / ("ringfall-lab-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const auto [summary, code] = RunGame("lab --levels 4-6 --jobs 2 --out " + out.string());
    EXPECT_EQ(code, 0) << summary;
    EXPECT_NE(summary.find("bot: 3 levels"), std::string::npos) << summary;
    std::ifstream csv(out / "levels.csv");
    std::stringstream rows;
    rows << csv.rdbuf();
    EXPECT_EQ(Count(rows.str(), "\n"), 4) << rows.str();
    for (int level : {4, 5, 6}) EXPECT_NE(rows.str().find("\n" + std::to_string(level) + ",0,"), std::string::npos) << level;
    std::ifstream jsonl(out / "levels.jsonl");
    std::stringstream lines;
    lines << jsonl.rdbuf();
    EXPECT_EQ(Count(lines.str(), "\"won\":true"), 3);
    EXPECT_GT(fs::file_size(out / "difficulty.png"), 1000u);
    EXPECT_GT(fs::file_size(out / "difficulty.svg"), 1000u);
    fs::remove_all(out);

    EXPECT_EQ(RunGame("lab --levels 9-3").second, 2) << "a backwards range is refused";
    EXPECT_EQ(RunGame("lab --bogus").second, 2);
}

TEST(Lab, TakesEveryPickupOfLevelsThatHideThemWell) {
    // Levels of seeds other than the first whose pickups the bot once left behind, each for its own
    // reason.
    struct Case {
        int level, seed;
        const char* why;
    };
    const Case cases[] = {
        {100, 4, "a dig level's pumpkins and boosts over hazards: it bounces beside them and turns them under the ball"},
        {245, 4, "a boost and a flash on the platform it lands on: it takes them on the next hop"},
        {30, 8, "a short tower's three pumpkins in one pile: it goes through the middle"},
        {30, 6, "a pile whose prizes bring up pop-ups one after another: it closes them at a glance"},
        {105, 5, "two boosts on one platform break ten platforms: no pumpkin among them"},
        {10, 5, "Boost runs take a short tower from its top boost down: no pumpkin stands where it would be lost"},
        {55, 4, "a pile of three: it lands clear of it and takes it whole on the way up"},
        {60, 1, "two boosts and a flash break further than a plain run: a pile above them, none right below"},
        {90, 16, "a pile whose two Boost prizes take a boost and a flash along: no pumpkin in their reach"},
        {95, 9, "a pumpkin's Boost prize right above two boosts makes three runs at once: no pumpkin in their reach"},
        {25, 21, "a pumpkin right below a long run: in the chain it lines the pumpkin up before the platform above"},
        {109, 19, "boosts on two platforms in a row, reached in a long chain: it smashes the first platform clear of its boost"},
        {176, 46, "a boost reached in a fall of three hundred units a second: it ends the chain two platforms above it"},
        {250, 45, "a dig level's 30-degree gaps, where a hazard touched ends the level: it falls through their middles"},
        {75, 161, "a pumpkin taken low over its platform at 90 units a second: it lands beside it, not half the circle away"},
        {300, 68, "a dig level's smash on the seam beside a hazard: the hazard's touch in the same step ends nothing"},
    };
    const fs::path out = fs::temp_directory_path() / ("ringfall-lab-pickups-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        const auto [summary, code] = RunGame("lab --levels " + std::to_string(c.level) + " --seed " + std::to_string(c.seed) +
                                             " --jobs 1 --out " + out.string());
        EXPECT_EQ(code, 0) << "level " << c.level << ", seed " << c.seed << ": " << c.why << "\n" << summary;
    }
    fs::remove_all(out);
}

// Reads the revives and deaths of the one level of a lab run's table.
std::pair<int, int> RevivesAndDeaths(const fs::path& out) {
    std::ifstream csv(out / "levels.csv");
    std::string header, row;
    std::getline(csv, header);
    std::getline(csv, row);
    std::vector<std::string> cells;
    std::stringstream split(row);
    for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
    return cells.size() > 8 ? std::pair{std::stoi(cells[8]), std::stoi(cells[7])} : std::pair{-1, -1};
}

TEST(Lab, RevivesByVideoAsAPlayerDoesWhenTheNetworkFills) {
    // The human-like player dies about ten times on level 280; each death screen offers a video revive.
    const fs::path out = fs::temp_directory_path() / ("ringfall-lab-revive-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(RunGame("lab --levels 280 --human --jobs 1 --out " + out.string()).second, 0);
    const auto [revives, deaths] = RevivesAndDeaths(out);
    EXPECT_GT(revives, 0);
    EXPECT_LE(revives, deaths) << "every revive follows a death";
    // Without a network only the revive coins of the first day's reward pay, at a price that grows.
    RunGame("lab --levels 280 --human --jobs 1 --ads none --out " + out.string());  // won or not
    EXPECT_LT(RevivesAndDeaths(out).first, revives);
    fs::remove_all(out);
}

}  // namespace
