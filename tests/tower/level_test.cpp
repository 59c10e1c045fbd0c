// Level construction on the real tower: which row a level reads, the platform total with the level
// extras, failure relief, hand-made layouts, boost items, the stamina gate and the finish.
#include "tower_fixture.h"

#include <climits>
#include <cmath>

#include "platform/core/clock.h"
#include "run/MainCamera.h"
#include "screens/UI.h"

using namespace game;
using namespace tower_test;

namespace {

// The tests here compare grade counts, platform names and heights after StartLevel, or call the
// static rules of Base directly when no tower is needed.
class Level : public TowerTest {
protected:
    // Row r has type r, and r platforms of grade 1 for the first five rows and 90 for row 300, so the
    // row read shows in gametype and the platform count.
    void WriteRowNumberTable() {
        WriteData("GradeSet.csv", LevelTable(300, [](int id) {
                      LevelRow r;
                      r.type = id;
                      r.color = id;
                      // Row 2 gives two platforms and row 7 just one, so the type is what tells
                      // rows 6 to 299 apart. The 90 of row 300 makes a total taken from that row
                      // easy to recognise.
                      r.degrees[0] = id <= 5 ? id : id == 300 ? 90 : 1;
                      return r;
                  }));
    }
    std::vector<std::string> PlatformNames() const {
        std::vector<std::string> names;
        // An entry whose object is destroyed shows up as "<gone>" in a failed comparison instead
        // of being dereferenced.
        for (const auto& p : Base::Instance()->platforms) names.push_back(p ? p->name : "<gone>");
        return names;
    }
};

}  // namespace

