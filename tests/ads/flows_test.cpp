// Every path of the game that waits on an advertisement or on the wall clock, played in the real game
// (headless) through the pointer, with the ad network and the clock chosen as the command line
// chooses them: video revives watched or skipped, the restart paid by a late video, the ad box's
// tickets and revive money, the ad-paid gift offer, interstitial pacing, a network that cannot
// start; stamina, a clock put back, login days and the timed offer across a restart of the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdScreen.h"
#include "ads/UnAdsManager.h"
#include "ads/seeAdGetRevive.h"
#include "config/Config.h"
#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "platform/app/app.h"
#include "platform/core/clock.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/ads.h"
#include "platform/services/ads_sim.h"
#include "platform/services/store.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "run/mc.h"
#include "scene/GameSetup.h"
#include "screens/HellStage.h"
#include "screens/M_7dayShowCheck.h"
#include "screens/SevenDayRewards.h"
#include "screens/UI.h"
#include "shop/ShopPanels.h"
#include "shop/TimeCountDownShowGift.h"
#include "shop/initGiftItem1.h"
#include "tower/Base.h"

using namespace game;
namespace Settings = engine::Settings;

namespace {

class AdFlows : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::Time::Reset();
        Settings::SetBackend(Settings::MakeMemoryBackend());
        engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
        Config::Reset();
        BaseProfile::ResetFields();
        Debug::Clear();
        mc::ResetRunState();
        LanguageLocalizationManager::SetLanguageOverride("en");
    }
    void TearDown() override {
        app().Close();
        engine::World::Get().Reset();
        engine::Ads::Set(nullptr);
        engine::Clock::UseSystem();
        engine::Time::SetTimeScale(1.0f);
        engine::Store::SetAvailable(false);
    }
    static engine::App& app() { return engine::App::Get(); }

    // A launch of the game with the network and clock options, on the profile kept so far.
    void Launch(const std::string& network, const std::string& clock = "2027-01-03T09:00") {
        engine::AppOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        options.ads = network;
        options.clock = clock;
        ASSERT_TRUE(app().Open(options));
        RegisterScenes();
        engine::SceneManager::LoadSceneNow("game");
        Steps(3);
    }
    // The player closes the game; the profile stays.
    void Quit() {
        app().Close();
        engine::World::Get().Reset();
        mc::stat = WAITTING;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app().Step(1.0f / 60.0f);
    }
    // Runs frames until the condition holds; false when it never did within the seconds.
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    void Tap(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name;
        const engine::Rect r = target->GetComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        app().headless()->SetPointer(true, at);
        Steps(1);
        app().headless()->SetPointer(false, at);
        Steps(2);
    }
    static engine::GameObject* Anywhere(const char* name) {
        for (const auto& root : engine::World::Get().roots())
            if (engine::GameObject* g = root->name == name ? root.get() : root->FindDeep(name)) return g;
        return nullptr;
    }
    static engine::Button* Control(const char* name) {
        engine::GameObject* g = Anywhere(name);
        return g ? g->GetComponent<engine::Button>() : nullptr;
    }
    static bool On(const char* name) {
        engine::Button* b = Control(name);
        return b && b->interactable && b->gameObject()->activeInHierarchy();
    }
    static bool AdUp() {
        engine::GameObject* card = Anywhere("adCard");
        return card && card->activeInHierarchy();
    }
    // Into a run and straight to its death screen.
    void PlayAndDie() {
        BaseProfile::setPrefs("spirit", std::max(Base::currentSpirit, 5));
        UI::Instance()->GamePlay();
        Steps(30);
        ASSERT_EQ(mc::stat, PLAYING);
        mc::Instance()->Fail();
        Steps(1);
        ASSERT_EQ(mc::stat, DEAD);
    }
};

