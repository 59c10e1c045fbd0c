// A death and what follows it: the best score or the hell stage's record, the revive that lifts the
// ball and the camera and shields it, and the restart that charges stamina (never below zero), asks
// for an advertisement only after a real attempt on a later level, and resets the score.
#include "platform/render/particle_system.h"
#include "run_fixture.h"

namespace run_test {
namespace {

using game::mc;
namespace Settings = engine::Settings;

class Death : public RunTest {};

TEST_F(Death, ANewBestScoreIsSavedAndShownBesideTheOldOne) {
    Settings::SetInt("bestScore", 300);
    StartRun(3);
    mc::score = 350;
    ball()->Fail();
    EXPECT_EQ(mc::stat, game::DEAD);
    EXPECT_EQ(Settings::GetInt("bestScore", 0), 350);
    EXPECT_TRUE(ball()->newRecord->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(ball()->newRecord), "NEW RECORD!\n350");
    EXPECT_EQ(TextOf(ball()->nowScore), "350");
    EXPECT_EQ(TextOf(ball()->bestScore), "300") << "the best this run had to beat";
    EXPECT_FALSE(ball()->restartBTN->activeSelf()) << "the restart button waits its second";
    EXPECT_TRUE(ball()->reviveBTN->activeSelf());
    EXPECT_EQ(Settings::GetInt("FailCount", 0), 1);
    EXPECT_EQ(ball()->scoreInRow, 0);

    // A lower score leaves the record alone, and the record is the best it is shown beside.
    StartRun(3);
    mc::score = 200;
    ball()->Fail();
    EXPECT_EQ(Settings::GetInt("bestScore", 0), 350);
    EXPECT_FALSE(ball()->newRecord->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(ball()->nowScore), "200");
    EXPECT_EQ(TextOf(ball()->bestScore), "350");
}

TEST_F(Death, DeathsOnOneLevelAddUpUntilTheReliefStartsAndAWinClearsThem) {
    // Every level: four platforms of grade 1 and two of grade 4. With FailBlessCount 2 the fifth
    // death starts the first relief pass (one grade-4 platform down to grade 2), the sixth a second.
    std::string table =
        "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
        "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note\n";
    for (int id = 1; id <= 300; ++id)
        table += std::to_string(id) + ",0,0,4,0,0,2,0,0,0,0,0,0,,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,,,\n";
    WriteData("GradeSet.csv", table);
    SetConstant("FailBlessCount", 2);
    SetConstant("EnterUseSpirit", 0);

    StartRun(5);
    const int expectedGrade4[] = {2, 2, 2, 2, 2, 1, 0};  // after 0, 1, ... 6 deaths
    for (int deaths = 0; deaths <= 6; ++deaths) {
        SCOPED_TRACE(std::to_string(deaths) + " deaths");
        EXPECT_EQ(Settings::GetInt("FailCount", -1), deaths);
        EXPECT_EQ(tower()->GradeCount[4], expectedGrade4[deaths]);
        EXPECT_EQ(tower()->GradeCount[2], 2 - expectedGrade4[deaths]);
        if (deaths == 6) break;
        // Die, restart from the death screen, and start the level again from the menu.
        ball()->Fail();
        ball()->Restart();
        Seconds(0.5f);
        ASSERT_EQ(mc::stat, game::WAITTING);
        ui()->GamePlay();
        Frame();
    }

    // Winning the level clears the deaths: the next level is built whole.
    ball()->Win();
    Seconds(mc::kWinMomentSeconds + 0.1f);
    EXPECT_EQ(Settings::GetInt("FailCount", -1), 0);
    ball()->NextStage();
    Frames(3);
    EXPECT_EQ(game::Base::currentLevel, 6);
    EXPECT_EQ(tower()->GradeCount[4], 2);
}

// Between the touch and the death screen: the ball squashes, then shatters into pieces while the
// picture shakes, and the screen comes up 0.4 s after the touch. A revive brings the ball back whole.
TEST_F(Death, TheBallSquashesAndShattersBeforeTheDeathScreen) {
    StartRun(3);
    HoldBall();
    const glm::vec3 whole = ball()->transform().localScale();
    GameObject* model = ball()->gameObject()->FindChild("SkinsList");
    ball()->Fail();
    Frame();
    EXPECT_FALSE(ball()->restartMenu->activeSelf()) << "not on the frame of the touch";
    EXPECT_LT(ball()->transform().localScale().y, whole.y);
    EXPECT_GT(ball()->transform().localScale().x, whole.x);
    EXPECT_TRUE(game::MainCamera::Instance()->isshakeCamera);
    EXPECT_TRUE(model->activeSelf());

    Seconds(mc::kSquashSeconds + 0.05f);
    EXPECT_FALSE(model->activeSelf()) << "shattered";
    EXPECT_GT(ball()->psShatter->particleCount(), 0);
    EXPECT_FALSE(ball()->restartMenu->activeSelf());

    Seconds(mc::kDeathMomentSeconds - mc::kSquashSeconds - 0.05f);
    EXPECT_TRUE(ball()->restartMenu->activeSelf());
    EXPECT_FALSE(game::MainCamera::Instance()->isshakeCamera) << "the shake ends with the moment";

    ball()->Revive();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(ball()->transform().localScale(), whole);
    Seconds(0.5f);
    EXPECT_FALSE(ball()->restartMenu->activeSelf()) << "a moment cut short by a revive shows no screen";
}

// A revive taken before the moment is over (a video that was already open) cancels its screen.
TEST_F(Death, AReviveDuringTheMomentShowsNoDeathScreen) {
    StartRun(3);
    HoldBall();
    ball()->Fail();
    Frames(3);
    ball()->Revive();
    Seconds(0.6f);
    EXPECT_FALSE(ball()->restartMenu->activeSelf());
    EXPECT_TRUE(ball()->gameObject()->FindChild("SkinsList")->activeSelf());
    EXPECT_EQ(ball()->transform().localScale(), glm::vec3(1.816f));
}

// Points grow with the level number: a long enough run passes what an int holds, and the record
// must still be the run's true score, stored and shown.
TEST_F(Death, AScorePastTheIntLimitIsKeptWhole) {
    Settings::SetInt("bestScore", 300);  // stored by an older version: read as it is
    StartRun(3);
    mc::score = int64_t{5000000000};
    ball()->Fail();
    EXPECT_EQ(Settings::GetInt64("bestScore", 0), int64_t{5000000000});
    EXPECT_EQ(TextOf(ball()->newRecord), "NEW RECORD!\n5000000000");
    EXPECT_EQ(TextOf(ball()->bestScore), "300");
}

TEST_F(Death, AHellStageRecordsHowFarTheBallGot) {
    StartRun(20);
    game::Base::GameMode = 2;
    game::Base::setHellData(2, 40);
    // A tower of 61 platforms, the ball at index 30: half way.
    auto& platforms = tower()->platforms;
    while (platforms.size() < 61) platforms.push_back(GameObject::Create("extra"));
    platforms.resize(61);
    ball()->currentPlayformId = 30;
    ball()->Fail();
    EXPECT_EQ(game::Base::getHellData(2), 50);
    EXPECT_EQ(TextOf(ball()->nowScore), "50%");
    EXPECT_EQ(TextOf(ball()->bestScore), "50%");
    EXPECT_FALSE(ball()->reviveBTN->activeSelf());
    EXPECT_FALSE(ball()->restartADBTN->gameObject()->activeSelf());
    EXPECT_EQ(Settings::GetInt("FailCount", 0), 0) << "hell deaths are not counted";
}

TEST_F(Death, AHellRunShowsAndKeepsItsProgressAsItGoes) {
    StartRun(20);
    HoldBall();
    PlaceBall(100.0f);  // above every platform: no pass in this test
    game::Base::GameMode = 2;
    auto& platforms = tower()->platforms;
    while (platforms.size() < 61) platforms.push_back(GameObject::Create("extra"));
    platforms.resize(61);
    ball()->currentPlayformId = 45;
    Frame();
    EXPECT_EQ(TextOf(ui()->HELLCURRENTTEXT), "45");
    EXPECT_EQ(TextOf(ui()->HELLREMAINTEXT), "REMAIN: 15");
    EXPECT_EQ(game::Base::getHellData(2), 75);
    ball()->currentPlayformId = 30;  // a lower value never lowers the record
    Frame();
    EXPECT_EQ(game::Base::getHellData(2), 75);
}

TEST_F(Death, AReviveGoesBackOnePlatformAndLiftsBallAndCamera) {
    StartRun(10);
    HoldBall();
    ball()->currentPlayformId = 4;
    PlaceBall(PlatformY(4) + 2.0f);
    ball()->Fail();
    const glm::vec3 ballAt = ball()->transform().position();
    const glm::vec3 cameraAt = game::MainCamera::Instance()->transform().position();

    ball()->Revive();
    EXPECT_EQ(mc::stat, game::PLAYING);
    EXPECT_EQ(ball()->currentPlayformId, 3);
    EXPECT_FLOAT_EQ(ball()->transform().position().y, ballAt.y + 20.0f);
    EXPECT_FLOAT_EQ(game::MainCamera::Instance()->transform().position().y, cameraAt.y + 20.0f);
    EXPECT_TRUE(ball()->SlotShown(mc::kReviveEffect));
    EXPECT_FALSE(ball()->rb->isKinematic);
    EXPECT_TRUE(ball()->isActive);
    EXPECT_EQ(ball()->transform().localScale(), glm::vec3(1.816f));
    EXPECT_FALSE(ball()->restartMenu->activeSelf());
    EXPECT_EQ(Settings::GetInt("ReviveCount", 0), 1);
}

TEST_F(Death, PlayTimeOfADeathIsKeptForTheLevel) {
    StartRun(0);
    engine::Clock::Advance(12);
    ball()->Fail();
    EXPECT_DOUBLE_EQ(mc::_durTime, 12.0);
    ball()->Revive();
    engine::Clock::Advance(5);
    ball()->Fail();
    EXPECT_DOUBLE_EQ(mc::_durTime, 17.0);
}

TEST_F(Death, ARestartAsksForAnAdOnlyAfterARealAttemptOnALaterLevel) {
    SetConstant("ProtectLevel", 5);
    struct Case {
        const char* what;
        int level;
        int seconds;     // e: the attempt since the last start
        double earlier;  // d: earlier stretches of the level
        bool request;
    };
    const Case cases[] = {
        {"three seconds", 10, 3, 0.0, false},
        {"four seconds", 10, 4, 0.0, true},
        {"three and an earlier second", 10, 3, 1.9, true},
        {"level number 5 is protected", 4, 10, 0.0, false},
        {"level number 6 is not", 5, 10, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRun(c.level);
        ui()->ADTYPE = -1;
        mc::startTime = engine::Clock::Now();
        mc::_durTime = c.earlier;
        engine::Clock::Advance(c.seconds);
        ball()->Restart();
        EXPECT_EQ(ui()->ADTYPE == 0, c.request);
        Seconds(0.4f);  // the reload
    }
}

TEST_F(Death, ARestartChargesStaminaButNeverBelowZero) {
    SetConstant("EnterUseSpirit", 3);
    struct Case {
        int spirit;
        int after;
    };
    for (const Case& c : {Case{10, 7}, Case{2, 0}, Case{0, 0}}) {
        Settings::SetInt("currentSpirit", c.spirit);
        LoadGame(0);  // no run start, so stamina is not checked
        game::Base::currentSpirit = c.spirit;
        ball()->Restart();
        EXPECT_EQ(game::Base::currentSpirit, c.after) << "from " << c.spirit;
        EXPECT_EQ(Settings::GetInt("currentSpirit", -1), c.after) << "from " << c.spirit;
        Seconds(0.4f);
    }
}

TEST_F(Death, ARestartResetsTheScoreAndReloadsTheScene) {
    StartRun(3);
    mc::score = 90;
    ball()->Fail();
    // By identity, not address: the new controller may well take the old one's memory.
    const engine::ObjectId before = ball()->id();
    ball()->Restart();
    EXPECT_EQ(mc::stat, game::WAITTING);
    EXPECT_EQ(mc::score, 0);
    EXPECT_EQ(Settings::GetInt("sessionsCount", 0), 1);
    Seconds(0.4f);
    ASSERT_NE(ball(), nullptr);
    EXPECT_FALSE(ball()->id() == before) << "a fresh ball controller";
    EXPECT_EQ(tower()->platforms.size(), 1u) << "the new scene waits on the menu for the next run";
    EXPECT_EQ(mc::stat, game::WAITTING);
    EXPECT_EQ(mc::score, 0);
}

TEST_F(Death, ARestartInAHellStageLeavesHellMode) {
    StartRun(25);
    game::Base::GameMode = 4;
    ball()->Fail();
    const int spirit = game::Base::currentSpirit;
    ball()->Restart();
    EXPECT_EQ(game::Base::GameMode, 0);
    EXPECT_EQ(game::Base::currentSpirit, spirit) << "hell stages cost tickets, not stamina";
}

}  // namespace
}  // namespace run_test
