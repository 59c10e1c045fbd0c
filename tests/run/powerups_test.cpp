// Power-ups and rewards: the Boost run's breaks and points, Flash's slow fall, the pumpkin draw by
// weight and its prizes, skin materials, item triggers, and the bat form of skin 7.
#include "run_fixture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "run/PicMoveByCruve.h"
#include "run/mcSkins.h"

namespace run_test {
namespace {

using game::mc;
namespace Settings = engine::Settings;

// Start a run with StartRun before calling the helpers: they hang items on tower()->platforms, so
// the tower must exist and the platform index must lie within it.
class Powerups : public RunTest {
protected:
    // A boost item on a platform, as the tower places it: a holder with the trigger under it.
    engine::BoxCollider* AddBoost(int platform) { return AddItem(platform, "boost", "Boost"); }
    // Builds the two-level item by hand and returns the trigger's collider, so a test can pass it
    // straight to OnTriggerEnter. Holder and trigger carry separate tags, such as "boost" over
    // "Boost"; a test that only wants a smash to collect the item ignores the result.
    engine::BoxCollider* AddItem(int platform, const char* holderTag, const char* triggerTag) {
        GameObject* holder = GameObject::Create(holderTag, tower()->platforms[size_t(platform)].get());
        holder->tag = holderTag;
        GameObject* trigger = GameObject::Create("trigger", holder);
        trigger->tag = triggerTag;
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        return box;
    }
};

TEST_F(Powerups, ABoostBreaksFivePlatformsEachWorthAUnitMore) {
    StartRun(2);  // u = 3
    HoldBall();
    // The chain starts at one unit, and a break adds a unit before it scores: 3 + 3 = 6 for the
    // first, then 9, 12, 15 and 18 for the fifth.
    ball()->scoreInRow = 3;
    std::vector<int> points;
    // Read before Boost(), because the call itself can already break a platform and award its
    // points before any frame has run.
    int last = mc::score;
    ball()->Boost();
    EXPECT_TRUE(ball()->isInBoost);
    // The score is compared before Frame(), so a break made inside Boost() gets its own entry. Two
    // breaks in one frame would merge into one entry and fail the list below. The limit of 60
    // frames ends the loop if the run stalls.
    for (int i = 0; i < 60 && points.size() < 5; ++i) {
        if (mc::score != last) {
            points.push_back(mc::score - last);
            last = mc::score;
        }
        Frame();
        if (i == 0) {
            EXPECT_TRUE(ball()->SlotShown(mc::kBigChongCi)) << "the big trail shows through a Boost";
        }
    }
    EXPECT_EQ(points, (std::vector<int>{6, 9, 12, 15, 18}));
    EXPECT_EQ(ball()->currentPlayformId, 5);
    Seconds(0.3f);
    EXPECT_FALSE(ball()->isInBoost);
    EXPECT_EQ(Settings::GetInt("BoostCount", 0), 1);
}

// The Boost of a smashed platform's item goes on from the next platform, leaving none standing.
TEST_F(Powerups, ABoostCollectedByASmashBreaksTheNextFivePlatforms) {
    StartRun(2);
    HoldBall();
    const int k = 2;
    AddBoost(k);

    ball()->currentPlayformId = k;
    // 13 is one point over the four units (4 * 3 = 12) that let a landing smash its platform.
    ball()->scoreInRow = 4 * 3 + 1;
    PlaceBall(PlatformY(k) + 2.0f);
    // Which segments a platform has depends on the level, so a hazard serves where there is no
    // plain one; with this chain either kind is smashed.
    Touch(ChildTagged(k, "Untagged") ? ChildTagged(k, "Untagged") : ChildTagged(k, "Fail"));
    EXPECT_TRUE(ball()->isInBoost);
    Seconds(2.0f);
    // The smash takes platform 2 and the run takes 3 to 7, which leaves the ball at index 8, the
    // first platform still standing.
    EXPECT_EQ(ball()->currentPlayformId, k + 6);
    for (int i = k; i < k + 6; ++i) EXPECT_FALSE(tower()->platforms[size_t(i)]->activeSelf()) << "platform " << i;
    EXPECT_TRUE(tower()->platforms[size_t(k + 6)]->activeSelf());
}

TEST_F(Powerups, FlashSlowsTheFallUntilTheNextContact) {
    StartRun(0);
    HoldBall();
    ball()->Flash();
    EXPECT_FLOAT_EQ(ball()->rb->drag, 6.2f);
    EXPECT_TRUE(ball()->psFlash->activeSelf());
    Frames(10);
    EXPECT_FLOAT_EQ(ball()->rb->drag, 6.2f) << "the step leaves Flash's drag alone";
    EXPECT_FALSE(ball()->SlotShown(mc::kLittleChongCi));
    Touch(ChildTagged(1, "Untagged") ? ChildTagged(1, "Untagged") : ChildTagged(0, "Untagged"));
    EXPECT_EQ(ball()->flashTime, 0.0f);
    EXPECT_FALSE(ball()->psFlash->activeSelf());
    EXPECT_EQ(Settings::GetInt("FlashCount", 0), 1);

    // Left alone, it runs out after 3.6 s.
    ball()->Flash();
    // Just past the 3.6 s, with no contact made, so only the timer can have ended it.
    Seconds(3.7f);
    EXPECT_EQ(ball()->flashTime, 0.0f);
    // Once Flash is over the ordinary step sets the drag again, far below the 6.2 of the slow
    // fall.
    EXPECT_LT(ball()->rb->drag, 3.0f);
}

TEST_F(Powerups, APumpkinRowIsDrawnByItsWeight) {
    WriteData("pumpin.csv", "id,rate,prize\n1,10,fireworks\n2,10,boost\n3,10,flash\n");
    StartRun(0);
    std::vector<int> hits(4, 0);
    // Rows count from 1, so slot 0 must stay empty. A roll equal to the running sum of weights
    // still belongs to that row: 0 to 10 give row 1 (11 rolls), 11 to 20 row 2 (10), and 21 to 29
    // row 3 (9).
    for (int r = 0; r < 30; ++r) ++hits[size_t(mc::PumpkinRowFor(r))];
    EXPECT_EQ(hits, (std::vector<int>{0, 11, 10, 9}));

    // No new run is started here: the draw has to pick up the rewritten table by itself.
    WriteData("pumpin.csv", "id,rate,prize\n1,0,fireworks\n2,0,boost\n");
    EXPECT_EQ(mc::PumpkinRowFor(0), 1) << "weights that sum to zero give the first row";
}

// Each case puts all the weight on one row and checks every possible gain, so a prize that also
// hands out something else fails. Fireworks show up as no gain at all.
TEST_F(Powerups, PumpkinPrizes) {
    struct Case {
        const char* what;
        const char* table;  // the only row with weight
        std::string skins;  // owned skins
        int material6;      // pieces of skin 6 before
        int spiritGain, material6After, material7After;
        bool boost, flash;
    };
    // One character per skin, counted from 0, with '1' for owned. Skin 0 is owned even in "none";
    // "both" adds skins 6 and 7.
    const std::string none = "10000000000000000000";
    const std::string both = "10000011000000000000";
    const Case cases[] = {
        {"boost", "2", none, 0, 0, 0, 0, true, false},
        {"flash", "3", none, 0, 0, 0, 0, false, true},
        {"stamina", "4", none, 0, 1, 0, 0, false, false},
        {"a piece of skin 6", "6", none, 3, 0, 4, 0, false, false},
        {"skin 6 owned: a piece of skin 7", "6", "10000010000000000000", 0, 0, 0, 1, false, false},
        {"both owned: fireworks", "6", both, 0, 0, 0, 0, false, false},
        {"both owned, row 7: fireworks", "7", both, 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string table = "id,rate,prize\n";
        // The prize column reads x in all rows, so the prize can only follow from the row number.
        for (int row = 1; row <= 7; ++row) table += std::to_string(row) + "," + (std::to_string(row) == c.table ? "10" : "0") + ",x\n";
        WriteData("pumpin.csv", table);
        StartRun(0);
        HoldBall();
        game::Base::strSkin = c.skins;
        game::Base::skinMaterial.fill(0);
        game::Base::skinMaterial[6] = c.material6;
        // Stamina and the pumpkin count are compared with their values just before the call, so
        // what an earlier case left behind does not matter.
        const int spirit = game::Base::currentSpirit;
        const int pumpkins = Settings::GetInt("GotPumpinCount", 0);
        ball()->pumpin();
        EXPECT_EQ(game::Base::currentSpirit - spirit, c.spiritGain);
        EXPECT_EQ(game::Base::skinMaterial[6], c.material6After);
        EXPECT_EQ(game::Base::skinMaterial[7], c.material7After);
        EXPECT_EQ(ball()->isInBoost, c.boost);
        EXPECT_EQ(ball()->flashTime > 0.0f, c.flash);
        EXPECT_EQ(Settings::GetInt("GotPumpinCount", 0), pumpkins + 1);
    }
}

TEST_F(Powerups, TheSkinTipCountsThePiecesStillMissing) {
    WriteData("pumpin.csv", "id,rate,prize\n1,0,x\n2,0,x\n3,0,x\n4,0,x\n5,0,x\n6,10,x\n7,0,x\n");
    StartRun(0);
    game::UI* screens = ui();
    // Fresh objects stand in for the screen's own tip. It starts hidden, so finding it active
    // proves that pumpin() showed it.
    screens->skinTip = GameObject::Create("skinTip");
    screens->skinTip->SetActive(false);
    screens->skinText = GameObject::Create("skinText")->AddComponent<engine::Text>();
    // The draw brings the pieces to 3 + 1 = 4, and the skin needs 9, so the text must say 5. A
    // count taken before the new piece was added would say 6.
    game::Base::skinMaterial[6] = 3;
    ball()->pumpin();
    EXPECT_EQ(screens->skinText->text, "5 more to unlock this skin!");
    EXPECT_TRUE(screens->skinTip->activeSelf());
    EXPECT_FLOAT_EQ(screens->skinTipTime, 2.6f);
}

// The ball is not held in this test, because its own motion shows whether the run is waiting or
// going on.
TEST_F(Powerups, TheLastPieceGrantsTheSkinAndOffersIt) {
    StartRun(0);
    game::Base::skinMaterial[6] = 8;  // the table asks for 9
    ball()->getSkinMarerial(6);
    EXPECT_TRUE(game::Base::hasGotSkin(6));
    EXPECT_TRUE(ui()->messagebox->activeSelf()) << "the yes/no offer to wear it";
    EXPECT_EQ(game::Base::skinMaterial[6], 9);
    ball()->getSkinMarerial(6);
    EXPECT_EQ(game::Base::skinMaterial[6], 9) << "an owned skin takes no more pieces";

    // The question holds the tower still, and the run waits for the answer: the ball does not fall
    // on under it.
    const float y = ball()->transform().position().y;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ball()->transform().position().y, y);
    // Answers through the button's own click handler, the path a real press takes, so whatever
    // that handler restores is tested too.
    ui()->messageNo->GetComponent<engine::Button>()->onClick.Invoke();
    Seconds(1.0f);
    EXPECT_FALSE(ui()->messagebox->activeSelf());
    EXPECT_NE(ball()->transform().position().y, y);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The boost the ball flies into stands on the platform the run breaks first; that break must not
// collect it a second time.
TEST_F(Powerups, ABoostTakenOverItsPlatformGivesOneRun) {
    StartRun(2);
    HoldBall();
    const int k = 2;
    engine::BoxCollider* box = AddBoost(k);

    ball()->currentPlayformId = k;
    PlaceBall(PlatformY(k) + 5.0f);
    // Calls the trigger directly, with the ball 5 above the platform, so the item is taken before
    // its platform breaks.
    ball()->OnTriggerEnter(*box);
    Seconds(2.0f);
    // The run starts with the item's own platform: it breaks 2 to 6 and stops at 7. After a smash
    // the same item reaches one platform further, since the smash has already taken the first.
    EXPECT_EQ(ball()->currentPlayformId, k + 5);
    EXPECT_EQ(Settings::GetInt("BoostCount", 0), 1);
    EXPECT_TRUE(tower()->platforms[size_t(k + 5)]->activeSelf());
}

// A run's smash collects a flash, and the flash drops the next platform, the one the run smashes
// next: the boost standing there is collected, not thrown away with the pieces (found by the lab).
TEST_F(Powerups, AFlashARunCollectsDropsTheNextPlatformWithItsItemsCollected) {
    StartRun(2);
    HoldBall();
    const int k = 1;
    AddItem(k, "flash", "Flash");
    AddBoost(k + 1);
    ball()->currentPlayformId = k;
    ball()->Boost();
    Seconds(3.0f);
    EXPECT_EQ(Settings::GetInt("FlashCount", 0), 1);
    // One count is for the direct Boost() call and one for the item on platform 2. A result of 1
    // would mean that the item was lost with its platform.
    EXPECT_EQ(Settings::GetInt("BoostCount", 0), 2);
    EXPECT_FALSE(ball()->isInBoost);
}

TEST_F(Powerups, ItemTriggersCollectAndHideTheirHolder) {
    StartRun(0);
    struct Case {
        const char* tag;
        int* counter;
    };
    // The holder gets no tag and stands on no platform, so the trigger's own tag alone decides
    // which counter goes up.
    for (const Case& c : {Case{"coin", &game::Base::currentCoin}, Case{"diamond", &game::Base::currentDiamond},
                          Case{"crown", &game::Base::currentCrown}}) {
        SCOPED_TRACE(c.tag);
        GameObject* holder = GameObject::Create(std::string(c.tag) + "Holder");
        GameObject* trigger = GameObject::Create("trigger", holder);
        trigger->tag = c.tag;
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        const int before = *c.counter;
        ball()->OnTriggerEnter(*box);
        EXPECT_EQ(*c.counter, before + 1);
        EXPECT_FALSE(holder->activeSelf());
    }
    // The coin must also reach the saved settings, not just the counter in memory.
    EXPECT_EQ(Settings::GetInt("currentCoin", 0), 1);
}

TEST_F(Powerups, AFlyingTicketOnlyWhileTheHellBoxIsOpen) {
    StartRun(0);
    auto* canvasComponent = engine::FindObjectOfType<engine::Canvas>();
    ASSERT_NE(canvasComponent, nullptr);
    GameObject* canvas = canvasComponent->gameObject();
    ASSERT_TRUE(ball()->m_PicMoveTemplate);
    ASSERT_TRUE(ui()->hellModeBox);
    ui()->hellModeBox->SetActive(false);
    // The count before the call is also the index of the new icon, because a new child goes to the
    // end of the canvas.
    const size_t children = canvas->childCount();
    ball()->picMove("ticket");
    EXPECT_EQ(canvas->childCount(), children) << "no hell box, no icon";
    ui()->hellModeBox->SetActive(true);
    ball()->picMove("ticket");
    ASSERT_EQ(canvas->childCount(), children + 1);
    GameObject* icon = canvas->GetChild(children);
    EXPECT_TRUE(icon->activeSelf());
    // It aims at the tagged ticket counter's place on the screen.
    GameObject* target = engine::FindWithTag("ticketTargerpos");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsChildOf(ui()->hellModeBox.get()));
    EXPECT_EQ(icon->GetComponent<game::PicMoveByCruve>()->m_targetPos,
              glm::vec3(target->GetComponent<engine::RectTransform>()->position(), 0.0f));
    // An unknown name adds no icon even though the box is still open.
    ball()->picMove("nothing");
    EXPECT_EQ(canvas->childCount(), children + 1);
}

TEST_F(Powerups, SkinSevenTurnsIntoABatFromABoostToTheNextContact) {
    StartRun(0);
    HoldBall();
    auto* skins = engine::Find("SkinsList")->GetComponent<game::SkinsListInfo>();
    // Skin 7 needs an entry at index 7, so the list must hold at least eight.
    ASSERT_GE(skins->Skins.size(), 8u);
    GameObject* bat = skins->Batman.get();
    ASSERT_NE(bat, nullptr);

    ball()->Boost();
    EXPECT_FALSE(bat->activeSelf()) << "only skin 7 has the bat form";

    // Gives the first run time to pass before the skin changes, so that the bat can only come from
    // the second Boost.
    Frames(60);
    game::Base::currentSkin = 7;
    ball()->Boost();
    EXPECT_TRUE(ball()->isBat);
    EXPECT_TRUE(bat->activeSelf());
    // The Boosts have moved the ball down the tower, so the current index is read here instead of
    // assuming platform 0.
    PlaceBall(PlatformY(ball()->currentPlayformId) + 2.0f);
    Touch(ChildTagged(ball()->currentPlayformId, "Untagged") ? ChildTagged(ball()->currentPlayformId, "Untagged")
                                                              : ChildTagged(ball()->currentPlayformId, "Fail"));
    EXPECT_FALSE(ball()->isBat);
    EXPECT_FALSE(bat->activeSelf());
}

}  // namespace
}  // namespace run_test