TEST_F(AdFlows, AVideoRevivesWhenWatchedToTheEndAndTheNextDeathOffersTheNextVideo) {
    Launch("sim:fill=1,latency=1,video=2,skip=0");
    const RewardedCounts before = RewardedAds::counts;
    PlayAndDie();
    // The first death of the launch: its load comes in and both video controls turn on.
    ASSERT_TRUE(WaitFor([] { return On("btnRevive") && On("restartADBTN"); }, 3.0f));
    Tap(Anywhere("btnRevive"));
    ASSERT_TRUE(AdUp()) << "the video is drawn over the game";
    EXPECT_EQ(mc::stat, ADING);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits under the ad";
    ASSERT_TRUE(WaitFor([] { return mc::stat == PLAYING; }, 4.0f));
    EXPECT_FALSE(AdUp());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(RewardedAds::counts.granted, before.granted + 1);

    // The next death: the video loaded after the last one was shown turns the controls on again.
    Steps(30);
    mc::Instance()->Fail();
    ASSERT_TRUE(WaitFor([] { return On("btnRevive") && On("restartADBTN"); }, 3.0f));
}

TEST_F(AdFlows, AHouseVideoClosedBeforeItsEndGrantsNothing) {
    Launch("house");
    const RewardedCounts before = RewardedAds::counts;
    PlayAndDie();
    ASSERT_TRUE(WaitFor([] { return On("btnRevive"); }, 3.0f));
    Tap(Anywhere("btnRevive"));
    ASSERT_TRUE(AdUp());
    Steps(60);
    EXPECT_EQ(Anywhere("adClose")->FindChild("Text")->GetComponent<engine::Text>()->text,
              LanguageLocalizationManager::Text("AD_SKIP"));
    Tap(Anywhere("adClose"));
    Steps(2);
    EXPECT_FALSE(AdUp());
    EXPECT_EQ(mc::stat, DEAD) << "no revive for a skipped video";
    EXPECT_EQ(RewardedAds::counts.granted, before.granted);
    EXPECT_EQ(RewardedAds::counts.skipped, before.skipped + 1);

    // Watched to the end this time: the card says so and the close revives.
    ASSERT_TRUE(WaitFor([] { return On("btnRevive"); }, 3.0f));
    Tap(Anywhere("btnRevive"));
    Steps(int(engine::Ads::HouseSettings().video * 60.0f) + 30);
    EXPECT_EQ(Anywhere("countdown")->GetComponent<engine::Text>()->text,
              LanguageLocalizationManager::Text("AD_REWARD_EARNED"));
    Tap(Anywhere("adClose"));
    ASSERT_TRUE(WaitFor([] { return mc::stat == PLAYING; }, 1.0f));
    EXPECT_EQ(RewardedAds::counts.granted, before.granted + 1);
}

TEST_F(AdFlows, TheRestartByVideoWaitsForAFillLaterThanTheDeathScreen) {
    Settings::SetInt("currentLevel", Config::Instance().value(Config::ProtectLevel) + 3);
    Launch("sim:fill=1,latency=6,video=2");
    PlayAndDie();
    // The plain restart comes a second after the death screen, the video long after.
    ASSERT_TRUE(WaitFor([] { return Anywhere("restartBTN")->activeInHierarchy(); }, 2.0f));
    EXPECT_FALSE(On("restartADBTN")) << "no video yet";
    ASSERT_TRUE(WaitFor([] { return On("restartADBTN"); }, 10.0f));
    const int stamina = Base::currentSpirit;
    // A long attempt whose restart would be the due interstitial occasion, were it not paid by a video.
    UnAdsManager* ads = UnAdsManager::instance.get();
    ads->countToAds = ads->countNeedAds - 1;
    mc::_durTime = 10.0;
    Tap(Anywhere("restartADBTN"));
    ASSERT_TRUE(WaitFor([] { return mc::stat == WAITTING; }, 4.0f));
    EXPECT_EQ(Base::currentSpirit, stamina) << "the video paid for the restart";
    EXPECT_EQ(ads->countToAds, ads->countNeedAds - 1) << "no interstitial straight after the video";
}

