// The ball's rules on the real tower: chain scoring and smashing, hazards, the revive shield, the
// finish, one pass per frame, the pass pitch, the drag in the air, and the bounce the tuning gives.
#include "run_fixture.h"

#include "platform/audio/audio_source.h"

namespace run_test {
namespace {

using game::mc;

class Motion : public RunTest {
protected:
    // A run at level index `level` with the ball held, resting over the first platform.
    void HeldRun(int level) {
        StartRun(level);
        HoldBall();
        PlaceBall(PlatformY(0) + 2.0f);
        Frame();
    }
    // Drops the ball below platform `index` for one frame; returns the points it scored.
    int PassBelow(int index) {
        const int before = mc::score;
        PlaceBelow(index);
        Frame();
        return mc::score - before;
    }
};

TEST_F(Motion, AChainScoresOneTwoThreeUnitsAndThenSmashesWithFour) {
    HeldRun(2);  // u = 3
    const int u = 3;
    Touch(ChildTagged(0, "Untagged"));
    EXPECT_EQ(ball()->scoreInRow, u);

    std::vector<int> points;
    std::vector<float> pitches;
    std::vector<bool> smallTrail, bigTrail;
    for (int k = 0; k < 4; ++k) {
        pitches.push_back(1.0f + 0.2f * float(ball()->scoreInRow) / float(u));
        points.push_back(PassBelow(k));
        EXPECT_FLOAT_EQ(ball()->pass->pitch(), pitches.back()) << "pass " << k;
        smallTrail.push_back(ball()->SlotShown(mc::kLittleChongCi));
        bigTrail.push_back(ball()->SlotShown(mc::kBigChongCi));
    }
    EXPECT_EQ(points, (std::vector<int>{u, u, 2 * u, 3 * u}));
    EXPECT_EQ(pitches, (std::vector<float>{1.2f, 1.2f, 1.4f, 1.6f}));
    EXPECT_EQ(smallTrail, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(bigTrail, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(ball()->currentPlayformId, 4);

    // The next landing smashes the platform it lands on, whatever it is, with the whole chain.
    const int before = mc::score;
    GameObject* landing = ChildTagged(4, "Untagged") ? ChildTagged(4, "Untagged") : ChildTagged(4, "Fail");
    PlaceBall(PlatformY(4) + 2.0f);
    Touch(landing);
    EXPECT_EQ(mc::score - before, 4 * u);
    EXPECT_EQ(ball()->scoreInRow, u);
    EXPECT_EQ(ball()->currentPlayformId, 5);
    EXPECT_EQ(mc::stat, game::PLAYING);
    Seconds(1.1f);
    EXPECT_FALSE(tower()->platforms[4]->activeSelf()) << "the smashed platform is gone after its second";
}

TEST_F(Motion, BeforeTheFirstLandingTheChainStartsAtOne) {
    HeldRun(5);  // u = 6
    EXPECT_EQ(PassBelow(0), 1);
    EXPECT_EQ(PassBelow(1), 7);
    EXPECT_EQ(ball()->scoreInRow, 13);
}

TEST_F(Motion, AHazardKillsUnlessTheChainSmashesIt) {
    struct Case {
        const char* what;
        int chainUnits;  // scoreInRow in units when the ball touches the hazard
        int gametype;
        game::userstat after;
        int points;  // in units
        bool broken;
        float normalY = 1.0f;
    };
    const Case cases[] = {
        {"four units smash the hazard", 4, 0, game::PLAYING, 1, true},
        {"three units die", 3, 0, game::DEAD, 0, false},
        {"the level type with its own rules wins instead", 3, 2, game::EVENT, 0, false},
        // The tower turned the hazard into the ball's lower half, and the ball dropped out below it.
        {"a touch from below is no landing", 3, 0, game::PLAYING, 0, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldRun(1);  // u = 2
        const int u = 2;
        const int index = PlatformWith("Fail");
        ASSERT_GT(index, 0);
        ball()->currentPlayformId = index;
        PlaceBall(PlatformY(index) + 2.0f);
        ball()->scoreInRow = c.chainUnits * u;
        game::Base::gametype = c.gametype;
        const int before = mc::score;
        Touch(ChildTagged(index, "Fail"), {0.0f, c.normalY, 0.0f});
        EXPECT_EQ(mc::stat, c.after);
        EXPECT_EQ(mc::score - before, c.points * u);
        EXPECT_EQ(ball()->currentPlayformId, c.broken ? index + 1 : index);
        Seconds(1.1f);
        EXPECT_EQ(!tower()->platforms[size_t(index)]->activeSelf(), c.broken);
    }
}

TEST_F(Motion, TheReviveShieldBreaksThePlatformBelowAndStopsOneDeath) {
    HeldRun(20);  // a level with hazards
    const int index = PlatformWith("Fail");
    ASSERT_GT(index, 0);
    ball()->currentPlayformId = index;
    PlaceBall(PlatformY(index) + 2.0f);
    ball()->scoreInRow = 1;
    ball()->ShowSlot(mc::kReviveEffect, true);
    ASSERT_TRUE(ball()->SlotShown(mc::kReviveEffect));

    Touch(ChildTagged(index, "Fail"));
    EXPECT_EQ(mc::stat, game::PLAYING) << "the shield stops the hazard";
    EXPECT_FALSE(ball()->SlotShown(mc::kReviveEffect)) << "one contact uses the shield up";
    Seconds(1.1f);
    EXPECT_FALSE(tower()->platforms[size_t(index)]->activeSelf());

    // Without the shield the same kind of touch kills.
    const int next = PlatformWith("Fail", index + 1);
    ASSERT_GT(next, 0);
    ball()->currentPlayformId = next;
    PlaceBall(PlatformY(next) + 2.0f);
    ball()->scoreInRow = 1;
    Touch(ChildTagged(next, "Fail"));
    EXPECT_EQ(mc::stat, game::DEAD);
}

TEST_F(Motion, TheFinishWinsAndNeverBreaks) {
    HeldRun(0);
    const int last = int(tower()->platforms.size()) - 1;
    GameObject* finish = tower()->platforms[size_t(last)].get();
    ASSERT_TRUE(finish->CompareTag("Finish") || ChildTagged(last, "Finish"));
    GameObject* part = finish->CompareTag("Finish") ? finish : ChildTagged(last, "Finish");

    // Not by the shield, not by a Boost that runs into it.
    ball()->currentPlayformId = last;
    ball()->ShowSlot(mc::kReviveEffect, true);
    const int before = mc::score;
    ball()->scoreInRow = 5;
    ball()->Boost();
    EXPECT_EQ(ball()->currentPlayformId, last) << "the index stays on the last platform";
    EXPECT_GT(mc::score, before) << "the breaks still award their points";
    PlaceBall(PlatformY(last) + 2.0f);
    Touch(part);
    EXPECT_EQ(mc::stat, game::EVENT);
    EXPECT_EQ(ball()->scoreInRow, 0);
    Seconds(1.5f);
    EXPECT_TRUE(finish->activeSelf());
    for (size_t i = 0; i < finish->childCount(); ++i) EXPECT_EQ(finish->GetChild(i)->parent(), finish);
}

TEST_F(Motion, OnlyOnePlatformIsPassedInAFrame) {
    HeldRun(0);
    PlaceBelow(2);  // below platforms 0, 1 and 2 at once
    Frame();
    EXPECT_EQ(ball()->currentPlayformId, 1);
    Frame();
    EXPECT_EQ(ball()->currentPlayformId, 2);
    Frame();
    EXPECT_EQ(ball()->currentPlayformId, 3);
    Frame();
    EXPECT_EQ(ball()->currentPlayformId, 3);
}

TEST_F(Motion, TheDragFallsWithTimeInTheAirAndAContactRestoresIt) {
    HeldRun(0);
    const float top = ball()->TowerDrag();
    struct Case {
        float air;
        float reduction;
    };
    for (const Case& c : {Case{0.0f, 0.1f}, Case{0.99f, 0.89f}, Case{1.98f, 1.68f}, Case{5.0f, 1.68f}}) {
        ball()->dropTime = c.air - kDt;  // the step adds this frame's time
        Frame();
        EXPECT_NEAR(ball()->rb->drag, top - c.reduction, 1e-3f) << "after " << c.air << " s in the air";
    }
    Touch(ChildTagged(0, "Untagged"));
    Frame();
    EXPECT_NEAR(ball()->rb->drag, top - 0.1f - 1.58f * kDt / 1.98f, 1e-3f);
}

TEST_F(Motion, ABallThatNoLongerBouncesDiesOnItsSecondTouch) {
    HeldRun(0);
    ball()->scoreNow = 0;
    Frame();
    EXPECT_EQ(ball()->mat->bounciness, 0.0f);
    GameObject* segment = ChildTagged(0, "Untagged");
    Touch(segment);
    EXPECT_EQ(mc::stat, game::PLAYING);
    Touch(segment);
    EXPECT_EQ(mc::stat, game::DEAD);
}

// The tuning: a landing sends the ball up in a quick hop well below the platform above.
TEST_F(Motion, ABounceIsAQuickHopWellBelowThePlatformAbove) {
    StartRun(0);
    // Let the start hop settle into ordinary bounces on the first platform.
    float apex = -1e9f, floor = 1e9f;
    std::vector<double> landings;
    float lastVy = 0.0f;
    for (int i = 0; i < 240 && landings.size() < 4; ++i) {
        Frame();
        const float y = ball()->transform().position().y;
        const float vy = ball()->rb->velocity.y;
        if (landings.size() >= 2) {
            apex = std::max(apex, y);
            floor = std::min(floor, y);
        }
        if (lastVy <= 0.0f && vy > 30.0f) landings.push_back(i * double(kDt));
        lastVy = vy;
    }
    ASSERT_EQ(landings.size(), 4u) << "the ball keeps bouncing on the first platform";
    EXPECT_EQ(ball()->currentPlayformId, 0);
    const double period = (landings[3] - landings[1]) / 2.0;
    EXPECT_GT(period, 0.4);
    EXPECT_LT(period, 0.6);
    const float hop = apex - floor;
    RecordProperty("bounce_period_ms", int(period * 1000.0));
    RecordProperty("bounce_height_x10", int(hop * 10.0f));
    EXPECT_GT(hop, 4.0f);
    EXPECT_LT(hop, 10.0f) << "platforms are 15 to 18 apart";
}

}  // namespace
}  // namespace run_test
