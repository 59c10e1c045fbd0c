// Stamina comes back over real time: one point per RespiritTime seconds below SpiritMax, the time to
// the next point on screen, "MAX" at the cap, whole points only, and a player stuck at zero after a
// death is put back to the start when a point arrives.
#include "screens/TiliUpdate.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::TiliUpdate;
namespace Settings = engine::Settings;

class Stamina : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        R = game::Config::Instance().value(game::Config::RespiritTime);
        M = game::Config::Instance().value(game::Config::SpiritMax);
        GameObject* g = GameObject::Create("tili");
        time = GameObject::Create("time", g)->AddComponent<engine::Text>();
        count = GameObject::Create("count", g)->AddComponent<engine::Text>();
        tili = g->AddComponent<TiliUpdate>();
        tili->timeText = time;
        tili->countText = count;
    }
    void SetStamina(int n) { game::BaseProfile::setPrefs("spirit", n); }
    std::string Anchor() const { return Settings::GetString("LastSpiritAddTime", "null"); }

    int R = 0, M = 0;
    TiliUpdate* tili = nullptr;
    engine::Text* time = nullptr;
    engine::Text* count = nullptr;
};

TEST_F(Stamina, CountdownAndWholePointsFromTheStoredAnchor) {
    ASSERT_EQ(R, 300);
    SetStamina(5);
    Frame();
    EXPECT_EQ(Anchor(), "2024-03-09   12:00:00") << "the first frame below the cap starts the countdown";
    EXPECT_EQ(time->text, "05:00");

    struct Step {
        int advance;  // seconds since the last step
        const char* shown;
        int stamina;
    };
    // 75 s in: 03:45; at exactly R nothing yet; a second later a point, and the countdown starts over.
    for (const Step& s : {Step{75, "03:45", 5}, Step{225, "00:00", 5}, Step{1, "00:00", 6}, Step{0, "05:00", 6}}) {
        engine::Clock::Advance(s.advance);
        Frame();
        EXPECT_EQ(time->text, s.shown) << "after +" << s.advance;
        EXPECT_EQ(game::Base::currentSpirit, s.stamina) << "after +" << s.advance;
    }
    EXPECT_EQ(Anchor(), "2024-03-09   12:05:01");
    EXPECT_EQ(count->text, "6");

    // Away for 905 s: three points at once, the 5 s beyond them are lost.
    engine::Clock::Advance(905);
    Frame();
    EXPECT_EQ(game::Base::currentSpirit, 9);
    EXPECT_EQ(Anchor(), "2024-03-09   12:20:06");
    engine::Clock::Advance(1);
    Frame();
    EXPECT_EQ(time->text, "04:59");
}

TEST_F(Stamina, AtTheCapTheTimerShowsMaxAndTheCountdownStops) {
    SetStamina(M - 1);
    Frame();
    engine::Clock::Advance(10 * R);
    Frame();
    EXPECT_EQ(game::Base::currentSpirit, M) << "regeneration stops at the cap";
    Frame();
    EXPECT_EQ(time->text, L("MAX"));
    EXPECT_EQ(Anchor(), "null");

    // Spending one point starts a full countdown at the next frame.
    SetStamina(M - 1);
    engine::Clock::Advance(42);
    Frame();
    EXPECT_EQ(time->text, "05:00");
    EXPECT_EQ(Anchor(), game::UI::toString(engine::Clock::Now()));
}

TEST_F(Stamina, AnAnchorInTheFutureCountsFromNowAndAStoredTextMustBeADateTime) {
    // The clock was put back a day (or the time zone changed): waiting for the stored time would
    // stall the regeneration for a day.
    SetStamina(3);
    Settings::SetString("LastSpiritAddTime", "2024-03-10   12:00:00");
    Frame();
    EXPECT_EQ(time->text, "05:00");
    EXPECT_EQ(Anchor(), game::UI::toString(engine::Clock::Now()));
    engine::Clock::Advance(R + 1);
    Frame();
    EXPECT_EQ(game::Base::currentSpirit, 4);

    // A damaged anchor restarts the countdown instead of stopping regeneration.
    Settings::SetString("LastSpiritAddTime", "yesterday");
    Frame();
    EXPECT_EQ(Anchor(), game::UI::toString(engine::Clock::Now()));
    EXPECT_EQ(time->text, "05:00");
}

TEST(StaminaCountdown, ShowsMinutesAndSecondsNeverBelowZero) {
    EXPECT_EQ(TiliUpdate::Countdown(6000), "100:00");
    EXPECT_EQ(TiliUpdate::Countdown(225), "03:45");
    EXPECT_EQ(TiliUpdate::Countdown(0), "00:00");
    EXPECT_EQ(TiliUpdate::Countdown(-5), "00:00");
    EXPECT_EQ(TiliUpdate::Countdown(-65), "00:00");
}

}  // namespace
}  // namespace screens_test