TEST_F(AdFlows, TheAdBoxPlaysItsVideoForTicketsAndForReviveMoney) {
    Settings::SetInt("currentLevel", 19);
    Launch("sim:fill=1,latency=2,video=2");
    UI* ui = UI::Instance();
    ui->showHellModeBox();
    const int tickets = Base::currentTickets;
    ASSERT_TRUE(WaitFor([] { return On("getTickets"); }, 4.0f));
    Tap(Anywhere("getTickets"));
    ASSERT_TRUE(WaitFor(AdUp, 1.0f));
    ASSERT_TRUE(WaitFor([] { return !AdUp(); }, 4.0f));
    Steps(2);
    EXPECT_EQ(Base::currentTickets, tickets + 1);
    EXPECT_EQ(Settings::GetInt("currentTickets", 0), tickets + 1);
    EXPECT_FALSE(ui->ADBox->activeSelf());

    // The revive-money prompt's button, pressed while the next video is still on its way: the box
    // waits with its message and plays the video when it comes.
    ui->closeHellModeBox();
    const int money = Base::currentReverseMoney;
    seeAdGetRevive offer;
    offer.onClick(true);
    ui->OpenADBox();
    Steps(1);
    EXPECT_EQ(ui->ADTYPE, 4);
    EXPECT_TRUE(ui->ADBox->activeInHierarchy());
    ASSERT_TRUE(WaitFor(AdUp, 4.0f));
    ASSERT_TRUE(WaitFor([] { return !AdUp(); }, 4.0f));
    Steps(2);
    EXPECT_EQ(Base::currentReverseMoney, money + 1);
}

TEST_F(AdFlows, EveryVideoControlSaysWhyWhenItsVideoIsNotThereOrCannotPlayAndGrantsNothing) {
    // Each control that plays a video, opened as the player opens it; what it would grant.
    struct Control {
        const char* name;
        std::function<engine::GameObject*()> open;
        std::function<int()> held;
    } controls[] = {
        {"revive", [&] { PlayAndDie(); return Anywhere("btnRevive"); }, [] { return int(mc::stat); }},
        {"free restart", [&] { PlayAndDie(); return Anywhere("restartADBTN"); }, [] { return int(mc::stat); }},
        {"hell tickets",
         [] {
             UI::Instance()->showHellModeBox();
             return Anywhere("getTickets");
         },
         [] { return Base::currentTickets; }},
        {"gift row",
         [this] {
             UI::Instance()->shopShowControll->ShowShop(1);
             Steps(3);
             for (auto* r : engine::FindObjectsOfType<initGiftItem1>())
                 if (r->_config.nID == 0) return r->gameObject()->FindChild("pricePill");
             return static_cast<engine::GameObject*>(nullptr);
         },
         [] { return Base::currentSpirit; }},
    };
    // No video at all: the control is dim and a tap says the video is not ready. A video that
    // fails as it starts: the control was lit, and the failure is told.
    struct Network {
        const char* settings;
        bool lit;
        const char* told;
    } networks[] = {{"sim:fill=0,latency=0.5", false, "ADNOTREADY"}, {"sim:fill=1,latency=0.5,showfail=1", true, "AD_FAILED"}};
    for (const Network& n : networks)
        for (const Control& c : controls) {
            Settings::SetInt("currentLevel", 19);
            Launch(n.settings);
            engine::GameObject* control = c.open();
            ASSERT_NE(control, nullptr) << c.name;
            engine::Button* button = control->GetComponent<engine::Button>();
            if (!button) button = control->parent()->GetComponent<engine::Button>();
            EXPECT_EQ(WaitFor([&] { return button->interactable && control->activeInHierarchy(); }, 3.0f), n.lit)
                << c.name << " " << n.settings;
            ASSERT_TRUE(control->activeInHierarchy()) << c.name;
            const int before = c.held();
            Tap(control);
            UI* ui = UI::Instance();
            ASSERT_TRUE(WaitFor([&] { return ui->messagebox->activeSelf(); }, 3.0f)) << c.name << " " << n.settings;
            EXPECT_EQ(ui->messageText->GetComponent<engine::Text>()->text, LanguageLocalizationManager::Text(n.told))
                << c.name;
            EXPECT_FALSE(AdUp()) << c.name;
            EXPECT_EQ(c.held(), before) << c.name;
            Quit();
        }
}

TEST_F(AdFlows, AnAdPaidGiftOfferCanBeTakenTwiceInARow) {
    Launch("sim:fill=1,latency=1,video=2");
    UI::Instance()->shopShowControll->ShowShop(1);
    Steps(3);
    auto row = [] {
        for (auto* r : engine::FindObjectsOfType<initGiftItem1>())
            if (r->_config.nID == 0) return r->gameObject();
        return static_cast<engine::GameObject*>(nullptr);
    };
    ASSERT_NE(row(), nullptr);
    const int stamina = Base::currentSpirit;
    for (int take = 1; take <= 2; ++take) {
        ASSERT_TRUE(WaitFor([&] { return row()->GetComponent<engine::Button>()->interactable; }, 3.0f)) << take;
        Tap(row()->FindChild("pricePill"));
        ASSERT_TRUE(WaitFor([] { return !AdUp() && mc::stat == WAITTING; }, 4.0f));
        Steps(2);
        EXPECT_EQ(Base::currentSpirit, stamina + 5 * take) << take;
    }
}

