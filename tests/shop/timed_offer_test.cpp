// The timed gift offer: the countdown over display time kept across launches, the close button, the
// two reminder marks and the end of the offer.
#include <limits>

#include "shop/TimeCountDownShowGift.h"
#include "shop_fixture.h"

using namespace game;
using namespace shop_test;
namespace keys = game::GiftOfferKeys;

namespace {

// Each case runs on one cycle: Open builds the panel with its countdown, Frame advances the clock,
// and the checks read the labels or the stored keys. Settings outlive a reset of the world, so
// resetting the world alone plays a new launch, while swapping in a fresh memory backend as well
// gives a player with no history. The panel pointers belong to the latest Open, which has to run
// again after a reset before they are used.
class TimedOffer : public ShopTest {
protected:
    // The offer's bundles are sold for real money: a target with a store.
    void SetUp() override {
        ShopTest::SetUp();
        engine::Store::SetAvailable(true);
    }
    // Zero means "leave the store as it is", not "store zero": a second Open() therefore picks up
    // whatever the previous panel saved. The seed is written before the component exists, so its
    // first read already finds it.
    void Open(float storedSeconds = 0.0f) {
        if (storedSeconds > 0.0f) engine::Settings::SetFloat(keys::kTimePass, storedSeconds);
        panel = engine::GameObject::Create("giftOffer");
        countdown = panel->AddComponent<TimeCountDownShowGift>();
        for (auto* slot : {&countdown->timeLeft, &countdown->timeLeft2, &countdown->timeLeft3})
            *slot = Child(panel, "time")->AddComponent<engine::Text>();
        close = Child(panel, "close");
        countdown->_close = close;
    }
    std::string Shown() const { return countdown->timeLeft->text; }

