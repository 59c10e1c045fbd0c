// The death screen in a real run: the revive priced in revive coins (paid only with coins held, and
// saved), the video controls that stay disabled while the shipped service has no video, the revive
// after a video watched to the end, the restart control a second later, and the stamina timer that
// restarts a player stuck at zero once no box stands over the screen.
#include <functional>

#include "platform/physics/rigidbody.h"
#include "screens/TiliUpdate.h"
#include "screens_fixture.h"
#include "shop/ShopPanels.h"

namespace screens_test {
namespace {

namespace Settings = engine::Settings;

class Death : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadGame();
        ball = game::mc::Instance();
        ASSERT_NE(ball, nullptr);
        // Into play as the start control leads there.
        game::Base::currentSpirit = 10;
        Ui().GamePlay();
        Frames(30);
        ASSERT_EQ(game::mc::stat, game::PLAYING);
    }
    void Die() {
        game::mc::score = 42;
        ball->Fail();
        Frames(int(game::mc::kDeathMomentSeconds * 60.0f) + 1);
    }
    engine::Button* Control(const char* name) { return Widget(name)->GetComponent<engine::Button>(); }
    game::mc* ball = nullptr;
};

TEST_F(Death, VideoControlsStayDisabledWithoutAVideoAndRestartComesASecondLater) {
    Die();
    EXPECT_TRUE(Shown(ball->restartMenu));
    EXPECT_FALSE(Shown(Ui().InfoBox));
    EXPECT_EQ(TextOf("nowScore"), "42");
    EXPECT_EQ(TextOf(Ui().reviveCountText), "x1");
    EXPECT_FALSE(Control("btnRevive")->interactable);
    EXPECT_FALSE(Control("restartADBTN")->interactable);
    EXPECT_FALSE(game::UnAdsManager::instance->firstTime) << "the first run since launch is over";

    // Pressing the disabled video revive changes nothing.
    Ui().Revive(false);
    EXPECT_EQ(game::mc::stat, game::DEAD);

    EXPECT_FALSE(Shown(ball->restartBTN));
    Frames(62);
    EXPECT_TRUE(Shown(ball->restartBTN));
    Click(ball->restartBTN.get());
    EXPECT_EQ(game::mc::stat, game::WAITTING);
    EXPECT_EQ(game::Base::currentSpirit, 9) << "a restart costs stamina";
}

TEST_F(Death, ReviveForCoinsIsPaidFromTheBalanceAndSaved) {
    Die();
    // No coins: the control says so and the ball stays dead.
    game::BaseProfile::setPrefs("revivemoney", 0);
    Click(Widget("reviveBTN"));
    EXPECT_EQ(game::mc::stat, game::DEAD);
    EXPECT_TRUE(Shown(Ui().messagebox));
    EXPECT_EQ(TextOf(Ui().messageText), L("NOT_ENOUGH_REVIVE"));
    Ui().CloseMessageBox(0);
    Ui().reviveWIthReviveMoney(1);
    EXPECT_EQ(game::Base::currentReverseMoney, 0) << "never below zero";
    EXPECT_EQ(game::mc::stat, game::DEAD);

    game::BaseProfile::setPrefs("revivemoney", 3);
    Click(Widget("reviveBTN"));
    EXPECT_EQ(game::mc::stat, game::PLAYING);
    EXPECT_FALSE(Shown(ball->restartMenu));
    EXPECT_TRUE(Shown(Ui().InfoBox));
    EXPECT_EQ(game::Base::currentReverseMoney, 2);
    EXPECT_EQ(Settings::GetInt("revivemoney", -1), 2) << "the payment is saved";
    EXPECT_EQ(TextOf(Ui().ReviveCount), "2");

    // The next death asks one coin more.
    Frames(10);
    Die();
    EXPECT_EQ(TextOf(Ui().reviveCountText), "x2");
}

