// A won level: the level moves on (the level type with its own ball rules included), the
// level-complete screen shows the level, the play time and the nearest skin, a hell stage records
// 100 %, the routine runs once per win, and the score lasts across the reload to the next level.
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "run_fixture.h"
#include "screens/FinishStars.h"
#include "platform/services/store.h"

namespace run_test {
namespace {

using game::mc;
namespace Settings = engine::Settings;

class Progress : public RunTest {};

TEST_F(Progress, AWonLevelMovesOnEvenOnTheLevelTypeWithItsOwnRules) {
    struct Case {
        int gametype;
        const char* what;
    };
    for (const Case& c : {Case{0, "ordinary level"}, Case{2, "type 2 is not replayed for ever"}}) {
        SCOPED_TRACE(c.what);
        StartRun(4);
        game::Base::gametype = c.gametype;
        game::Base::currentSpirit = 10;  // below the cap, so the reward shows
        const int spirit = game::Base::currentSpirit;
        ball()->Win();
        EXPECT_EQ(mc::stat, game::EVENT);
        EXPECT_TRUE(ball()->rb->isKinematic);
        Seconds(mc::kWinMomentSeconds + 0.1f);
        EXPECT_EQ(Settings::GetInt("currentLevel", -1), 5);
        EXPECT_EQ(game::Base::currentLevel, 5);
        EXPECT_EQ(TextOf(ball()->finishLevelText), "Level 5 passed");
        EXPECT_EQ(TextOf(ball()->finishSpiritText), "+2");
        EXPECT_TRUE(ball()->finishMenu->activeSelf());
        EXPECT_EQ(mc::stat, game::WAITTING);
        EXPECT_EQ(game::Base::currentSpirit, spirit + 2);
        EXPECT_TRUE(mc::go2Next);
    }
    // At the cap nothing is given, and the screen does not promise it.
    StartRun(4);
    const int cap = game::Config::Instance().value(game::Config::SpiritMax);
    game::Base::currentSpirit = cap;
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(game::Base::currentSpirit, cap);
    EXPECT_EQ(TextOf(ball()->finishSpiritText), game::LanguageLocalizationManager::Text("MAX"));

    // The last level there is: won, it is the one to play again, and the numbers stay in an int.
    StartRun(game::Base::kLastLevel);
    game::Base::strSkin = "11111111111111111111";  // no new skin to ask about
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(game::Base::currentLevel, game::Base::kLastLevel);
    EXPECT_EQ(Settings::GetInt("currentLevel", -1), game::Base::kLastLevel);
    EXPECT_EQ(TextOf(ball()->finishLevelText), "Level 99999999 passed");
}

// The stars say how the level went: every death on it, revived or restarted, costs one (never the
// last), and they pop in one by one after the ball's hop on the finish.
TEST_F(Progress, StarsCountTheDeathsOnTheLevelAndPopInOneByOne) {
    for (auto [deaths, stars] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 1}, std::pair{7, 1}})
        EXPECT_EQ(game::FinishStars::StarsFor(deaths), stars) << deaths << " deaths";

    StartRun(4);
    ball()->Fail();  // revived
    ball()->Revive();
    ball()->Fail();  // restarted
    ball()->Restart();
    Seconds(0.4f);
    tower()->StartGame();
    Frame();
    EXPECT_EQ(Settings::GetInt("FailCount", 0), 2) << "kept across the restart";