// Up to index 299 the row is the index plus one. After that the rows start over: 300 reads row 1
// and 301 reads row 2.
TEST_F(Level, LevelIndexPicksItsRowAndAbove300TheTotalComesFromRow300) {
    WriteRowNumberTable();
    struct Case {
        int level;
        int row;  // the row that gives type, colour and grades
    };
    // Level 301 reads its grades from row 2; its total (row 300 plus 65) is not reached.
    const Case cases[] = {{0, 1}, {299, 300}, {300, 1}, {301, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::World::Get().Reset();
        Base* base = StartLevel(c.level);
        const std::array<int, 3> extra = Base::LevelExtras(c.level);
        EXPECT_EQ(BaseProfile::gametype, c.row);
        EXPECT_EQ(BaseProfile::currentColor, c.row);
        EXPECT_EQ(base->GradeCount[1], c.row <= 5 ? c.row : c.row == 300 ? 90 : 1);
        // The table leaves grade 4 empty, so whatever is counted there comes from the first of the
        // level extras.
        EXPECT_EQ(base->GradeCount[4], extra[0]);
        const int expected = base->GradeCount[1] + extra[0] + extra[1] + extra[2];
        // The two added ones are the first platform and the finish. For index 299 that is 90 + 49
        // + 14 = 153 platforms and 155 entries.
        EXPECT_EQ(int(base->platforms.size()), 1 + expected + 1);
    }
}

// The first extra is 1 at level 55 and 50 at level 301, and it is still 50 at level 800, while the
// other two go on growing between those levels.
TEST_F(Level, LevelExtrasAndTheTotalOfLevel301) {
    EXPECT_EQ(Base::LevelExtras(50), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Base::LevelExtras(51), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Base::LevelExtras(55), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(Base::LevelExtras(301), (std::array<int, 3>{50, 15, 0}));
    EXPECT_EQ(Base::LevelExtras(800), (std::array<int, 3>{50, 30, 20}));
    WriteRowNumberTable();
    // Level 301: the sum of row 300 (90) plus 65.
    EXPECT_EQ(Base::PlatformTotal(301, Config::Instance().basedata()), 90 + 65);
    // Index 299 reads row 300 as its own row, with 49 and 14 as extras. Index 0 reads row 1, which
    // holds one platform, and has no extras.
    EXPECT_EQ(Base::PlatformTotal(299, Config::Instance().basedata()), 90 + 49 + 14);
    EXPECT_EQ(Base::PlatformTotal(0, Config::Instance().basedata()), 1);
}

TEST_F(Level, GradesBeyondTheTotalStopInTheMiddleOfAGrade) {
    // Above level 300 the grades come from the level's row and the total from row 300: 10 + 65
    // platforms wanted, 3 + 65 allowed. The build stops inside grade 5.
    WriteData("GradeSet.csv", LevelTable(300, [](int id) {
                  LevelRow r;
                  // Level 301 takes its grades from row 2, which has 10, and its total from row
                  // 300, which has 3.
                  r.degrees[0] = id == 2 ? 10 : 3;
                  return r;
              }));
    Base* base = StartLevel(301);
    EXPECT_EQ(base->GradeCount[1], 10);
    // GradeCount still shows all 15 wanted platforms of grade 5. The limit takes effect while
    // building and doesn't rewrite the counts.
    EXPECT_EQ(base->GradeCount[5], 15);
    EXPECT_EQ(int(base->platforms.size()), 1 + 68 + 1);
    int fromHarder = 0;
    for (const auto& name : PlatformNames()) fromHarder += name.rfind("tower/harder/", 0) == 0;
    // Of the 68 allowed, grade 1 uses 10 and grade 4 uses 50, which leaves 8 for grade 5, whose
    // platforms come from the "harder" templates.
    EXPECT_EQ(fromHarder, 68 - 10 - 50);
}

// The array index is the grade, and entries not written out are zero. The cases fit one pass for
// each failure beyond twice the blessing: with a blessing of 2, four failures give none, five give
// one and six give two. A pass goes from high grades to low and moves one platform down from each,
// stopping at grade 2.
TEST_F(Level, FailureReliefPasses) {
    struct Case {
        const char* what;
        int level, failCount, bless;
        std::array<int, 15> before, after;
    };
    const Case cases[] = {
        {"one pass at level 49: grade 5 moves on down to 3, then to 2", 49, 5, 2, {0, 5, 0, 0, 2, 1}, {0, 5, 1, 0, 2, 0}},
        {"none with four failures", 49, 4, 2, {0, 5, 0, 0, 2, 1}, {0, 5, 0, 0, 2, 1}},
        {"never at level 50", 50, 20, 2, {0, 5, 0, 0, 2, 1}, {0, 5, 0, 0, 2, 1}},
        {"a platform moved down moves again in the same pass", 10, 3, 1, {0, 0, 0, 0, 2}, {0, 0, 1, 0, 1}},
        {"two passes", 49, 6, 2, {0, 0, 0, 0, 2}, {0, 0, 2, 0, 0}},
        {"failures above the blessing but not above twice it", 10, 3, 2, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 2}},
        {"a lifetime of failures leaves everything at grade 2, and at once", 10, INT_MAX, 1, {0, 0, 0, 0, 2, 1},
         {0, 0, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The relief changes the array in place, so it works on a copy and leaves the case table
        // as it is.
        std::array<int, 15> grades = c.before;
        Base::ApplyFailureRelief(grades, c.level, c.failCount, c.bless);
        EXPECT_EQ(grades, c.after) << c.what;
    }
}

// A typo of a few zeros in the level table must not build a tower that fills the memory.
TEST_F(Level, AHugePlatformCountIsHeldToTheGradeLimitAndReported) {
    WriteData("GradeSet.csv", LevelTable(300, [](int id) {
                  LevelRow r;
                  // Only row 1, the one index 0 reads, holds the huge number. The other rows stay
                  // valid.
                  r.degrees[0] = id == 1 ? 100000000 : 1;
                  return r;
              }));
    Base* base = StartLevel(0);
    // The count itself is held to the limit, not just the build, so code that reads GradeCount
    // later sees the reduced number.
    EXPECT_EQ(base->GradeCount[1], Base::kMaxPlatformsPerGrade);
    EXPECT_EQ(int(base->platforms.size()), 1 + Base::kMaxPlatformsPerGrade + 1);
    bool reported = false;
    // Other lines may have been logged too, so it is enough that one of them names the row, the
    // column, the value and the permitted range.
    for (const std::string& line : Debug::lines())
        reported = reported || line.find("GradeSet.csv row 1, column 3 \"degree1\": 100000000 is outside 0 to 100") !=
                                   std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Level, FailureReliefAppliesToTheBuiltLevel) {
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  // Degrees count from 0 and GradeCount from 1, so the 2 at position 3 becomes
                  // GradeCount[4].
                  r.degrees = {4, 0, 0, 2, 0, 0, 0, 0, 0, 0};
                  return r;
              }));
    // Five failures with a blessing of 2 give one pass: one platform goes from grade 4 through 3
    // to 2. The sum stays at 4 + 1 + 1 = 6, since relief makes a level easier but not shorter.
    SetConstant("FailBlessCount", 2);
    engine::Settings::SetInt("FailCount", 5);
    Base* base = StartLevel(49);
    EXPECT_EQ(base->GradeCount[4], 1);
    EXPECT_EQ(base->GradeCount[3], 0);
    EXPECT_EQ(base->GradeCount[2], 1);
    EXPECT_EQ(engine::Settings::GetInt("FailCount", -1), 5) << "the deaths on a level count until it is won";
    EXPECT_EQ(int(base->platforms.size()), 1 + 6 + 1);
}