TEST_F(AdFlows, TheReviveVideoOfferCountsItsVideosOnItsLabelUpToTheDaysLimit) {
    // Four of today's five videos watched in an earlier launch.
    Settings::SetInt("ADSLimitCount", 3);
    Settings::SetInt("ADSLimitDay", int(engine::DateTime::FromCivil(2027, 1, 3).seconds / 86400));
    Launch("sim:fill=1,latency=1,video=2,skip=0");
    auto open = [&] {
        UI::Instance()->shopShowControll->ShowShop(2);
        Steps(3);
    };
    auto row = [] {
        for (auto* r : engine::FindObjectsOfType<initGiftItem1>())
            if (r->_config.nID == 4) return r->gameObject();
        return static_cast<engine::GameObject*>(nullptr);
    };
    auto label = [&] { return row()->FindChild("LimitCount")->GetComponent<engine::Text>()->text; };
    auto ready = [&] { return row()->GetComponent<engine::Button>()->interactable; };
    open();
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(row()->FindChild("LimitCount")->activeInHierarchy());
    EXPECT_EQ(label(), "3/5");
    const int money = Base::currentReverseMoney;
    for (const char* after : {"4/5", "5/5"}) {
        ASSERT_TRUE(WaitFor(ready, 3.0f)) << after;
        Tap(row()->FindChild("pricePill"));
        ASSERT_TRUE(WaitFor([] { return !AdUp() && mc::stat == WAITTING; }, 4.0f));
        Steps(2);
        EXPECT_EQ(label(), after) << "the open list follows the count";
    }
    EXPECT_EQ(Base::currentReverseMoney, money + 2);
    EXPECT_FALSE(WaitFor(ready, 3.0f)) << "the day's videos are used up, loaded video or not";
    Tap(row()->FindChild("pricePill"));
    ASSERT_TRUE(UI::Instance()->messagebox->activeSelf());
    EXPECT_EQ(UI::Instance()->messageText->GetComponent<engine::Text>()->text,
              LanguageLocalizationManager::Text("CLAIMED_TODAY"));
    UI::Instance()->CloseMessageBox(0);

    // The clock put back keeps the count; the next day starts it again, also the next day of a
    // clock put back by a month.
    for (auto [hours, shown] :
         {std::pair{-24, "5/5"}, std::pair{-24 * 30, "5/5"}, std::pair{24, "0/5"}}) {
        engine::Clock::Advance(int64_t(hours) * 3600);
        UI::Instance()->CloseGiftBox(0);
        open();
        EXPECT_EQ(label(), shown) << hours;
    }
    EXPECT_TRUE(WaitFor(ready, 3.0f));
}

TEST_F(AdFlows, InterstitialsComeOnEveryThirdOccasionAndNeverForANoAdsOwner) {
    Launch("sim:fill=1,latency=0.5,inter=2");
    UnAdsManager* ads = UnAdsManager::instance.get();
    ASSERT_EQ(ads->countNeedAds, 3);
    struct Case {
        bool noAds;
        bool shown;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        BaseProfile::isNoAds = c.noAds;
        ads->countToAds = 1;
        int closed = 0;
        ads->TryToAds([&] { ++closed; });
        EXPECT_EQ(closed, 1) << "the second occasion only counts";
        ads->loadConditionalInter();  // the next occasion is the due one: its ad is loaded now
        Steps(60);
        ads->TryToAds([&] { ++closed; });
        Steps(2);
        EXPECT_EQ(AdUp(), c.shown) << c.noAds;
        EXPECT_EQ(WaitFor([&] { return closed == 2; }, 3.0f), true) << c.noAds;
        EXPECT_FALSE(AdUp());
        EXPECT_EQ(ads->countToAds, 0);
    }
}

