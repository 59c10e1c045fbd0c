// The drawing resolution on a slow device: slow frames step it down to the floor and no further,
// quick ones bring it back, a step up that was too much is tried less often, and pauses count for
// nothing.
#include "platform/app/resolution_governor.h"

#include <gtest/gtest.h>

using engine::ResolutionGovernor;

namespace {

// Feeds n frames of the given length; how many of them changed the scale.
int Feed(ResolutionGovernor& g, int n, double seconds) {
    int changes = 0;
    for (int i = 0; i < n; ++i) changes += g.Frame(seconds);
    return changes;
}

TEST(ResolutionGovernor, SlowFramesStepDownToTheFloorAndQuickOnesBackUp) {
    ResolutionGovernor g(0.5f);
    EXPECT_EQ(Feed(g, 29, 1.0 / 30), 0) << "a step needs a whole window of frames";
    EXPECT_TRUE(g.Frame(1.0 / 30));
    EXPECT_FLOAT_EQ(g.scale(), 0.85f);
    Feed(g, 30 * 20, 1.0 / 30);
    EXPECT_FLOAT_EQ(g.scale(), 0.5f) << "never below the floor";
    ResolutionGovernor crawling(0.5f);
    EXPECT_EQ(Feed(crawling, 12, 1.0 / 8), 1) << "at 8 frames a second a step takes 12 frames, not 30";

    // At 60 frames a second the scale climbs back one step every three seconds.
    EXPECT_EQ(Feed(g, 179, 1.0 / 60), 0);
    EXPECT_TRUE(g.Frame(1.0 / 60));
    EXPECT_GT(g.scale(), 0.5f);
    Feed(g, 60 * 60, 1.0 / 60);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f) << "and stops at full resolution";
    EXPECT_EQ(Feed(g, 600, 1.0 / 60), 0);
}

TEST(ResolutionGovernor, AStepUpThatWasTooMuchIsTriedLessOften) {
    ResolutionGovernor g(0.5f);
    Feed(g, 60, 1.0 / 30);  // two steps down
    float low = g.scale();
    Feed(g, 180, 1.0 / 60);  // one step up...
    ASSERT_GT(g.scale(), low);
    Feed(g, 30, 1.0 / 30);  // ...which was too much
    ASSERT_FLOAT_EQ(g.scale(), low);
    EXPECT_EQ(Feed(g, 359, 1.0 / 60), 0) << "the next try waits twice as long";
    EXPECT_TRUE(g.Frame(1.0 / 60));
}

TEST(ResolutionGovernor, PausesAndFramesBetweenTheThresholdsChangeNothing) {
    ResolutionGovernor g;
    EXPECT_EQ(Feed(g, 100, 2.0), 0) << "a page in the background";
    EXPECT_EQ(Feed(g, 100, 0.0), 0);
    EXPECT_EQ(Feed(g, 30, 1.0 / 30), 1);
    // 54 frames a second: neither slow enough to step down nor quick enough to step up.
    EXPECT_EQ(Feed(g, 3000, 1.0 / 54), 0);
    // A slow frame now and then breaks a quick run.
    for (int i = 0; i < 20; ++i) {
        Feed(g, 150, 1.0 / 60);
        g.Frame(1.0 / 40);
    }
    EXPECT_FLOAT_EQ(g.scale(), 0.85f);
}

}  // namespace
