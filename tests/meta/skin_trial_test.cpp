// The skin trial on the real scene: when the menu offers the vampire, the loan worn through restarts
// of its level and given back once the level is left, and an offer turned down coming back later.
#include "meta_fixture.h"
#include "run/SkinTrial.h"
#include "run/mcSkins.h"
#include "screens/SkinSetting.h"

namespace meta_test {
namespace {

using game::Base;
namespace SkinTrial = game::SkinTrial;

class SkinTrialTest : public MetaTest {
protected:
    static GameObject* Box() { return Widget("skinChanceBox"); }
    static int WornModel() { return game::NowSkinIndex::FindOrCreate(true)->NowIndex; }
    static bool ModelShown(int id) {
        GameObject* list = engine::Find("SkinsList");
        auto* info = list ? list->GetComponent<game::SkinsListInfo>() : nullptr;
        return info && size_t(id) < info->Skins.size() && info->Skins[size_t(id)]->activeSelf();
    }
    // A fresh launch on level index `level` (the profile is read from the store).
    void Launch(int level) {
        engine::Settings::SetInt("currentLevel", level);
        LoadGame();
        Frames(3);
    }
    void Back() {
        engine::Input::FrameState s;
        s.back = true;
        engine::Input::BeginFrame(s);
        now_ += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, now_);
        engine::World::Get().Frame();
    }
    void Reload() {
        engine::SceneManager::LoadSceneNow("game");
        Frames(3);
    }
};

}  // namespace

TEST_F(SkinTrialTest, TheOfferIsDueEveryFewLevelsWhileTheSkinIsNotOwned) {
    const int every = game::Config::Instance().value(game::Config::SkinTestCount);
    ASSERT_GE(every, 1);
    struct Case {
        const char* what;
        int level, state, lastOffer, gameMode;
        bool owned, due;
    };
    const Case cases[] = {
        {"the first levels", every - 1, SkinTrial::kNone, 0, 0, false, false},
        {"the first offer", every, SkinTrial::kNone, 0, 0, false, true},
        {"just turned down", 10, SkinTrial::kOver, 10, 0, false, false},
        {"turned down long enough ago", 10 + every, SkinTrial::kOver, 10, 0, false, true},
        {"a loan worn", 10 + every, SkinTrial::kWorn, 10, 0, false, false},
        {"the skin owned", 40, SkinTrial::kNone, 0, 0, true, false},
        {"a hell stage", 40, SkinTrial::kNone, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Base::currentLevel = c.level;
        Base::testedSkinStat = c.state;
        Base::testSkinLevel = c.lastOffer;
        Base::GameMode = c.gameMode;
        Base::strSkin = c.owned ? "10000001000000000000" : "10000000000000000000";
        EXPECT_EQ(SkinTrial::Due(), c.due);
    }
}

TEST_F(SkinTrialTest, TheLoanIsWornForItsLevelAndGivenBackOnceTheLevelIsLeft) {
    const int every = game::Config::Instance().value(game::Config::SkinTestCount);
    Launch(every);
    ASSERT_TRUE(Shown(Box()));
    EXPECT_EQ(engine::Settings::GetInt("testSkinLevel", -1), every);

    Tap(Box()->FindDeep("tryIt"));
    EXPECT_FALSE(Shown(Box()));
    EXPECT_EQ(engine::Settings::GetInt("testedSkinStat", -1), SkinTrial::kWorn);
    EXPECT_EQ(WornModel(), SkinTrial::kSkin);
    EXPECT_TRUE(ModelShown(SkinTrial::kSkin));
    // A loan: the chosen skin stays the classic one.
    EXPECT_EQ(Base::currentSkin, 0);
    EXPECT_EQ(engine::Settings::GetInt("currentSkin", 0), 0);

    // A restart of the level keeps it, and no offer stands in the way.
    Reload();
    EXPECT_TRUE(ModelShown(SkinTrial::kSkin));
    EXPECT_FALSE(Shown(Box()));

    // The level won (the next scene starts on the next level): the classic ball comes back.
    Base::currentLevel = every + 1;
    engine::Settings::SetInt("currentLevel", every + 1);
    Reload();
    EXPECT_EQ(WornModel(), 0);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_FALSE(ModelShown(SkinTrial::kSkin));
    EXPECT_EQ(engine::Settings::GetInt("testedSkinStat", -1), SkinTrial::kOver);
}

TEST_F(SkinTrialTest, ChoosingASkinGivesTheLoanBack) {
    Launch(game::Config::Instance().value(game::Config::SkinTestCount));
    Tap(Box()->FindDeep("tryIt"));
    ASSERT_EQ(Base::testedSkinStat, SkinTrial::kWorn);
    Ui().OpenSkinBox();
    Frames(3);
    GameObject* catalogue = Widget("SkinSetting");
    auto* skins = catalogue ? catalogue->GetComponent<game::SkinSetting>() : nullptr;
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(skins->itemList.get(), nullptr);
    Tap(skins->itemList->GetChild(0));  // the classic skin, owned
    EXPECT_EQ(Base::testedSkinStat, SkinTrial::kOver);
    EXPECT_EQ(WornModel(), 0);
}

TEST_F(SkinTrialTest, AnOfferTurnedDownByTheBackComesBackLevelsLater) {
    const int every = game::Config::Instance().value(game::Config::SkinTestCount);
    Launch(every);
    ASSERT_TRUE(Shown(Box()));
    Back();
    EXPECT_FALSE(Shown(Box()));
    EXPECT_EQ(Base::testedSkinStat, SkinTrial::kOver);
    EXPECT_EQ(WornModel(), 0);

    // Not again on this level, nor on the next; then once more.
    Reload();
    EXPECT_FALSE(Shown(Box()));
    Base::currentLevel = 2 * every;
    engine::Settings::SetInt("currentLevel", 2 * every);
    Reload();
    EXPECT_TRUE(Shown(Box()));
}

}  // namespace meta_test
