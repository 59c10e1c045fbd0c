// When the revive-money prompt shows, the revive offer's labels, the steering hint, the revive guide
// and the watch-a-video button that waits for a video.
#include "meta_fixture.h"
#include "screens/RevivePrompts.h"
#include "screens/screens_fixture.h"

namespace meta_test {
namespace {

using game::M_ChanceToGetReviveShowCheck;

// The first tests build only the few objects a component needs and call it directly or run bare
// frames; the last two load the whole scene, where the ads service decides whether the prompt
// appears. The base fixture supplies fresh settings, no ads service and a fixed clock, so stored
// times can be compared exactly.
class RevivePromptTest : public MetaTest {};

TEST_F(RevivePromptTest, ThePromptKeepsAwayWhenItShould) {
    // The shipped ADForReviveLev is 5: the prompt is for level 5 on (5 + 1 > 5).
    ASSERT_EQ(game::Config::Instance().value(game::Config::ADForReviveLev), 5);
    // Marks a time that is not stored at all. Other negative values are real offsets into the
    // future, so -1 cannot stand for one minute ahead.
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        int level;
        int panelSeenMinutesAgo, takenMinutesAgo;
        int reviveMoney;
        bool panelOpen;
        bool shown;
    };
    // Rows vary one condition around each limit: level 4 against 5, 30 minutes against 120 for the
    // one-hour rest, and 22 coins against 23.
    const Case cases[] = {
        {"fresh at level 5", 5, kNone, kNone, 0, false, true},
        {"fresh at level 4", 4, kNone, kNone, 0, false, false},
        {"rewards seen half an hour ago", 5, 30, kNone, 0, false, false},
        {"rewards seen two hours ago", 5, 120, kNone, 0, false, true},
        {"rewards open now", 5, kNone, kNone, 0, true, false},
        {"taken half an hour ago", 5, kNone, 30, 0, false, false},
        {"taken two hours ago, rich", 5, kNone, 120, 23, false, false},
        {"taken two hours ago, 22 coins", 5, kNone, 120, 22, false, true},
        {"taken two hours ago at level 4", 4, kNone, 120, 0, false, false},
        // The clock was put back ten hours: the hour's rest counts from now, not from then.
        {"taken ten hours from now", 5, kNone, -600, 0, false, false},
        {"rewards seen ten hours from now", 5, -600, kNone, 0, false, false},
    };
    const engine::DateTime now = Day(2024, 3, 9, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings and world are emptied for every row, so a time stored by one case cannot hold
        // back the prompt in the next.
        engine::Settings::DeleteAll();
        engine::World::Get().Reset();
        engine::Settings::SetInt("currentLevel", c.level);
        engine::Settings::SetInt("revivemoney", c.reviveMoney);
        // The sign is flipped to go back in time: 30 gives -1800 seconds, 14:30 for a now of
        // 15:00, while -600 gives +36000 seconds, 01:00 the next day.
        if (c.panelSeenMinutesAgo != kNone)
            engine::Settings::SetString("7dayUIOpenTime",
                                        now.AddSeconds(-60 * c.panelSeenMinutesAgo).ToGeneralText());
        if (c.takenMinutesAgo != kNone)
            engine::Settings::SetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward,
                                        now.AddSeconds(-60 * c.takenMinutesAgo).ToGeneralText());
        // The rewards panel and the prompt are created under the holder, by name, before the check
        // is added to it.
        GameObject* holder = GameObject::Create("holder");
        GameObject::Create("7day", holder)->SetActive(c.panelOpen);
        GameObject* prompt = GameObject::Create("AnChanceToGetRevive", holder);
        prompt->SetActive(false);
        engine::Clock::Set(now);
        auto* check = holder->AddComponent<M_ChanceToGetReviveShowCheck>();
        EXPECT_EQ(check->ShouldShow(now), c.shown);
        // Only the time of the last taken offer is checked for being rewritten. It moves from
        // 01:00 the next day back to 15:00, so the rest ends one hour from now instead of eleven.
        if (c.takenMinutesAgo == -600) {
            EXPECT_EQ(engine::Settings::GetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward),
                      now.ToGeneralText());
        }
    }
}