TEST_F(AdFlows, ARestartAfterALongAttemptIsAnInterstitialOccasionExceptForANoAdsOwner) {
    Settings::SetInt("currentLevel", Config::Instance().value(Config::ProtectLevel) + 3);
    Launch("sim:fill=1,latency=0.3,inter=1");
    struct Case {
        double played;  // seconds of the attempt before this stretch
        bool noAds;
        bool shown;
    } cases[] = {{10.0, false, true}, {0.0, false, false}, {10.0, true, false}};
    for (const Case& c : cases) {
        // Bought for good: the reloaded scene reads it from the profile again.
        BaseProfile::setPrefs("NoAds", c.noAds ? 1 : 0);
        BaseProfile::isNoAds = c.noAds;
        PlayAndDie();
        UnAdsManager* ads = UnAdsManager::instance.get();
        ads->loadInter();
        ASSERT_TRUE(WaitFor([&] { return ads->_inter->isReady && Anywhere("restartBTN")->activeInHierarchy(); }, 3.0f));
        ads->countToAds = ads->countNeedAds - 1;  // the restart is the due occasion
        mc::_durTime = c.played;
        Tap(Anywhere("restartBTN"));
        EXPECT_EQ(AdUp(), c.shown) << c.played << c.noAds;
        // The next attempt starts once the break is over.
        ASSERT_TRUE(WaitFor([] { return !AdUp() && mc::stat == WAITTING; }, 3.0f));
        Steps(30);  // the reload
        EXPECT_EQ(ads->countToAds, c.shown ? 0 : ads->countNeedAds - 1) << c.played << c.noAds;
    }
}

TEST_F(AdFlows, ANetworkThatCannotStartLeavesVideosOffAndTheAdBoxGivesUp) {
    Launch("sim:initfail=1,latency=0.5");
    engine::SceneManager::LoadScene("game");
    Steps(60);
    int failures = 0;
    for (const std::string& line : Debug::lines()) failures += line.find("Initialization Failed") != std::string::npos;
    EXPECT_EQ(failures, 1) << "started once a launch, not again with the reloaded scene";

    PlayAndDie();
    EXPECT_FALSE(WaitFor([] { return On("btnRevive") || On("restartADBTN"); }, 4.0f));
    UI* ui = UI::Instance();
    ui->seeADGetTickets();
    ui->OpenADBox();
    Steps(int(UI::kAdWaitSeconds * 60.0f) + 10);
    EXPECT_FALSE(ui->ADBox->activeSelf()) << "the box does not wait for good";
    EXPECT_TRUE(ui->messagebox->activeSelf());
    EXPECT_EQ(ui->messageText->GetComponent<engine::Text>()->text, LanguageLocalizationManager::Text("ADNOTREADY"));
}

TEST_F(AdFlows, TheDeveloperKeysLoadAndShowEachKindOfAdAndMoveTheClockOn) {
    Launch("sim:fill=1,latency=0.2,video=1,inter=1");
    auto press = [&](engine::Key key) {
        app().headless()->SetKey(key, true);
        Steps(1);
        app().headless()->SetKey(key, false);
        Steps(1);
    };
    auto logged = [](const char* line) {
        for (const std::string& l : Debug::lines())
            if (l == line) return true;
        return false;
    };
    press(engine::Key::C);
    ASSERT_TRUE(WaitFor([&] { return logged("CloadReward"); }, 2.0f));
    press(engine::Key::V);
    EXPECT_TRUE(AdUp());
    ASSERT_TRUE(WaitFor([&] { return logged("Reward shown"); }, 3.0f));
    ASSERT_TRUE(WaitFor([&] { return logged("VreloadReward"); }, 2.0f)) << "the next video was asked for";
    press(engine::Key::B);
    ASSERT_TRUE(WaitFor(AdUp, 2.0f));
    ASSERT_TRUE(WaitFor([&] { return logged("InterB_Close"); }, 3.0f));
    press(engine::Key::N);
    ASSERT_TRUE(WaitFor([] { return Anywhere("banner") && Anywhere("banner")->activeInHierarchy(); }, 2.0f));
    EXPECT_TRUE(UnAdsManager::instance->_banner->isShowing);
    UI::Instance()->showMainMenu();  // the menu asks for the banner to go
    Steps(3);
    EXPECT_FALSE(Anywhere("banner")->activeInHierarchy());

    const engine::DateTime before = engine::Clock::Now();
    press(engine::Key::F9);
    EXPECT_GE(engine::Clock::Now() - before, 86400);
}

