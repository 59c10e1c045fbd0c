// The bot's aim: which way it turns the tower for a platform's gaps and hazards, and the arcs it keeps
// for the platform under the ball.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/Bot.h"
#include "platform/core/world.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"

using bot::Arc;
using bot::TurnToTarget;

TEST(BotAim, TurnsTheShortestWayThatCarriesNoHazardUnderTheBall) {
    struct Case {
        const char* what;
        std::vector<Arc> arcs;  // counter-clockwise from start to end
        float ball;
        float expected;  // turn of the platform's points, degrees counter-clockwise
    };
    const Case cases[] = {
        // A gap from 30 to 90: its middle comes to the ball at 0 by turning the points by -60.
        {"gap ahead", {{90, 30, Arc::Safe}}, 0.0f, -60.0f},
        {"gap behind", {{330, 270, Arc::Safe}}, 0.0f, 60.0f},
        // The short way (+60) would carry the hazard at 100..110 under the ball at 120; the long way
        // round is clean.
        {"hazard on the short way",
         {{110, 30, Arc::Safe}, {100, 110, Arc::Hazard}, {90, 100, Arc::Safe}},
         120.0f,
         -300.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TurnToTarget(c.arcs, c.ball, bot::Aim::Gap), c.expected, 3.0f) << c.what;
}

TEST(BotAim, AimsAtAHazardWhenAskedToDie) {
    // Hazard from 100 to 140: its middle (120) comes to the ball at 0 by turning the points by -120.
    std::vector<Arc> arcs = {{350, 100, Arc::Safe}, {100, 140, Arc::Hazard}, {140, 350, Arc::Safe}};
    EXPECT_NEAR(TurnToTarget(arcs, 0.0f, bot::Aim::Hazard), -120.0f, 3.0f);
}

TEST(BotAim, GoesThroughAPickupOnTheSideNearestAGapOrASafeLanding) {
    struct Case {
        const char* what;
        std::vector<Arc> arcs;
        float expected;  // the ball at 0 with the pickup straight over it; it takes it within 20 degrees
    };
    const Case cases[] = {
        {"over a gap already", {{40, 320, Arc::Safe}}, 0.0f},
        // The gap runs from 350 to 30: the ball falls through 14 degrees clear of its edge.
        {"at a gap's edge", {{30, 350, Arc::Safe}}, -6.0f},
        {"over a hazard, a safe landing within reach", {{355, 5, Arc::Hazard}, {5, 355, Arc::Safe}}, -16.0f},
        {"hazards all round its reach", {{330, 30, Arc::Hazard}, {30, 330, Arc::Safe}}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(bot::TurnThroughPickup(c.arcs, 0.0f, 0.0f, 20.0f), c.expected, 2.0f) << c.what;
}

TEST(BotAim, LandsNearestToWhereItWantsToBe) {
    // The ball at 0, wanting the points at 0 under it (a pickup there): a gap from 350 to 30, a hazard
    // from 30 to 60 and safe segments round the rest.
    const std::vector<Arc> arcs = {{30, 60, Arc::Hazard}, {60, 350, Arc::Safe}};
    struct Case {
        const char* what;
        bot::Landing landing;
        float preferred, reach;
        float expected;
        bool found;
    };
    const Case cases[] = {
        // A bounce to take the pickup on the way up: the nearest safe segment, past the gap.
        {"safe only, past the gap", bot::Landing::Safe, 0.0f, 180.0f, 20.0f, true},
        {"safe only, out of reach", bot::Landing::Safe, 0.0f, 10.0f, 0.0f, false},
        // Wanting the points at 335 under the ball, over a safe segment already; the gap is 31
        // degrees off.
        {"gap first", bot::Landing::GapFirst, 25.0f, 180.0f, -6.0f, true},
        {"whichever is nearer", bot::Landing::Either, 25.0f, 180.0f, 25.0f, true},
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        EXPECT_NEAR(bot::TurnToLandingNear(arcs, 0.0f, c.preferred, c.reach, c.landing, &found), c.expected, 2.0f) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
    }
}

TEST(BotAim, FindsTheMiddleOfANarrowGapWhereverTheTowerStands) {
    // Two 30-degree gaps, the narrowest that platforms have (64..94 and 274..304, moved round by a
    // fraction of a degree as the tower turns), and a hazard beside the first. The ball at 0 wants the
    // points at 70 under it (a pickup on the platform below).
    for (float shift = 0.0f; shift < 2.0f; shift += 0.25f) {
        const auto arcs = [&](float turn) {
            const float a = shift + turn;
            return std::vector<Arc>{{94 + a, 124 + a, Arc::Hazard}, {124 + a, 274 + a, Arc::Safe}, {304 + a, 64 + a, Arc::Safe}};
        };
        const float turn = bot::TurnToGapNear(arcs(0.0f), 0.0f, -70.0f, false);
        // The points at -turn come under the ball: the middle of the nearer gap, at 79.
        EXPECT_NEAR(-turn, 79.0f + shift, 1.5f) << "shift " << shift;
        // Turned there, the bot stays, and takes the ball for one that falls through.
        EXPECT_NEAR(bot::TurnToGapNear(arcs(turn), 0.0f, -70.0f - turn, false), 0.0f, 1.5f) << "shift " << shift;
        bool found = false;
        EXPECT_NEAR(bot::TurnToLandingNear(arcs(turn), 0.0f, 0.0f, 180.0f, bot::Landing::Either, &found), 0.0f, 1.5f)
            << "shift " << shift;
    }
}

TEST(BotAim, NothingToAimAtMeansNoTurn) {
    EXPECT_EQ(TurnToTarget({{0, 359.9f, Arc::Safe}}, 0.0f, bot::Aim::Gap), 0.0f);
    EXPECT_EQ(TurnToTarget({}, 0.0f, bot::Aim::Hazard), 0.0f);
}

// The arcs the bot keeps for a platform follow the tower's turn and any change of a segment, just as
// working them out again from the meshes would.
TEST(BotArcs, KeptArcsFollowTheTurnAndTheSegments) {
    engine::World::Get().Reset();
    engine::GameObject* tower = engine::GameObject::Create("tower");
    engine::GameObject* platform = engine::GameObject::Create("platform", tower);
    auto segment = [&](float from, float sweep, const char* tag) {
        engine::GameObject* s = engine::GameObject::Create("segment", platform);
        s->tag = tag;
        s->AddComponent<engine::MeshFilter>(engine::MeshGen::RingSector(1.5f, 3.0f, from, sweep, 0.5f, 12));
        return s;
    };
    segment(0.0f, 90.0f, "Untagged");
    engine::GameObject* hazard = segment(120.0f, 30.0f, "Fail");
    engine::GameObject* moved = segment(200.0f, 60.0f, "Untagged");

    bot::PlatformArcCache cache;
    auto expectFresh = [&](const char* what) {
        const std::vector<Arc> kept = cache.Of(*platform);
        const std::vector<Arc> fresh = bot::PlatformArcs(*platform);
        ASSERT_EQ(kept.size(), fresh.size()) << what;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_NEAR(std::remainder(kept[i].start - fresh[i].start, 360.0f), 0.0f, 0.01f) << what;
            EXPECT_NEAR(std::remainder(kept[i].end - fresh[i].end, 360.0f), 0.0f, 0.01f) << what;
            EXPECT_EQ(kept[i].kind, fresh[i].kind) << what;
        }
    };
    expectFresh("first look");
    tower->transform().SetLocalEulerAngles({0.0f, 75.0f, 0.0f});
    expectFresh("tower turned");
    tower->transform().SetLocalEulerAngles({0.0f, -200.0f, 0.0f});
    expectFresh("tower turned back past a half turn");
    hazard->SetActive(false);
    expectFresh("hazard hidden");
    moved->transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    expectFresh("segment turned on its platform");
    moved->tag = "Fail";
    expectFresh("segment became a hazard");
    tower->transform().SetLocalEulerAngles({20.0f, 10.0f, 0.0f});
    expectFresh("tower tilted");
    engine::World::Get().Reset();
}
