// The bot's aim: which way it turns the tower for a platform's gaps and hazards.
#include <gtest/gtest.h>

#include "bot/Bot.h"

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

TEST(BotAim, NothingToAimAtMeansNoTurn) {
    EXPECT_EQ(TurnToTarget({{0, 359.9f, Arc::Safe}}, 0.0f, bot::Aim::Gap), 0.0f);
    EXPECT_EQ(TurnToTarget({}, 0.0f, bot::Aim::Hazard), 0.0f);
}
