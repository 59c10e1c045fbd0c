// The seven-day rewards on the real scene: the day cells dressed for a login day, the repeating
// reward after the seventh day, claiming today's reward once, and the panel that opens by itself on
// the first start of a day with a reward waiting.
#include "meta_fixture.h"
#include "screens/SevenDayRewards.h"

namespace meta_test {
namespace {

using game::Acitivity7DayInit;
using game::Activity7dayPanel;
using game::Base;

class SevenDayTest : public MetaTest {
protected:
    static Activity7dayPanel& Panel() { return *engine::FindObjectOfType<Activity7dayPanel>(true); }
    static GameObject* DayCell(int day) {
        return Widget("7day")->FindDeep(std::to_string(day))->FindChild("cell");
    }
    // What a cell shows: its mask, its claimed stamp and today's highlight.
    static std::string Look(int day) {
        GameObject* c = DayCell(day);
        std::string look;
        look += c->FindChild("mengban")->activeSelf() ? "mask " : "";
        look += c->FindChild("picHasGot")->activeSelf() ? "stamp " : "";
        look += c->FindChild("nice")->activeSelf() ? "today " : "";
        return look;
    }
    // The panel opened on login day `day` with its reward still to take.
    void OpenOnDay(int day) {
        LoadGame();
        Base::rewardsTimes = day;
        engine::Settings::SetInt(Activity7dayPanel::kClaimDayKey, 0);
        Panel().Open();
    }
};

TEST_F(SevenDayTest, TheDaysBeforeTodayAreStampedAndTheOnesAfterMasked) {
    OpenOnDay(3);
    const char* looks[] = {"mask stamp ", "mask stamp ", "today ", "mask ", "mask ", "mask ", "mask "};
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(Look(d), looks[d - 1]) << "day " << d;
    EXPECT_EQ(TextOf(DayCell(1)->FindChild("Text_has_get")), L("X_DAY", "1"));
    EXPECT_EQ(TextOf(DayCell(1)->FindChild("HasNotGet/Text_has_not_get")), L("X_DAY", "1"));
    EXPECT_EQ(TextOf(DayCell(7)->FindChild("Text_has_get")), L("7_DAY", "7"));
    // Revive money of day 3 in the table, and its stamina beside it.
    EXPECT_EQ(TextOf(DayCell(3)->FindChild("count")), "x2");
    EXPECT_EQ(TextOf(DayCell(3)->FindChild("countSpirit")), "x10");
}

TEST_F(SevenDayTest, AfterTheSeventhDayTheLastCellOffersTheRepeatingReward) {
    struct Case {
        const char* signLoopDate;  // "" for never, "today", "yesterday" or "next week" (clock put back)
        const char* look;
        float button;  // the repeating-reward button's grey level
        bool due;
    };
    const Case cases[] = {
        {"", "today ", 1.0f, true},
        {"yesterday", "today ", 1.0f, true},
        {"today", "mask stamp ", 137.0f / 255.0f, false},
        {"next week", "mask stamp ", 137.0f / 255.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SignLoopDate ") + c.signLoopDate);
        const std::string when = std::string(c.signLoopDate) == "today" ? Day(2024, 3, 9, 8).ToGeneralText()
                                 : std::string(c.signLoopDate) == "yesterday"
                                     ? Day(2024, 3, 8, 23).ToGeneralText()
                                 : std::string(c.signLoopDate) == "next week" ? Day(2024, 3, 16, 8).ToGeneralText()
                                                                              : "";
        engine::Settings::SetString("SignLoopDate", when);
        Acitivity7DayInit::loopGet = false;
        OpenOnDay(9);
        EXPECT_EQ(Look(7), c.look);
        for (int d = 1; d <= 6; ++d) EXPECT_EQ(Look(d), "mask stamp ") << "day " << d;
        EXPECT_FLOAT_EQ(Widget("7day")->FindChild("C/button")->GetComponent<engine::Image>()->color.r,
                        c.button);
        EXPECT_EQ(Acitivity7DayInit::loopGet, c.due);
        EXPECT_EQ(Activity7dayPanel::DueEntry(engine::Clock::Now()).has_value(), c.due);
        if (c.due) {
            EXPECT_EQ(TextOf(DayCell(7)->FindChild("count")), "x2");
        }
        EXPECT_EQ(TextOf(DayCell(7)->FindChild("Text_has_get")), L("DAILY_PRIZE"));
    }
    // The stamp after today was brought back to today: the next day opens the reward again.
    EXPECT_EQ(engine::DateTime::ParseGeneralText(engine::Settings::GetString("SignLoopDate", ""))->date(),
              engine::Clock::Now().date());
}

TEST_F(SevenDayTest, TodaysRewardIsClaimedOnce) {
    OpenOnDay(3);
    const int revive = Base::currentReverseMoney, spirit = Base::currentSpirit;
    auto* claim = Widget("7day")->FindDeep("button")->GetComponent<engine::Button>();
    ASSERT_TRUE(claim->interactable);
    Tap(claim->gameObject());
    EXPECT_EQ(Base::currentReverseMoney, revive + 2);
    EXPECT_EQ(Base::currentSpirit, spirit + 10);
    EXPECT_EQ(engine::Settings::GetInt(Activity7dayPanel::kClaimDayKey, 0), 3);
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(Look(3), "stamp today ");
    // A second press, or a second claim the same day, gives nothing.
    EXPECT_FALSE(Panel().Claim());
    EXPECT_EQ(Base::currentReverseMoney, revive + 2);
    // The next login day has its own reward.
    Base::rewardsTimes = 4;
    EXPECT_EQ(Activity7dayPanel::DueEntry(engine::Clock::Now()), 3);
}

TEST_F(SevenDayTest, ADayWhoseRewardWasNotTakenWearsNoStamp) {
    OpenOnDay(1);
    ASSERT_TRUE(Panel().Claim());
    // Login day 2 went by without a claim.
    Base::rewardsTimes = 3;
    Panel().Refresh();
    EXPECT_EQ(Look(1), "mask stamp ");
    EXPECT_EQ(Look(2), "mask ");
    EXPECT_EQ(Look(3), "today ");
    ASSERT_TRUE(Panel().Claim());
    EXPECT_EQ(Look(3), "stamp today ");
    // A profile that took its rewards before each day was recorded: the days up to its last claim
    // count as taken.
    engine::Settings::DeleteKey(Activity7dayPanel::kClaimedDaysKey);
    engine::Settings::SetInt(Activity7dayPanel::kClaimDayKey, 2);
    Base::rewardsTimes = 4;
    ASSERT_TRUE(Panel().Claim());
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(Look(d), d < 3 ? "mask stamp " : "mask ") << "day " << d;
}

TEST_F(SevenDayTest, TheRepeatingRewardComesBackEachDay) {
    OpenOnDay(10);
    ASSERT_TRUE(Panel().Claim());
    EXPECT_FALSE(Panel().Claim());
    EXPECT_EQ(Look(7), "mask stamp ");
    engine::Clock::Set(Day(2024, 3, 10, 0, 5));
    EXPECT_EQ(Activity7dayPanel::DueEntry(engine::Clock::Now()), 7);
}

TEST_F(SevenDayTest, TheMenuEntryIsMarkedWhileARewardWaits) {
    LoadGame();
    EXPECT_EQ(Base::rewardsTimes, 1);
    EXPECT_FALSE(Shown(Widget("7day")));
    GameObject* entry = Widget("dailyButton");
    EXPECT_TRUE(Shown(entry->FindChild("badge")));
    Tap(entry);
    EXPECT_TRUE(Shown(Widget("7day")));
    EXPECT_EQ(engine::Settings::GetString("7dayUIOpenTime"), Day(2024, 3, 9).ToGeneralText());
    ASSERT_TRUE(Panel().Claim());
    Tap(Widget("7day")->FindDeep("close"));
    EXPECT_FALSE(Shown(Widget("7day")));
    EXPECT_FALSE(Shown(entry->FindChild("badge")));

    // Later the same day nothing waits; the next day the mark is back.
    engine::Clock::Set(Day(2024, 3, 9, 18));
    engine::SceneManager::LoadSceneNow("game");
    Frame();
    EXPECT_FALSE(Shown(Widget("dailyButton")->FindChild("badge")));
    engine::Clock::Set(Day(2024, 3, 10, 9));
    engine::SceneManager::LoadSceneNow("game");
    Frame();
    EXPECT_EQ(Base::rewardsTimes, 2);
    EXPECT_TRUE(Shown(Widget("dailyButton")->FindChild("badge")));
}

}  // namespace
}  // namespace meta_test