    HoldBall();
    const float y = ball()->transform().position().y;
    ball()->Win();
    Seconds(0.2f);
    EXPECT_GT(ball()->transform().position().y, y + 1.0f) << "the hop";
    EXPECT_GT(ball()->confetti.front()->particleCount(), 0);
    EXPECT_FALSE(ball()->finishMenu->activeSelf()) << "the hop comes first";
    Seconds(mc::kWinMomentSeconds - 0.2f + 0.05f);
    EXPECT_FLOAT_EQ(ball()->transform().position().y, y);
    ASSERT_TRUE(ball()->finishMenu->activeSelf());
    game::FinishStars* row = ball()->finishStars.get();
    EXPECT_EQ(row->earned(), 1);
    EXPECT_EQ(Settings::GetInt("FailCount", -1), 0) << "the next level starts clean";
    auto scale = [&](int i) { return row->stars[size_t(i)]->GetComponent<engine::RectTransform>()->localScale.x; };
    EXPECT_EQ(scale(0), 0.0f);
    Seconds(game::FinishStars::kFirstAt + game::FinishStars::kPop);
    EXPECT_NEAR(scale(0), 1.0f, 0.02f);
    EXPECT_EQ(scale(2), 0.0f) << "one at a time";
    EXPECT_FALSE(row->caption->gameObject()->activeSelf());
    Seconds(row->duration());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale(i), 1.0f, 0.02f) << i;
    EXPECT_EQ(row->stars[0]->sprite, row->full);
    EXPECT_EQ(row->stars[1]->sprite, row->empty);
    EXPECT_TRUE(row->caption->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(row->caption), "Deaths: 2");

    // The next level, won without a death, earns all three.
    ball()->NextStage();
    Frames(3);
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(ball()->finishStars->earned(), 3);
    EXPECT_EQ(TextOf(ball()->finishStars->caption), "Flawless!");
}

TEST_F(Progress, TheScreenShowsHowFarTheNearestSkinIs) {
    WriteData("skin.csv",
              "id,skinid,open,level,dig,days,material,cash,name,desc\n"
              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
              "closed,1,0,6,0,0,0,0,SKIN_NAME_1,SKIN_DESC_1\n"
              "far,2,1,8,0,0,0,0,SKIN_NAME_2,SKIN_DESC_2\n");
    StartRun(4);
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    // The closed skin of level 6 is neither reached (4 + 1 < 6) nor shown (not open).
    EXPECT_EQ(game::Base::strSkin.substr(0, 3), "100");
    EXPECT_EQ(TextOf(ball()->finishSkinText), "New skin in 3 levels");
    EXPECT_FLOAT_EQ(ball()->finishSkinBarProcess->fillAmount(), 5.0f / 8.0f);
    EXPECT_TRUE(ball()->finishSkinBar->activeSelf());
    EXPECT_EQ(ball()->finishSkinIcon->sprite, ui()->icons[3]);
}

// A skin sold for real money is the next one only where a store sells it.
TEST_F(Progress, TheShopSkinIsTheNextOneOnlyWhereAStoreExists) {
    WriteData("skin.csv",
              "id,skinid,open,level,dig,days,material,cash,name,desc\n"
              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
              "gold,1,1,0,0,0,0,1.99,SKIN_NAME_5,SKIN_DESC_5\n"
              "far,2,1,8,0,0,0,0,SKIN_NAME_2,SKIN_DESC_2\n");
    for (bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "no store");
        engine::Store::SetAvailable(store);
        StartRun(6);
        ball()->Win();
        Seconds(mc::kWinMomentSeconds + 0.1f);
        EXPECT_EQ(TextOf(ball()->finishSkinText), store ? "New skin in the shop: $1.99" : "New skin in 1 level");
    }
    engine::Store::SetAvailable(false);
}

TEST_F(Progress, AReachedSkinIsGrantedEvenWhenNotYetOpen) {
    WriteData("skin.csv",
              "id,skinid,open,level,dig,days,material,cash,name,desc\n"
              "classic,0,1,0,0,0,0,0,SKIN_NAME_0,SKIN_DESC_0\n"
              "closed,1,0,5,0,0,0,0,SKIN_NAME_1,SKIN_DESC_1\n");
    StartRun(4);
    EXPECT_EQ(ball()->checkSkin(), 1);
    EXPECT_EQ(Settings::GetString("strSkin").substr(0, 2), "11");
    EXPECT_EQ(ball()->checkSkin(), -1) << "an owned skin is not granted twice";
}

