// Advertisements: the occasion counter paces interstitials, rewarded videos reward only a video
// watched to the end, and with the shipped service (which never fills) the video controls of the
// death screen stay disabled; the banner shows once and hides; the ad-watch label.
#include "screens/M_7dayShowCheck.h"
#include "shop/initGiftItem1.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::UnAdsManager;

class Ads : public ScreensTest {
protected:
    // The manager with its two units, outside any scene.
    void MakeManager(int need) {
        GameObject* g = GameObject::Create("ads");
        manager = g->AddComponent<UnAdsManager>();
        manager->keepAcrossScenes = false;
        manager->_inter = g->AddComponent<game::Intersitial>();
        manager->_rewarded = g->AddComponent<game::RewardedAds>();
        manager->countNeedAds = need;
        Frame();
    }
    FillingAds* Install() {
        auto service = std::make_unique<FillingAds>();
        FillingAds* raw = service.get();
        engine::Ads::Set(std::move(service));
        return raw;
    }
    UnAdsManager* manager = nullptr;
};

TEST_F(Ads, EveryThirdOccasionShowsAPreloadedInterstitialOrAsksForOne) {
    FillingAds* service = Install();
    MakeManager(3);
    int done = 0;
    manager->TryToAds([&] { ++done; });
    manager->TryToAds([&] { ++done; });
    EXPECT_EQ(done, 2) << "no ad due: the callback runs at once";
    EXPECT_EQ(service->loads, 0);
    manager->TryToAds([&] { ++done; });
    EXPECT_EQ(done, 2) << "due but nothing loaded: only a load is asked for";
    EXPECT_EQ(service->loads, 1);
    EXPECT_EQ(manager->countToAds, 0);
    EXPECT_TRUE(manager->_inter->isReady);

    // The preload asks only before the due occasion.
    manager->_inter->isReady = false;
    manager->TryToAds();
    manager->loadConditionalInter();
    EXPECT_EQ(service->loads, 1);
    manager->TryToAds();
    manager->loadConditionalInter();
    EXPECT_EQ(service->loads, 2);
    EXPECT_TRUE(manager->_inter->isReady);

    // A skipped interstitial still ends the break: its callback runs.
    service->ending = engine::Ads::ShowCompletionState::Skipped;
    manager->TryToAds([&] { ++done; });
    EXPECT_EQ(service->shows, 1);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(manager->_inter->isReady);
    EXPECT_EQ(manager->countToAds, 0);
}