TEST_F(Level, ManualLayoutClampsBucketsAndIndicesAndReusesShortEntries) {
    WriteData("GradeSet.csv", LevelTable(300, [](int id) {
                  LevelRow r;
                  r.degrees[0] = 3;
                  // Entries are bucket, index and yaw. Bucket 9 is held to hell and bucket 0 to
                  // begin, index 99 ends up as easy/0, and the short "x" repeats the entry before
                  // it, yaw included. The three platforms in degrees aren't used.
                  if (id == 1) r.manual = "9:3:45#0:2:10#2:99:-20#5:1:30#x";
                  return r;
              }));
    Base* base = StartLevel(0);
    const std::vector<std::string> expected = {"firstPlatform", "tower/hell/3",   "tower/begin/2", "tower/easy/0",
                                               "tower/harder/1", "tower/harder/1", "tower/finish"};
    EXPECT_EQ(PlatformNames(), expected);
    // The bucket of a platform sets the distance to the next one: 18 below hell and harder, 15
    // below the first platform, begin and easy. After hell/3 at -15 the next is therefore at -33.
    const float heights[] = {0, -15, -33, -48, -63, -81, -99};
    const float yaws[] = {0, 45, 10, -20, 30, 30};
    for (size_t i = 1; i < base->platforms.size(); ++i) {
        EXPECT_FLOAT_EQ(base->platforms[i]->transform().localPosition().y, heights[i]) << i;
        // The finish at index 6 has no fixed yaw and no entry in yaws, so its angle isn't compared
        // here.
        if (i < 6) {
            const float yaw = base->platforms[i]->transform().localEulerAngles().y;
            // A yaw of -20 may be read back as 340. The remainder treats angles a full turn apart
            // as equal.
            EXPECT_NEAR(std::remainder(yaw - yaws[i], 360.0f), 0.0f, 1e-3f) << i;
        }
    }
    // A manual layout leaves the generator's yaw alone; only the finish turns it.
    EXPECT_GE(std::fabs(base->constructAngle), 90.0f);
    EXPECT_LT(std::fabs(base->constructAngle), 180.0f);
}

TEST_F(Level, TwoEntryManualIsIgnoredOutsideHellAndHellStagesAlwaysUseALayout) {
    const std::string hellText = LevelTable(3, [](int id) {
        LevelRow r;
        r.degrees[0] = 9;  // never read in a hell stage
        // Stage 1 has a layout of two entries and stage 2 has none at all. Both must lead to the
        // same three platforms.
        r.manual = id == 1 ? "1:0:0#1:1:0" : "";
        r.name = "HELL_NAME_1";
        return r;
    });
    WriteData("GradeSet.csv", LevelTable(300, [](int) {
                  LevelRow r;
                  r.degrees[0] = 4;
                  r.manual = "2:0:0#2:1:0";
                  return r;
              }));
    WriteData("GradeSetHell.csv", hellText);
    {
        Base* base = StartLevel(0);
        EXPECT_EQ(int(base->platforms.size()), 1 + 4 + 1) << "the generator made the level";
        // Manual bucket 2 would have given "easy" names, so "begin" names on all four platforms
        // show that the two-entry text was passed over.
        for (size_t i = 1; i + 1 < base->platforms.size(); ++i)
            EXPECT_EQ(base->platforms[i]->name.rfind("tower/begin/", 0), 0u);
    }
    for (int stage : {1, 2}) {
        SCOPED_TRACE("hell stage " + std::to_string(stage));
        engine::World::Get().Reset();
        Base* base = StartLevel(0, stage);
        // Three empty entries: begin[1], all at the start height.
        ASSERT_EQ(int(base->platforms.size()), 1 + 3 + 1);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(base->platforms[size_t(i)]->name, "tower/begin/1");
            // The three share one height, so here the usual step down from platform to platform
            // doesn't take place.
            EXPECT_FLOAT_EQ(base->platforms[size_t(i)]->transform().localPosition().y, -15.0f);
        }
        EXPECT_EQ(base->currentdata, &Config::Instance().helldata());
    }
    // GameMode is static and outlives the world, so it is set back to keep later tests out of the
    // hell mode.
    BaseProfile::GameMode = 0;
}