TEST_F(Progress, AWonHellStageRecordsAHundredAndGivesNoStamina) {
    StartRun(30);
    game::Base::GameMode = 3;
    const int spirit = game::Base::currentSpirit;
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(game::Base::getHellData(3), 100);
    EXPECT_EQ(TextOf(ball()->finishLevelText), "THIS STAGE PASSED");
    EXPECT_EQ(game::Base::currentSpirit, spirit);
    EXPECT_EQ(game::Base::currentLevel, 30) << "a hell stage does not move the level on";
    EXPECT_EQ(mc::stat, game::EVENT);
    EXPECT_FALSE(ball()->finishSpirit->activeSelf());
}

TEST_F(Progress, PlayTimeAddsTheStretchesInWholeSeconds) {
    StartRun(0);
    // An earlier stretch of 12.9 s ended in a death; the last one has lasted 40 s (and a bit).
    mc::_durTime = 12.9;
    mc::startTime = engine::Clock::Now();
    engine::Clock::Advance(40);
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(TextOf(ball()->finishTimeText), "Time: 52 s");
    EXPECT_EQ(mc::_durTime, 0.0);
}

TEST_F(Progress, WinThenNextRunsTheLevelCompleteRoutineOnce) {
    StartRun(7);
    ball()->Win();
    ball()->Next();
    ball()->Next();
    Seconds(2.0f);
    EXPECT_EQ(game::Base::currentLevel, 8);
    EXPECT_EQ(Settings::GetInt("currentLevel", -1), 8);
}

TEST_F(Progress, TwoFinishSegmentsTouchedInOneFrameWinOnce) {
    StartRun(8);
    GameObject* finish = tower()->platforms.back().get();
    ASSERT_GE(finish->childCount(), 2u);
    engine::Clock::Advance(30);
    // The ball lands across the seam of two finish segments: both contacts come in the same step.
    Touch(finish->GetChild(0));
    Touch(finish->GetChild(1));
    Seconds(2.0f);
    EXPECT_EQ(game::Base::currentLevel, 9);
    EXPECT_EQ(Settings::GetInt("currentLevel", -1), 9);
    EXPECT_EQ(TextOf(ball()->finishLevelText), "Level 9 passed");
    EXPECT_EQ(TextOf(ball()->finishTimeText), "Time: 30 s") << "a second win would show 0 s";
}

TEST_F(Progress, TheScoreLastsAcrossTheReloadToTheNextLevel) {
    StartRun(3);
    mc::score = 120;
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    ball()->NextStage();
    Frames(3);
    // The reloaded scene goes straight into play on the next level with the same score.
    EXPECT_EQ(mc::score, 120);
    EXPECT_EQ(game::Base::currentLevel, 4);
    EXPECT_EQ(mc::stat, game::PLAYING);
    EXPECT_FALSE(mc::go2Next);
}

TEST_F(Progress, BrokenPlatformsOfTheTypeWithItsOwnRulesAddDepth) {
    StartRun(0);
    HoldBall();
    game::Base::gametype = 2;
    const int depth = game::Base::currentDepth;
    PlaceBelow(0);
    Frame();
    EXPECT_EQ(game::Base::currentDepth, depth + 1);
    EXPECT_EQ(Settings::GetInt("currentDepth", -1), depth + 1);
}

TEST_F(Progress, TheDecorationShopBuysInOrderWhileTheMoneyLasts) {
    StartRun(0);
    std::vector<GameObject*> decorations;
    ball()->objects.clear();
    for (int i = 0; i < 2; ++i) {
        decorations.push_back(GameObject::Create("decoration" + std::to_string(i)));
        decorations.back()->SetActive(false);
        ball()->objects.push_back(decorations.back());
    }
    ball()->currencyList = {5, 7, 9};
    ball()->AddMoney(6);
    ball()->LevelUp();
    EXPECT_TRUE(decorations[0]->activeSelf());
    EXPECT_EQ(ball()->currency, 1);
    ball()->LevelUp();  // 1 < 7
    EXPECT_FALSE(decorations[1]->activeSelf());
    EXPECT_EQ(Settings::GetInt("currentObjectLevel", -1), 1);
    EXPECT_EQ(Settings::GetInt("currency", -1), 1);
}

}  // namespace
}  // namespace run_test