TEST_F(Ads, WithNoCountEveryOccasionIsDue) {
    FillingAds* service = Install();
    service->fill = false;
    MakeManager(0);
    for (int i = 0; i < 3; ++i) manager->loadConditionalInter();
    EXPECT_EQ(service->loads, 3);
    int done = 0;
    manager->TryToAds([&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_EQ(service->loads, 4);
}

TEST_F(Ads, RewardsComeOnlyFromVideosWatchedToTheEnd) {
    FillingAds* service = Install();
    MakeManager(3);
    int rewards = 0, loaded = 0;
    manager->showRewardedAds([&] { ++rewards; });
    EXPECT_EQ(service->shows, 0) << "nothing loaded: the request is dropped";

    manager->loadRewardedAds([&] { ++loaded; });
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(manager->getStateLoadedReward());
    manager->loadRewardedAds([&] { loaded += 10; });
    EXPECT_EQ(loaded, 1) << "already loaded: nothing stored, nothing run";
    EXPECT_EQ(service->loads, 1);

    service->ending = engine::Ads::ShowCompletionState::Skipped;
    manager->showRewardedAds([&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(service->loads, 2) << "every shown video is followed by a load for the next";
    EXPECT_TRUE(manager->getStateLoadedReward());

    service->ending = engine::Ads::ShowCompletionState::Completed;
    service->fill = false;
    manager->showRewardedAds([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(manager->getStateLoadedReward());

    // A report for another unit runs the load callback but readies nothing.
    manager->_rewarded->OnAdLoaded("Rewarded_Other");
    EXPECT_FALSE(manager->getStateLoadedReward());
}

TEST_F(Ads, TheShippedServiceNeverFillsSoVideoControlsStayDisabled) {
    LoadGame();
    UnAdsManager* live = UnAdsManager::instance.get();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->firstTime);
    engine::Button* video = Ui().btnRevive.get();
    EXPECT_FALSE(video->interactable);

    // A later scene start, after a run has ended, asks for a video; none comes.
    live->firstTime = false;
    Ui().Start();
    EXPECT_FALSE(video->interactable);
    EXPECT_FALSE(live->getStateLoadedReward());
    bool noFill = false;
    for (const std::string& line : game::Debug::lines()) noFill |= line.find("NO_FILL") != std::string::npos;
    EXPECT_TRUE(noFill) << "the failed load is logged";
    EXPECT_FALSE(Widget("restartADBTN")->GetComponent<engine::Button>()->interactable);

    // With a service that fills, the same start enables the control.
    Install();
    Ui().Start();
    EXPECT_TRUE(video->interactable);
}

TEST_F(Ads, TheManagerOutlivesReloadsAndTheReloadedCopyRemovesItself) {
    LoadGame();
    UnAdsManager* live = UnAdsManager::instance.get();
    live->firstTime = false;
    live->countToAds = 2;
    engine::SceneManager::LoadScene("game");
    Frames(2);
    EXPECT_EQ(UnAdsManager::instance.get(), live);
    EXPECT_FALSE(live->firstTime);
    EXPECT_EQ(live->countToAds, 2);
    EXPECT_EQ(engine::FindObjectsOfType<UnAdsManager>().size(), 1u);
}

// The first login day's stamina is what lets a fresh profile start its first level.
using LoginDays = ScreensTest;
TEST_F(LoginDays, GiveTheDailyBonusOncePerCalendarDay) {
    EXPECT_TRUE(game::M_7dayShowCheck::CountLoginDay());
    EXPECT_EQ(game::Base::rewardsTimes, 1);
    EXPECT_EQ(game::Base::currentSpirit, 10);
    EXPECT_EQ(game::Base::currentReverseMoney, 3);
    EXPECT_EQ(engine::Settings::GetInt("FailCount", -1), 0);
    EXPECT_EQ(engine::Settings::GetInt("ReviveCount", -1), 0);
    EXPECT_EQ(engine::Settings::GetString("lastrewards", ""), "2024#3#9#0#0");

    engine::Clock::Set(Day(2024, 3, 9, 23, 59, 59));
    EXPECT_FALSE(game::M_7dayShowCheck::CountLoginDay());
    EXPECT_EQ(game::Base::currentSpirit, 10);

    engine::Settings::SetString("lastrewards", "2024#3#9#15#42");
    EXPECT_FALSE(game::M_7dayShowCheck::CountLoginDay());
    engine::Clock::Set(Day(2024, 3, 10, 0, 0, 1));
    EXPECT_TRUE(game::M_7dayShowCheck::CountLoginDay());
    EXPECT_EQ(game::Base::rewardsTimes, 2);
    EXPECT_EQ(game::Base::currentSpirit, 20);
    EXPECT_EQ(game::Base::currentReverseMoney, 3) << "revive coins on the first day only";

    // The clock put back a month gives no day; the next midnight of that clock does.
    engine::Clock::Set(Day(2024, 2, 10, 12, 0, 0));
    EXPECT_FALSE(game::M_7dayShowCheck::CountLoginDay());
    EXPECT_FALSE(game::M_7dayShowCheck::CountLoginDay());
    engine::Clock::Set(Day(2024, 2, 11, 0, 0, 1));
    EXPECT_TRUE(game::M_7dayShowCheck::CountLoginDay());
    EXPECT_EQ(game::Base::rewardsTimes, 3);

    // In the game: a fresh profile can start at once.
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    game::BaseProfile::ResetFields();
    LoadGame();
    EXPECT_EQ(game::Base::currentSpirit, 10);
    EXPECT_EQ(TextOf(Ui().spiritCount), "10");
}

// The bonus comes from the login-reward table: a row for the day itself, else the row for every day.
TEST_F(LoginDays, TakeTheirBonusFromTheLoginRewardTable) {
    game::CSV table;
    ASSERT_TRUE(table.loadDataPublic("id,day,spirit,revive\ndaily,0,7,1\nfirst,1,12,4\nthird,3,0,9\n"));
    struct Case {
        int day, spirit, revive;
    };
    for (const Case c : {Case{1, 12, 4}, Case{2, 7, 1}, Case{3, 0, 9}, Case{40, 7, 1}}) {
        SCOPED_TRACE(c.day);
        const game::M_7dayShowCheck::Bonus b = game::M_7dayShowCheck::BonusOf(table, c.day);
        EXPECT_EQ(b.spirit, c.spirit);
        EXPECT_EQ(b.revive, c.revive);
    }
    // Without a table a fresh profile still gets what it needs to start.
    const game::CSV none;
    EXPECT_EQ(game::M_7dayShowCheck::BonusOf(none, 1).revive, 3);
    EXPECT_EQ(game::M_7dayShowCheck::BonusOf(none, 2).spirit, 10);
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

TEST_F(Ads, TheBannerShowsOnceAtItsAnchorAndHidesWhenAsked) {
    std::string error;
    engine::Ads::Set(engine::Ads::MakeNetwork("sim:latency=0.2", error));
    MakeManager(3);
    auto* banner = manager->gameObject()->AddComponent<game::BannerAds>();
    banner->_bannerPosition = engine::Ads::BannerPosition::TopCenter;
    Frames(2);
    banner->LoadAndShowBanner();
    Frames(30);
    ASSERT_TRUE(banner->isShowing);
    EXPECT_TRUE(engine::Ads::Get().bannerShown());
    EXPECT_EQ(engine::Ads::Get().bannerPosition(), engine::Ads::BannerPosition::TopCenter);
    banner->LoadAndShowBanner();  // already showing: nothing happens
    Frames(30);
    int loads = 0;
    for (const std::string& line : game::Debug::lines()) loads += line == "Banner loaded";
    EXPECT_EQ(loads, 1);
    banner->HideBannerAd();
    Frames(2);
    EXPECT_FALSE(banner->isShowing);
    EXPECT_FALSE(engine::Ads::Get().bannerShown());
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

TEST_F(Ads, TheAdWatchLabelFollowsTheGiftShopsCounter) {
    GameObject* g = GameObject::Create("seeAd");
    auto* label = g->AddComponent<game::updateSeeAdText>();
    label->text = g->AddComponent<engine::Text>();
    Frame();
    EXPECT_EQ(label->text->text, "0/1");
    game::initGiftItem1::ADSLimitCount = 1;
    game::initGiftItem1::ADSLimitCountMax = 3;
    Frame();
    EXPECT_EQ(label->text->text, "1/3");
    game::initGiftItem1::ADSLimitCount = 0;
    game::initGiftItem1::ADSLimitCountMax = 1;
}

}  // namespace
}  // namespace screens_test