    engine::GameObject* panel = nullptr;
    engine::GameObject* close = nullptr;
    TimeCountDownShowGift* countdown = nullptr;
};

TEST_F(TimedOffer, FirstShowingCountsDownFromFifteenMinutes) {
    Open();
    Frame(1.0f / 60.0f);
    // 900 - 1/60 leaves 899.98 s, and the fraction is dropped: 899 s is 14 min 59 s.
    EXPECT_EQ(Shown(), "00:14:59");
    EXPECT_EQ(countdown->timeLeft2->text, Shown());
    EXPECT_EQ(countdown->timeLeft3->text, Shown());
}

// The display time is kept across launches without a disk write per frame: once a second, and
// whenever the panel goes away.
TEST_F(TimedOffer, DisplayTimeIsStoredEverySecondAndWhenThePanelCloses) {
    Open();
    // The default of -1 tells a key never written from a stored zero.
    auto stored = [] { return engine::Settings::GetFloat(keys::kTimePass, -1.0f); };
    // 1/32 s is exact in binary, so the sums carry no rounding: 30 frames make 0.9375 s and the
    // next two reach 1.0 exactly.
    for (int i = 0; i < 30; ++i) Frame(1.0f / 32.0f);
    EXPECT_EQ(stored(), -1.0f) << "under a second: nothing written yet";
    for (int i = 0; i < 2; ++i) Frame(1.0f / 32.0f);
    EXPECT_FLOAT_EQ(stored(), 1.0f);
    // Half a second more brings the time to 1.5 s, short of the next write, so the store still
    // holds 1.0.
    for (int i = 0; i < 16; ++i) Frame(1.0f / 32.0f);
    EXPECT_FLOAT_EQ(stored(), 1.0f);
    // No frame follows, so the write has to happen in the deactivation itself.
    panel->SetActive(false);
    EXPECT_FLOAT_EQ(stored(), 1.5f) << "closing the panel keeps every bit of the time shown";
}

TEST_F(TimedOffer, CloseButtonIsThereFromTheFirstFrame) {
    Open();
    Frame(1.0f / 60.0f);
    EXPECT_TRUE(close->activeSelf());
}

TEST_F(TimedOffer, EachReminderMarkRaisesTheFlagOnce) {
    struct Case {
        const char* what;
        float stored, step;
        int flag, mark300, mark600;
    };
    // The two marks treat their limits differently: 299.75 + 0.25 = 300 does not count, 599.75 +
    // 0.25 = 600 does. Reaching 600 leaves the 300 mark unset.
    const Case cases[] = {
        {"exactly 300 is no mark yet", 299.75f, 0.25f, 0, 0, 0},
        {"just past 300", 299.9f, 0.25f, 1, 1, 0},
        {"exactly 600 is the second mark", 599.75f, 0.25f, 1, 0, 1},
        {"before 300 nothing", 100.0f, 0.25f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Get().Reset();
        // Marks left by the case before would spoil the next one: the third expects mark300 to be
        // 0 after the second has set it.
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        Open(c.stored);
        Frame(c.step);
        EXPECT_EQ(engine::Settings::GetInt(keys::kShowFlag, 0), c.flag);
        EXPECT_EQ(engine::Settings::GetInt(keys::kTimeOut300, 0), c.mark300);
        EXPECT_EQ(engine::Settings::GetInt(keys::kTimeOut600, 0), c.mark600);
    }
    // Once the win flow has cleared the flag, the mark already passed does not raise it again.
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    Open(299.9f);
    Frame(0.25f);
    // Without this the last check would also pass if the flag had never been raised.
    ASSERT_EQ(engine::Settings::GetInt(keys::kShowFlag, 0), 1);
    engine::Settings::SetInt(keys::kShowFlag, 0);
    // The time is now 300.4 s, still past 300; only the stored mark keeps the flag down.
    Frame(0.25f);
    EXPECT_EQ(engine::Settings::GetInt(keys::kShowFlag, 0), 0);
}

TEST_F(TimedOffer, CountdownResumesAcrossLaunches) {
    Open(120.0f);
    Frame(0.25f);
    // 900 - 120.25 = 779.75 s, shown as 12 min 59 s.
    EXPECT_EQ(Shown(), "00:12:59");
    // A new launch: the scene and the panel are built again from the stored time.
    engine::World::Get().Reset();
    Open();
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    // 120.25 + 4 * 0.25: the first launch's quarter second was saved too, though no full second
    // had passed.
    EXPECT_FLOAT_EQ(countdown->nTimePass, 121.25f);
    EXPECT_EQ(Shown(), "00:12:58");
}

TEST_F(TimedOffer, OfferEndsAfterFifteenMinutesOrABundle) {
    struct Case {
        const char* what;
        float stored;
        int bundle;  // purchase counter set, or -1
    };
    // The bundle cases start at 10 s, so running out of time cannot be what ends them.
    const Case cases[] = {
        {"past 900 seconds", 900.0f, -1},
        {"bundle 12 bought", 10.0f, 12},
        {"bundle 18 bought", 10.0f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Get().Reset();
        engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
        // These are static fields, which neither the new world nor the new backend clears.
        BaseProfile::ResetFields();
        if (c.bundle >= 0) Base::setShopData(c.bundle, 1);
        Open(c.stored);
        Frame(0.1f);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(Shown(), LanguageLocalizationManager::Text("LAST_CHANCE"));
        // Pins the wording itself, since the line above compares two results of the same lookup.
        EXPECT_EQ(LanguageLocalizationManager::Text("LAST_CHANCE"), "The last chance");
        EXPECT_EQ(engine::Settings::GetInt(keys::kTimeOut, 0), 1);
        EXPECT_EQ(engine::Settings::GetInt(keys::kShowFlag, 0), 1);
        EXPECT_FALSE(TimeGiftOffer::Running());
    }
}

TEST_F(TimedOffer, OfferIsDueWhenUnlockedAndNeverShownOrFlagged) {
    BuildPanel(GiftTable({{.nid = 12, .coin = 500, .limit = 1, .usemoney = "0.99"},
                          {.nid = 18, .coin = 2000, .limit = 1, .usemoney = "9.99"}}));
    EXPECT_FALSE(TimeGiftOffer::Due()) << "locked below the gift level";
    engine::Settings::SetInt(keys::kUnlocked, 1);
    EXPECT_TRUE(TimeGiftOffer::Due()) << "unlocked, never shown";
    engine::Store::SetAvailable(false);
    EXPECT_FALSE(TimeGiftOffer::Due()) << "nothing of it can be bought without a store";
    engine::Store::SetAvailable(true);
    // A stored time means the offer has been shown, so being unlocked is no longer enough.
    engine::Settings::SetFloat(keys::kTimePass, 42.0f);
    EXPECT_FALSE(TimeGiftOffer::Due());
    engine::Settings::SetInt(keys::kShowFlag, 1);
    EXPECT_TRUE(TimeGiftOffer::Due()) << "a reminder mark";
    // The flag is still 1 here: the end of the offer outranks a reminder.
    engine::Settings::SetInt(keys::kTimeOut, 1);
    EXPECT_FALSE(TimeGiftOffer::Due()) << "ended";
}

TEST_F(TimedOffer, AStoredTimeOutOfRangeIsBroughtBackAtTheNextStart) {
    // Below zero the countdown showed more than fifteen minutes and never ended; past an int's
    // seconds the time left could not be written.
    struct Case {
        // The upper bound of 86400 lies far beyond the 900 s of the offer, so a huge value still
        // counts as run out. NaN compares false with everything and needs its own way to 0.
        float stored, kept;
    } cases[] = {{-50.0f, 0.0f},
                 {120.0f, 120.0f},
                 {1e30f, 86400.0f},
                 {std::numeric_limits<float>::infinity(), 86400.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        engine::World::Get().Reset();
        engine::Settings::SetFloat(keys::kTimePass, c.stored);
        // This component, not the countdown, mends the value; it adds no display time, as 120
        // stays exactly 120 after a frame.
        engine::GameObject::Create("offer")->AddComponent<TimeGiftOffer>();
        Frame(0.1f);
        EXPECT_EQ(engine::Settings::GetFloat(keys::kTimePass, -1.0f), c.kept) << c.stored;
    }
}

TEST(TimedOfferClock, FormatsHoursMinutesSeconds) {
    // 895 = 14 * 60 + 55 and 3725 = 3600 + 2 * 60 + 5; a negative time is shown as zero.
    EXPECT_EQ(TimeCountDownShowGift::Clock(895), "00:14:55");
    EXPECT_EQ(TimeCountDownShowGift::Clock(3725), "01:02:05");
    EXPECT_EQ(TimeCountDownShowGift::Clock(-3), "00:00:00");
}

}  // namespace
