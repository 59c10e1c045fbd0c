// The device's leaderboard: the ten best runs, one entry a run however often it was revived, kept in
// order, and the box of the menu's leaderboard button listing them (or saying there are none yet).
#include "screens/Leaderboard.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

namespace Settings = engine::Settings;
using game::LocalScores::Load;
using game::LocalScores::Record;

std::vector<long long> Scores() {
    std::vector<long long> out;
    for (const auto& e : Load()) out.push_back(e.score);
    return out;
}

class Leaderboard : public ScreensTest {};

TEST_F(Leaderboard, KeepsTheTenBestRunsOneEntryARun) {
    Record(120, 3, 1);
    Record(80, 2, 2);
    Record(300, 5, 1);  // run 1 went on after a revive: its entry rises
    Record(200, 5, 1);  // ... and never falls
    Record(0, 1, 3);    // a run that scored nothing is no entry
    EXPECT_EQ(Scores(), (std::vector<long long>{300, 80}));
    const auto best = Load().front();
    EXPECT_EQ(best, (game::ScoreEntry{300, 5, "2024-03-09", 1}));

    for (int run = 10; run < 20; ++run) Record(100 + run, 1, run);
    EXPECT_EQ(Load().size(), game::LocalScores::kKept);
    EXPECT_EQ(Scores().front(), 300);
    EXPECT_EQ(Scores().back(), 111) << "the lowest fall off the end";

    // A damaged entry is skipped, the others are kept.
    Settings::SetString(game::LocalScores::kKey, "50#2#2024-01-01#4,garbage,#,70#0#2024-01-01#5,90#1#2024-01-02#6");
    EXPECT_EQ(Scores(), (std::vector<long long>{90, 50}));
}

TEST_F(Leaderboard, TheMenuButtonOpensTheBoxOfTheRunsOnThisDevice) {
    LoadGame();
    GameObject* box = Widget("leaderboardBox");
    ASSERT_NE(box, nullptr);
    Click(Widget("rankButton"));
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(Widget("leaderboardBox")->FindDeep("empty")->activeSelf()) << "nothing played yet";
    EXPECT_FALSE(box->FindDeep("row1")->activeSelf());
    Click(box->FindDeep("close"));
    EXPECT_FALSE(box->activeSelf());

    // A run on level 3 dies twice (revived in between), another dies once.
    game::Base::currentSpirit = 10;
    Settings::SetInt("currentLevel", 2);
    game::Base::currentLevel = 2;
    Ui().GamePlay();
    Frames(5);
    game::mc::score = 40;
    game::mc::Instance()->Fail();
    game::mc::Instance()->Revive();
    game::mc::score = 90;
    game::mc::Instance()->Fail();
    Settings::SetInt("sessionsCount", Settings::GetInt("sessionsCount", 0) + 1);
    game::mc::score = 60;
    game::mc::Instance()->Fail();

    Click(Widget("rankButton"));
    EXPECT_FALSE(box->FindDeep("empty")->activeSelf());
    EXPECT_EQ(TextOf(box->FindDeep("row1")->FindChild("score")), "90");
    EXPECT_EQ(TextOf(box->FindDeep("row1")->FindChild("level")), "LEVEL 3");
    EXPECT_EQ(TextOf(box->FindDeep("row1")->FindChild("day")), "2024-03-09");
    EXPECT_EQ(TextOf(box->FindDeep("row2")->FindChild("rank")), "2");
    EXPECT_EQ(TextOf(box->FindDeep("row2")->FindChild("score")), "60");
    EXPECT_FALSE(box->FindDeep("row3")->activeSelf());
}

TEST_F(Leaderboard, RunsOfMonthsOfPlayKeepTheirScoreAndLevelOnOneLine) {
    game::LanguageLocalizationManager::SetLanguageOverride("ru");  // the longest word for a level
    if (auto* texts = game::LanguageLocalizationManager::GetInstance()) texts->LoadLocalization();
    Settings::SetString(game::LocalScores::kKey, "9876543210#10000#2027-01-02#500,987654#9999#2026-12-31#499");
    LoadGame();
    GameObject* box = Widget("leaderboardBox");
    Click(Widget("rankButton"));
    for (const char* row : {"row1", "row2"})
        for (const char* field : {"score", "level"}) {
            auto* text = box->FindDeep(row)->FindChild(field)->GetComponent<engine::Text>();
            EXPECT_TRUE(text->fits()) << row << " " << field << " \"" << text->text << "\"";
        }
    EXPECT_NE(TextOf(box->FindDeep("row1")->FindChild("level")).find("10000"), std::string::npos);
}

}  // namespace
}  // namespace screens_test