// The third field holds the number: "0#3" has none and gives 0, "0#0#3" gives 3, and the fourth
// field of "1#2#1#9" is ignored.
TEST_F(Level, BoostTextGivesTheNumberOfBoostItems) {
    struct Case {
        const char* boost;
        int items;
    };
    const Case cases[] = {{"0#3", 0}, {"0#0#3", 3}, {"", 0}, {"1#2#1#9", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        engine::World::Get().Reset();
        WriteData("GradeSet.csv", LevelTable(300, [&](int) {
                      LevelRow r;
                      r.degrees[0] = 20;
                      r.boost = c.boost;
                      return r;
                  }));
        Base* base = StartLevel(2);  // level 2: no stage buffs of its own
        EXPECT_EQ(CountTaggedInTower("boost"), c.items);
        // Each sits 5 above a platform between 5 % and 85 % of the tower, as far out as the ball.
        for (size_t i = 0; i < base->platforms.size(); ++i)
            for (const auto& child : base->platforms[i]->children()) {
                if (!child->CompareTag("boost")) continue;
                // The bounds are whole numbers, rounded down. For a tower of 22 entries they are 1
                // and 18, so boosts may stand on indices 1 to 17.
                EXPECT_GE(int(i), int(base->platforms.size()) * 5 / 100);
                EXPECT_LT(int(i), int(base->platforms.size()) * 85 / 100);
                const glm::vec3 p = child->transform().position();
                EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), glm::length(glm::vec2(ballPosition.x, ballPosition.z)), 1e-3f);
                EXPECT_NEAR(p.y, base->platforms[i]->transform().position().y + 5.0f, 1e-3f);
            }
    }
}

TEST_F(Level, NoStaminaBuildsNothingUnlessStaminaIsInfinite) {
    engine::Settings::SetInt("currentSpirit", 0);
    Base* base = StartLevel(2);
    // The starting platform alone is left in the list, as the build never ran.
    EXPECT_EQ(base->platforms.size(), 1u);
    EXPECT_EQ(mc::stat, PLAYING);

    engine::World::Get().Reset();
    // The test writes no new stamina here, so the infinite flag alone has to let the level start.
    engine::Settings::SetInt("inifiteSpirite", 1);
    base = StartLevel(2);
    EXPECT_GT(base->platforms.size(), 2u);
    EXPECT_TRUE(ball_->isActive);
}

