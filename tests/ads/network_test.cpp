// The simulated ad network as the game meets it through the service interface: its settings text,
// reports that come only on later frames and after their latency, fills, no fills, timeouts, a
// network that cannot start, shows that end, are skipped or fail, the player's own close of a house
// card, and the banner. Also the wall clock's option text and a clock started from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/ads.h"
#include "platform/services/ads_sim.h"

namespace {

namespace Ads = engine::Ads;

// Steps a simulated ad network by hand through the service interface. Install builds a network
// from its settings text and makes it the current service, and Run moves the clock and the world
// on together so that its reports can arrive. Recording and Watching turn those reports into short
// strings in one shared log, so a test can compare loads, shows and failures in the order they
// came. The log keeps growing within a test, which is why a new scenario clears it first. The
// clock tests at the end use plain TEST and touch only the time functions.
class Network : public ::testing::Test {
protected:
    void SetUp() override {
        // World and Time are global, so what an earlier test left there would leak in. The fixture
        // is built anew for each test, so now_ starts at 0 along with the reset clock.
        engine::World::Get().Reset();
        engine::Time::Reset();
    }
    // The listeners capture the fixture, so the service they were given to is taken out before the
    // fixture goes.
    void TearDown() override { Ads::Set(nullptr); }

    // A second Install in one test replaces the service, so a reference from the first must not be
    // used after it. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    Ads::Service& Install(const std::string& text) {
        std::string error;
        auto service = Ads::MakeNetwork(text, error);
        EXPECT_TRUE(service) << error;
        Ads::Set(std::move(service));
        return Ads::Get();
    }
    // Frames of 1/10 s, as many as fit in the seconds.
    void Run(float seconds) {
        // The added half rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one: 0.9 s gives about 9.5, cut to 9 frames.
        for (int i = 0; i < int(seconds * 10.0f + 0.5f); ++i) {
            now_ += 0.1;
            // The clock moves before the world's frame, so whatever runs in that frame sees the
            // new time.
            engine::Time::BeginFrame(0.1f, now_);
            engine::World::Get().Frame();
        }
    }
    // The message text of a failure is left out of the log, so tests depend on the error name and
    // not on wording.
    Ads::LoadListener Recording() {
        Ads::LoadListener l;
        l.loaded = [this](const std::string& id) { log.push_back("loaded " + id); };
        l.failed = [this](const std::string& id, Ads::LoadError e, const std::string&) {
            log.push_back(std::string("failed ") + id + " " + Ads::Name(e));
        };
        return l;
    }
    // Any ending other than Completed is logged as "skipped".
    Ads::ShowListener Watching() {
        Ads::ShowListener l;
        l.started = [this](const std::string&) { log.push_back("started"); };
        l.clicked = [this](const std::string&) { log.push_back("clicked"); };
        l.failed = [this](const std::string&, Ads::ShowError e, const std::string&) {
            log.push_back(std::string("show failed ") + Ads::Name(e));
        };
        l.completed = [this](const std::string&, Ads::ShowCompletionState s) {
            log.push_back(s == Ads::ShowCompletionState::Completed ? "completed" : "skipped");
        };
        return l;
    }
    std::vector<std::string> log;
    double now_ = 0.0;
};