TEST_F(Death, AVideoWatchedToTheEndRevivesAndTheControlWaitsForTheNext) {
    auto service = std::make_unique<FillingAds>();
    FillingAds* ads = service.get();
    engine::Ads::Set(std::move(service));
    Die();
    EXPECT_TRUE(Control("restartADBTN")->interactable) << "the video the death asked for has loaded";

    Control("btnRevive")->interactable = true;
    ads->fill = false;  // the next video will not come
    Click(Widget("btnRevive"));
    EXPECT_EQ(game::mc::stat, game::PLAYING);
    EXPECT_FALSE(Control("btnRevive")->interactable);
    EXPECT_EQ(ads->shows, 1);
}

// The first death close to the finish (from ReviveRate percent of the tower on) brings the revive
// guide up once ever, with how far the run got; its video revives.
TEST_F(Death, TheFirstDeathCloseToTheFinishGuidesToAVideoReviveOnce) {
    engine::Ads::Set(std::make_unique<FillingAds>());
    const int last = ball->PlatformCount() - 1;
    const int from = game::Config::Instance().value(game::Config::ReviveRate);
    ASSERT_GE(last, 5);
    ASSERT_TRUE(from >= 1 && from <= 100);
    GameObject* guide = Widget("reviveGuide");
    ASSERT_NE(guide, nullptr);

    ball->currentPlayformId = last * (from - 10) / 100;
    Die();
    EXPECT_FALSE(Shown(guide)) << "short of the mark";
    ball->Revive();
    Frames(2);

    ball->currentPlayformId = last - 1;
    Die();
    ASSERT_TRUE(Shown(guide));
    EXPECT_EQ(TextOf("per"), std::to_string((last - 1) * 100 / last) + "%");
    EXPECT_EQ(Settings::GetInt("PlayerFirst80PerDie", 0), 1);
    Click(Widget("guideRevive"));
    EXPECT_EQ(game::mc::stat, game::PLAYING);
    EXPECT_FALSE(Shown(guide));

    ball->currentPlayformId = last - 1;
    Die();
    EXPECT_FALSE(Shown(guide)) << "once ever";
}

TEST_F(Death, ARestartPaidByAVideoCostsNoStamina) {
    engine::Ads::Set(std::make_unique<FillingAds>());
    Die();
    const int before = game::Base::currentSpirit;
    Click(Widget("restartADBTN"));
    EXPECT_EQ(game::mc::stat, game::WAITTING);
    EXPECT_EQ(game::Base::currentSpirit, before);
}

// The restart waits for a box the player has open over the death screen, and comes when it is closed.
TEST_F(Death, AStaminaPointRestartsAPlayerStuckAtZeroOnceNothingStandsOverTheDeathScreen) {
    struct Box {
        const char* name;
        std::function<void()> open, close;
        std::function<bool()> shown;
    } boxes[] = {
        {"none", nullptr, nullptr, nullptr},
        // A revive the coins do not cover says so.
        {"message", [this] { Click(Widget("reviveBTN")); }, [this] { Click(Ui().messageClose.get()); },
         [] { return Shown(Ui().messagebox); }},
        {"shop",
         [] {
             Ui().OpenGiftBox(1);
             Ui().shopShowControll->ShowShop(1);
         },
         [] { Ui().CloseGiftBox(1); }, [] { return Shown(Ui().shopShowControll->gameObject()); }},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        TearDown();
        SetUp();
        Die();
        game::BaseProfile::setPrefs("spirit", 0);
        game::Base::currentReverseMoney = 0;
        Frame();
        ASSERT_EQ(game::Base::currentSpirit, 0);
        if (box.open) box.open();
        Frame();
        const int sessions = Settings::GetInt("sessionsCount", 0);
        engine::Clock::Advance(game::Config::Instance().value(game::Config::RespiritTime) + 1);
        Frame();
        if (box.open) {
            EXPECT_EQ(game::mc::stat, game::DEAD) << "not restarted under the box";
            ASSERT_TRUE(box.shown());
            box.close();
            Frame();
        }
        // The point comes and the restart it was waited for does not spend it.
        EXPECT_EQ(game::mc::stat, game::WAITTING);
        EXPECT_EQ(game::Base::currentSpirit, 1);
        EXPECT_EQ(Settings::GetInt("sessionsCount", 0), sessions + 1) << "restarted once";
    }
}

}  // namespace
}  // namespace screens_test