TEST_F(AdFlows, TheBannerComesWithTheDeathAndLevelCompleteScreensBelowTheirControls) {
    Launch("house");
    auto bannerUp = [] {
        engine::GameObject* b = Anywhere("banner");
        return b && b->activeInHierarchy();
    };
    auto clear = [](const char* control) {
        const engine::Rect b = Anywhere("banner")->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect c = Anywhere(control)->GetComponent<engine::RectTransform>()->screenRect();
        return b.x + b.width <= c.x || c.x + c.width <= b.x || b.y + b.height <= c.y || c.y + c.height <= b.y;
    };
    BaseProfile::setPrefs("spirit", 5);
    UI::Instance()->GamePlay();
    Steps(90);
    EXPECT_FALSE(bannerUp()) << "no banner during play";

    // Revived before the banner has loaded: it must not come up over the run.
    Base::AddRiviveMoney(1);
    mc::Instance()->Fail();
    Steps(1);
    UI::Instance()->reviveWIthReviveMoney(1);
    EXPECT_FALSE(WaitFor(bannerUp, 2.0f));
    ASSERT_EQ(mc::stat, PLAYING);

    mc::Instance()->Fail();
    ASSERT_TRUE(WaitFor([&] { return bannerUp() && Anywhere("restartBTN")->activeInHierarchy(); }, 3.0f));
    for (const char* control : {"restartBTN", "restartADBTN", "btnRevive", "reviveBTN"}) EXPECT_TRUE(clear(control)) << control;
    Tap(Anywhere("restartBTN"));
    Steps(30);  // the reload of the next attempt
    EXPECT_FALSE(bannerUp()) << "the menu of the next attempt has none";

    UI::Instance()->GamePlay();
    Steps(30);
    mc::Instance()->Win();
    ASSERT_TRUE(WaitFor([&] { return bannerUp() && Anywhere("continueBTN")->activeInHierarchy(); }, 6.0f));
    EXPECT_TRUE(clear("continueBTN"));
    Tap(Anywhere("continueBTN"));
    Steps(30);
    EXPECT_FALSE(bannerUp());

    // A player who bought the removal of ads meets no banner.
    BaseProfile::isNoAds = true;
    PlayAndDie();
    EXPECT_FALSE(WaitFor(bannerUp, 3.0f));
}

TEST_F(AdFlows, StaminaComesBackOnTimeAndAClockPutBackADayNeitherStallsItNorPays) {
    Launch("none");
    const int R = Config::Instance().value(Config::RespiritTime);
    BaseProfile::setPrefs("spirit", 3);
    Steps(2);
    engine::Clock::Advance(R + 1);
    Steps(2);
    EXPECT_EQ(Base::currentSpirit, 4);

    // Back a day: the countdown starts from now instead of waiting a day.
    engine::Clock::Advance(-86400);
    Steps(2);
    EXPECT_EQ(Base::currentSpirit, 4);
    engine::Clock::Advance(R + 1);
    Steps(2);
    EXPECT_EQ(Base::currentSpirit, 5);
}

TEST_F(AdFlows, AStaminaPointThatComesDuringARevivingVideoLeavesTheReviveToTheVideo) {
    Launch("sim:fill=1,latency=0.5,video=5,skip=0");
    PlayAndDie();
    ASSERT_TRUE(WaitFor([] { return On("btnRevive"); }, 3.0f));
    // Out of stamina, with the next point two seconds into the video.
    const int R = Config::Instance().value(Config::RespiritTime);
    BaseProfile::setPrefs("spirit", 0);
    Settings::SetString("LastSpiritAddTime", engine::Clock::Now().AddSeconds(2 - R).ToStoredText());
    const engine::Ref<mc> ball(mc::Instance());
    const RewardedCounts before = RewardedAds::counts;
    Tap(Anywhere("btnRevive"));
    ASSERT_TRUE(AdUp());
    ASSERT_TRUE(WaitFor([] { return !AdUp(); }, 8.0f));
    Steps(30);
    EXPECT_EQ(RewardedAds::counts.granted, before.granted + 1);
    EXPECT_EQ(Base::currentSpirit, 1) << "the point came all the same";
    ASSERT_TRUE(ball.get()) << "the scene was reloaded under the video";
    EXPECT_EQ(mc::stat, PLAYING);
    EXPECT_TRUE(ball->isActive) << "revived";
}