TEST(NetworkSettings, TextsAreReadOrRefused) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"none", true},
        {"house", true},
        {"sim", true},
        {"sim:fill=0.7,latency=1.5,skip=0.2,seed=3", true},
        {"sim:timeout=0.1,showfail=0.5,click=1,bannerfill=0,video=4,inter=2,initfail=1", true},
        {"sim:fill=1.5", false},      // a share above 1
        {"sim:latency=-1", false},    // negative seconds
        {"sim:fil=0.5", false},       // a misspelt name
        {"sim:fill=", false},         // no number
        {"sim:fill=0.5x", false},     // not a number
        {"admob", false},             // no such network
    };
    for (const Case& c : cases) {
        std::string error;
        // Comparing the null test with ok catches both a good text refused and a bad text
        // accepted.
        EXPECT_EQ(Ads::MakeNetwork(c.text, error) != nullptr, c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    Ads::SimSettings s;
    std::string error;
    // This parser takes only the part after "sim:". The field checks mean something only if it
    // succeeded, hence the ASSERT.
    ASSERT_TRUE(Ads::ParseSimSettings("fill=0.7,latency=1.5,skip=0.2,seed=3", s, error));
    EXPECT_FLOAT_EQ(s.fill, 0.7f);
    EXPECT_FLOAT_EQ(s.latency, 1.5f);
    EXPECT_FLOAT_EQ(s.skip, 0.2f);
    EXPECT_EQ(s.seed, 3u);
}

TEST_F(Network, ALoadAnswersOnALaterFrameAfterItsLatency) {
    Ads::Service& ads = Install("sim:fill=1,latency=2");
    ads.Load("Rewarded_Android", Recording());
    EXPECT_TRUE(log.empty()) << "never inside the call that asked";
    Run(0.9f);
    EXPECT_TRUE(log.empty()) << "the shortest load takes half the latency";
    // Together with the first run this makes 3.1 s for a latency of 2. Comparing the whole log
    // also proves that the answer came once.
    Run(2.2f);
    EXPECT_EQ(log, std::vector<std::string>{"loaded Rewarded_Android"});

    // A unit already in the cache answers on the next frame, not at once.
    log.clear();
    ads.Load("Rewarded_Android", Recording());
    EXPECT_TRUE(log.empty());
    Run(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"loaded Rewarded_Android"});
}

TEST_F(Network, EmptyNetworksTimeoutsAndAFailedStart) {
    Install("sim:fill=0,latency=1").Load("Rewarded_Android", Recording());
    Run(1.6f);
    EXPECT_EQ(log, std::vector<std::string>{"failed Rewarded_Android NO_FILL"});

    log.clear();
    Install("sim:timeout=1,latency=1").Load("Rewarded_Android", Recording());
    // Stops half a second short of the limit; the next run crosses it by the same amount.
    Run(Ads::kLoadTimeoutSeconds - 0.5f);
    EXPECT_TRUE(log.empty()) << "a timeout takes its time";
    Run(1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"failed Rewarded_Android TIMEOUT"});

    log.clear();
    Ads::Service& broken = Install("sim:initfail=1,latency=0.2");
    Ads::InitializationListener init;
    init.completed = [this] { log.push_back("started"); };
    init.failed = [this](Ads::InitializationError, const std::string&) { log.push_back("start failed"); };
    broken.Initialize("game", true, init);
    // The start has failed before the load is asked for, which fixes the order of the two log
    // lines. The load still gets an answer through its own listener.
    Run(0.5f);
    broken.Load("Rewarded_Android", Recording());
    Run(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"start failed", "failed Rewarded_Android INITIALIZE_FAILED"}));
    EXPECT_FALSE(broken.isInitialized());
}