TEST_F(Level, GameStartStampsTheTimeClearsCountersAndEndsWithTheFinish) {
    // A fixed clock makes the stamped time predictable. The hour, 14, doesn't appear in the
    // expected text below, and the numbers there have no leading zeros, whereas mc::startTime
    // keeps the full time.
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 3, 7, 14, 5, 9));
    for (const char* key : {"FailCount", "ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount",
                            "GotPumpinCount"})
        engine::Settings::SetInt(key, 4);
    BaseProfile::forceCount = 3;
    Base* base = StartLevel(2);
    // The system clock comes back before the checks, because a failed ASSERT leaves the test at
    // once and would carry the fixed time into later tests.
    engine::Clock::UseSystem();
    EXPECT_EQ(engine::Settings::GetString("startTime"), "2026#3#7#5#9");
    for (const char* key : {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
        EXPECT_EQ(engine::Settings::GetInt(key, -1), 0) << key;
    EXPECT_EQ(engine::Settings::GetInt("GotPumpinCount", -1), 4) << "pumpkins collected stay counted";
    EXPECT_EQ(engine::Settings::GetInt("FailCount", -1), 4) << "deaths on the level stay counted";
    EXPECT_EQ(BaseProfile::forceCount, 0);
    EXPECT_TRUE(ball_->setStartUp);
    EXPECT_EQ(mc::startTime, engine::DateTime::FromCivil(2026, 3, 7, 14, 5, 9));
    ASSERT_GE(base->platforms.size(), 3u);
    EXPECT_EQ(base->platforms.front().get(), base->firstPlatform.get());
    EXPECT_TRUE(base->platforms.back()->CompareTag("Finish"));
    EXPECT_FLOAT_EQ(base->platforms.back()->transform().position().y, base->currentYOffset);
    // Successive platforms are spaced 15 to 18 apart and hang under the tower.
    for (size_t i = 1; i + 1 < base->platforms.size(); ++i) {
        // The first gap is measured from the starting platform. The finish is left out of the
        // loop, as its height has been checked against currentYOffset.
        const float gap = base->platforms[i - 1]->transform().position().y - base->platforms[i]->transform().position().y;
        EXPECT_GE(gap, 15.0f);
        EXPECT_LE(gap, 18.0f);
        EXPECT_EQ(base->platforms[i]->parent(), base->gameObject());
    }
}

TEST_F(Level, SecondStartInTheSameSceneBuildsTheSameShapeAfresh) {
    Base* base = StartLevel(2);
    const size_t count = base->platforms.size();
    const float bottom = base->currentYOffset;
    // There is no world reset in between, so the second build must clear away the first one itself
    // and begin again from the top. Otherwise both the count and the depth would grow.
    base->StartGame();
    // Destroyed objects go at the end of a frame, so only after this one can a leftover entry of
    // the old tower be noticed.
    Frame();
    EXPECT_EQ(base->platforms.size(), count);
    EXPECT_FLOAT_EQ(base->currentYOffset, bottom);
    for (const auto& p : base->platforms) EXPECT_TRUE(p) << "no destroyed entry stays in the list";
}

TEST_F(Level, WonLevelGoesStraightIntoPlayAtTheNextSceneStart) {
    // Level 6 lies above this gift level and level 2 in the second half lies below it.
    SetConstant("GiftStartLevel", 5);
    engine::Settings::SetInt("currentLevel", 6);
    // The flag is set before the scene exists because the tower reads it while starting, in the
    // frame after BuildScene.
    mc::go2Next = true;
    engine::World::Get().BeginBatch();
    engine::GameObject* camera = engine::GameObject::Create("MainCamera");
    // The camera begins without following, so the true value checked later must come from the
    // start into play.
    camera->AddComponent<MainCamera>()->isFolloving = false;
    engine::GameObject::Create("UI")->AddComponent<UI>();
    engine::World::Get().EndBatch();
    Base* base = BuildScene();
    Frame();
    // The flag is used up by the start, so the next scene waits in the menu unless a new win sets
    // it again.
    EXPECT_FALSE(mc::go2Next);
    EXPECT_TRUE(camera->GetComponent<MainCamera>()->isFolloving);
    EXPECT_TRUE(ball_->isGameStarted);
    EXPECT_GT(base->platforms.size(), 2u) << "the level was built without the start animation";
    EXPECT_EQ(engine::Settings::GetInt("2018.11.8GiftUIHasShow", 0), 1);

    // Without the flag the tower waits in the menu.
    engine::World::Get().Reset();
    engine::Settings::SetInt("currentLevel", 2);
    // The first half stored 1 here, so it is put back to 0 to show that the second scene doesn't
    // set it.
    engine::Settings::SetInt("2018.11.8GiftUIHasShow", 0);
    base = BuildScene();
    Frame();
    // Only the first platform exists, because nothing has started a game in this scene.
    EXPECT_EQ(base->platforms.size(), 1u);
    EXPECT_EQ(engine::Settings::GetInt("2018.11.8GiftUIHasShow", 0), 0) << "below the gift level";
}