TEST_F(AdFlows, AHellStagePressedWithoutStaminaSpendsNoTicketAndLeavesNoHellStateBehind) {
    Settings::SetInt("currentLevel", 19);
    Launch("none");
    BaseProfile::setPrefs("spirit", 0);
    Steps(2);
    UI* ui = UI::Instance();
    ui->showHellModeBox();
    Steps(3);
    const int tickets = Base::currentTickets;
    engine::GameObject* stage = Anywhere("stage1");
    ASSERT_NE(stage, nullptr);
    Tap(stage);
    EXPECT_EQ(Base::currentTickets, tickets);
    EXPECT_EQ(Settings::GetInt("currentTickets", 3), tickets);
    EXPECT_EQ(Base::GameMode, 0);
    EXPECT_EQ(Settings::GetInt("crazyStat", 0), 0) << "the next scene must not reopen the hell box";
    EXPECT_TRUE(ui->messagebox->activeSelf());
    EXPECT_EQ(ui->messageText->GetComponent<engine::Text>()->text, LanguageLocalizationManager::Text("NOSPIRIT"));
}

TEST_F(AdFlows, SevenLoginDaysInARowThenAnEighthAndNoneForAClockPutBack) {
    for (int day = 1; day <= 8; ++day) {
        Launch("none", "2027-01-0" + std::to_string(day) + "T09:00");
        EXPECT_EQ(Base::rewardsTimes, day);
        EXPECT_EQ(Settings::GetInt("rewardsTimes", 0), day);
        Quit();
    }
    // A second launch on the eighth day and one on the clock put back a day count nothing.
    const int stamina = Settings::GetInt("currentSpirit", 0);
    for (const char* clock : {"2027-01-08T20:00", "2027-01-07T09:00"}) {
        Launch("none", clock);
        EXPECT_EQ(Base::rewardsTimes, 8) << clock;
        EXPECT_EQ(Base::currentSpirit, stamina) << clock;
        Quit();
    }
}

TEST_F(AdFlows, AGameLeftOpenOnTheMenuOverMidnightBeginsTheNewDayThere) {
    Launch("none", "2027-01-03T23:59:30");
    Activity7dayPanel* daily = engine::FindObjectOfType<Activity7dayPanel>();
    ASSERT_NE(daily, nullptr);
    daily->Claim();
    Steps(2);
    ASSERT_FALSE(daily->menuBadge->activeSelf());
    const int stamina = Base::currentSpirit;
    Steps(60 * 60);
    EXPECT_EQ(Base::rewardsTimes, 2);
    const int bonus = M_7dayShowCheck::BonusOf(game::Config::Instance().loginrewardsdata(), 2).spirit;
    EXPECT_EQ(Base::currentSpirit, stamina + bonus);
    EXPECT_TRUE(daily->menuBadge->activeSelf()) << "the second day's reward waits";
}

TEST_F(AdFlows, TheTimedOfferCountsOnAcrossARestartOfTheGame) {
    engine::Store::SetAvailable(true);  // its bundles are sold for real money
    Settings::SetInt(GiftOfferKeys::kUnlocked, 1);
    Launch("none");
    engine::GameObject* offer = Anywhere("giftOffer");
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    Steps(600);
    Quit();
    // Closing the game stores the time shown to the last frame.
    const float before = Settings::GetFloat(GiftOfferKeys::kTimePass, 0.0f);
    EXPECT_GE(before, 10.0f);

    // Shown before: this time the player opens it from the menu.
    Launch("none");
    Tap(Anywhere("giftOfferEntry"));
    offer = Anywhere("giftOffer");
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    Steps(60);
    // It goes on from where it stood, a second later; the store is at most a second behind.
    const float after = offer->GetComponent<TimeCountDownShowGift>()->nTimePass;
    EXPECT_NEAR(after, before + 1.0f, 0.1f);
    EXPECT_GE(Settings::GetFloat(GiftOfferKeys::kTimePass, 0.0f), after - 1.0f);
    EXPECT_EQ(offer->GetComponent<TimeCountDownShowGift>()->timeLeft->text,
              "00:14:" + std::to_string(59 - int(after)));
}

}  // namespace