TEST_F(RevivePromptTest, OfferLabels) {
    GameObject* g = GameObject::Create("offer");
    auto* offer = g->AddComponent<game::FirstReviveInit>();
    // No scene is loaded here, so the labels must be assigned by hand before Init writes to them.
    offer->m_per = GameObject::Create("per", g)->AddComponent<engine::Text>();
    offer->m_pay = GameObject::Create("pay", g)->AddComponent<engine::Text>();
    struct Case {
        float per;
        int pay;
        const char *perText, *payText;
    };
    // The percentage is cut, not rounded: 99.99 shows as 99%, so 100% appears only for a full 100.
    // A price of 0 still keeps its minus sign.
    for (const Case& c :
         {Case{83.9f, 3, "83%", "(-3)"}, Case{99.99f, 0, "99%", "(-0)"}, Case{100.0f, 12, "100%", "(-12)"}}) {
        offer->Init(c.per, c.pay);
        EXPECT_EQ(offer->m_per->text, c.perText);
        EXPECT_EQ(offer->m_pay->text, c.payText);
    }
}

TEST_F(RevivePromptTest, TheSteeringHintGoesAtTheFirstTouch) {
    GameObject* hint = GameObject::Create("m_Beginer_RightLeft");
    hint->AddComponent<game::RightLeftBeginerDone>();
    // Frames without a press must neither hide the hint nor store the key; the press below does
    // both.
    Frames(3);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(engine::Settings::HasKey("isFirstPlay"));
    Frame(true, {100.0f, 100.0f});
    EXPECT_FALSE(hint->activeSelf());
    // The stored value is 0, so the default of -1 is needed to prove that the key was written.
    EXPECT_EQ(engine::Settings::GetInt("isFirstPlay", -1), 0);
}

TEST_F(RevivePromptTest, TheReviveGuideIsUsedOnce) {
    GameObject* guide = GameObject::Create("reviveGuide");
    // The component sits on the child button, yet its click hides the parent guide.
    auto* button = GameObject::Create("button", guide)->AddComponent<game::guidRevive>();
    button->OnClick();
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_EQ(engine::Settings::GetInt("PlayerFirst80PerDie", 0), 1);
}

TEST_F(RevivePromptTest, WithoutAVideoThePromptStaysAway) {
    engine::Settings::SetInt("currentLevel", 6);  // past the prompt's level, short of the timed offer's
    LoadGame();
    Frames(5);
    // The ads service has no video to give: a prompt whose offer cannot be taken does not show.
    EXPECT_FALSE(Shown(Widget("AnChanceToGetRevive")));
}

// The prompt rests for an hour once its video has been on the screen, paid or closed early; a video
// that could not be shown at all leaves the offer standing.
TEST_F(RevivePromptTest, WithAVideoThePromptShowsAndItsVideoOnceSeenRestsTheOffer) {
    using Ending = engine::Ads::ShowCompletionState;
    struct Case {
        const char* what;
        bool showFails;
        Ending ending;
        int coins;
        bool rests;
    } cases[] = {
        {"watched to the end", false, Ending::Completed, 1, true},
        {"closed early", false, Ending::Skipped, 0, true},
        {"could not be shown", true, Ending::Completed, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto service = std::make_unique<screens_test::FillingAds>();
        screens_test::FillingAds* ads = service.get();
        ads->showFails = c.showFails;
        ads->ending = c.ending;
        engine::Ads::Set(std::move(service));
        engine::Settings::SetInt("currentLevel", 6);
        LoadGame();
        Frames(2);
        EXPECT_GE(ads->loads, 1);
        GameObject* prompt = Widget("AnChanceToGetRevive");
        ASSERT_TRUE(Shown(prompt));
        auto* watch = prompt->FindDeep("watch")->GetComponent<engine::Button>();
        EXPECT_TRUE(watch->interactable);
        const int before = game::Base::currentReverseMoney;
        Tap(watch->gameObject());
        // The video is there: the box plays it at once and the request is settled with it.
        EXPECT_EQ(ads->shows, 1);
        EXPECT_EQ(game::Base::currentReverseMoney, before + c.coins);
        EXPECT_EQ(Ui().ADTYPE, 0);
        EXPECT_FALSE(Shown(Ui().ADBox));
        EXPECT_EQ(engine::Settings::GetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward),
                  c.rests ? engine::Clock::Now().ToGeneralText() : "");
        EXPECT_EQ(Shown(prompt), !c.rests) << "the prompt goes with its offer";
        EXPECT_NE(engine::FindObjectOfType<M_ChanceToGetReviveShowCheck>()->ShouldShow(engine::Clock::Now()),
                  c.rests)
            << "shown at the next visit of the menu";
    }
}

}  // namespace
}  // namespace meta_test