TEST_F(Network, ShowsStartThenEndWatchedOrSkippedAndFailWhenNothingIsThere) {
    Ads::Service& ads = Install("sim:latency=0.2,video=2,skip=0");
    ads.Show("Rewarded_Android", Watching());
    Run(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"show failed NOT_READY"});

    log.clear();
    ads.Load("Rewarded_Android", Recording());
    Run(0.5f);
    ads.Show("Rewarded_Android", Watching());
    // No frame runs between the two calls: the first show already occupies the service, so the
    // second is refused while the first plays on.
    ads.Show("Rewarded_Android", Watching());
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_TRUE(ads.showing()->rewarded);
    Run(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded Rewarded_Android", "started", "show failed ALREADY_SHOWING"}));
    // That is 1.6 s into a video of 2 s; the next run reaches 2.6 s and so passes its end.
    Run(1.5f);
    EXPECT_EQ(log.size(), 3u) << "still playing";
    Run(1.0f);
    EXPECT_EQ(log.back(), "completed");
    EXPECT_EQ(ads.showing(), nullptr);

    // A viewer who always closes early: the video ends skipped before its length.
    log.clear();
    Ads::Service& skipping = Install("sim:latency=0.2,video=4,skip=1,click=1");
    skipping.Load("Rewarded_Android", Recording());
    Run(0.5f);
    skipping.Show("Rewarded_Android", Watching());
    // 3.6 s is less than the 4 s video, so an ending in the log can only be an early one.
    Run(3.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded Rewarded_Android", "started", "clicked", "skipped"}));
}

TEST_F(Network, AHouseCardEndsOnlyWhenThePlayerClosesIt) {
    Ads::Service& ads = Install("house");
    struct Case {
        float watched;
        // The second case takes the default video length plus half a second, so it still means
        // "watched to the end" if that default changes.
        const char* ending;
    } cases[] = {{1.0f, "skipped"}, {Ads::HouseSettings().video + 0.5f, "completed"}};
    for (const Case& c : cases) {
        log.clear();
        // Both rounds use the same service, so each loads again before it shows.
        ads.Load("Rewarded_Android", Recording());
        Run(1.0f);
        ads.Show("Rewarded_Android", Watching());
        Run(c.watched);
        ASSERT_NE(ads.showing(), nullptr) << "a house card waits for the player";
        EXPECT_TRUE(ads.showing()->house);
        ads.CloseShowing();
        EXPECT_EQ(ads.showing(), nullptr);
        // The card is gone as soon as it is closed, but the ending is read after one more frame.
        Run(0.1f);
        EXPECT_EQ(log.back(), c.ending) << c.watched;
    }
}

TEST_F(Network, TheBannerLoadsShowsAndHides) {
    Ads::Service& ads = Install("sim:latency=0.5");
    int shown = 0, hidden = 0, loaded = 0;
    ads.ShowBanner("Banner_Android", {});
    Run(0.2f);
    EXPECT_FALSE(ads.bannerShown()) << "nothing to show before a load";
    // Set before any banner is loaded; the position must survive until the banner is shown.
    ads.SetBannerPosition(Ads::BannerPosition::TopCenter);
    ads.LoadBanner("Banner_Android", {[&] { ++loaded; }, {}});
    Run(1.0f);
    EXPECT_EQ(loaded, 1);
    ads.ShowBanner("Banner_Android", {{}, [&] { ++shown; }, [&] { ++hidden; }});
    Run(0.1f);
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_EQ(ads.bannerPosition(), Ads::BannerPosition::TopCenter);
    ads.HideBanner(false);
    Run(0.1f);
    EXPECT_FALSE(ads.bannerShown());
    // The early ShowBanner passed no callbacks, so only the second show can be counted.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);

    std::string message;
    // The slot for success is left empty: a load that worked would leave the message empty and
    // fail the check.
    Install("sim:bannerfill=0,latency=0.2").LoadBanner("Banner_Android", {{}, [&](const std::string& m) { message = m; }});
    Run(0.5f);
    EXPECT_FALSE(message.empty());
}

TEST(ClockOption, DatesAndTimesAreReadOrRefused) {
    using engine::DateTime;
    struct Case {
        const char* text;
        bool ok;
        DateTime when;
    } cases[] = {
        {"2027-01-03T09:00", true, DateTime::FromCivil(2027, 1, 3, 9, 0, 0)},
        {"2027-01-03T09:00:30", true, DateTime::FromCivil(2027, 1, 3, 9, 0, 30)},
        {"2027-01-03 23:59", true, DateTime::FromCivil(2027, 1, 3, 23, 59, 0)},
        {"2028-02-29", true, DateTime::FromCivil(2028, 2, 29)},
        {"2027-02-29", false, {}},       // not a leap year
        {"2027-13-01T09:00", false, {}},
        {"2027-01-03T24:00", false, {}},
        {"2027-01-03T09:00Z", false, {}},  // no time zones: the clock is local
        {"tomorrow", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = engine::Clock::ParseOption(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // An empty optional must not be dereferenced, and a refused row has no time to compare
        // with.
        if (parsed && c.ok) {
            EXPECT_EQ(*parsed, c.when) << c.text;
        }
    }
}

TEST(ClockOption, AStartedClockRunsOnWithTheGameAndMovesOnWhenAsked) {
    engine::Time::Reset();
    const engine::DateTime start = engine::DateTime::FromCivil(2027, 1, 3, 9, 0, 0);
    engine::Clock::StartAt(start);
    EXPECT_EQ(engine::Clock::Now(), start);
    engine::Time::BeginFrame(0.1f, 90.5);
    // The clock follows the absolute time of the frame, not its 0.1 s step, and drops the half:
    // 90.5 s moves it on by 90.
    EXPECT_EQ(engine::Clock::Now(), start.AddSeconds(90));
    engine::Clock::Advance(3600);
    EXPECT_EQ(engine::Clock::Now(), start.AddSeconds(3690));
    // The clock is global, so it goes back to system time for the tests that follow.
    engine::Clock::UseSystem();
}

}  // namespace
