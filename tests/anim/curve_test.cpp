// Curve evaluation: Hermite segments, tangents, steps, wrap modes and key editing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/curve.h"

using namespace engine;

namespace {

// One row of the evaluation table. The text in what is printed on a failure, as a single loop
// checks all the rows.
struct Case {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve_, EvaluatesHermiteSegments) {
    // An infinite tangent makes a segment a step: the curve below leaves its first key with one,
    // so it holds 1 at 0.999 and takes 5 at the next key.
    const float inf = std::numeric_limits<float>::infinity();
    // Both values are zero, so the tangents alone lift the middle: at 0.5 their Hermite weights
    // are 0.125 and -0.125, and 2 * 0.125 + (-2) * (-0.125) = 0.5.
    AnimationCurve hump({Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)});
    AnimationCurve threeKeys({Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, 0)});
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5)});
    const Case cases[] = {
        {"empty curve", AnimationCurve(), 0.3f, 0.0f},
        {"single key is constant", AnimationCurve({Keyframe(2, 7)}), -5.0f, 7.0f},
        {"linear midpoint", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"linear degenerate", AnimationCurve::Linear(1, 3, 1, 9), 0.0f, 9.0f},
        {"ease in out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in out scaled", AnimationCurve::EaseInOut(2, 10, 4, 20), 3.0f, 15.0f},
        {"tangents lift a flat segment", hump, 0.5f, 0.5f},
        {"at a key", threeKeys, 1.0f, 10.0f},
        {"second segment, flat keys", threeKeys, 2.0f, 5.0f},
        {"step holds the value", step, 0.999f, 1.0f},
        {"step reaches the next key", step, 1.0f, 5.0f},
        {"constant", AnimationCurve::Constant(0, 1, 4), 0.6f, 4.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve_, SlopesAtKeysFollowTheirTangents) {
    AnimationCurve curve({Keyframe(0, 1, 0, 3), Keyframe(2, 2, -4, 0)});
    // Slopes are measured over a small step inside the segment. Tangents are per unit of time and
    // need scaling by the segment's length, here 2; without it the first slope would be 1.5, not
    // 3.
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 3.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(2 - h)) / h, -4.0f, 0.02f);
}

TEST(AnimationCurve_, WrapModesOutsideTheKeys) {
    struct WrapCase {
        WrapMode pre, post;
        float time, expected;
    };
    const WrapCase cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 3.0f},       {WrapMode::Clamp, WrapMode::Clamp, -3.0f, 1.0f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 1.5f},        {WrapMode::Clamp, WrapMode::Loop, 6.0f, 2.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 2.5f},    {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 1.5f},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 2.5f},        {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 1.5f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 9.0f, 3.0f},
    };
    for (const auto& c : cases) {
        // Value equals time on this line, so each expected value is the wrapped time itself. The
        // keys start at 1, so wrapping must be relative to the first key: looping 6 gives (6 - 1)
        // mod 2 = 1, and 1 + 1 = 2.
        AnimationCurve curve = AnimationCurve::Linear(1, 1, 3, 3);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << "pre " << int(c.pre) << " post " << int(c.post) << " at " << c.time;
    }
}

TEST(AnimationCurve_, WrapTimeBringsTimesIntoTheClip) {
    EXPECT_FLOAT_EQ(WrapTime(2.5f, 1.0f, WrapMode::Loop), 0.5f);
    EXPECT_FLOAT_EQ(WrapTime(-0.25f, 1.0f, WrapMode::Loop), 0.75f);
    EXPECT_FLOAT_EQ(WrapTime(1.25f, 1.0f, WrapMode::PingPong), 0.75f);
    EXPECT_FLOAT_EQ(WrapTime(2.25f, 1.0f, WrapMode::PingPong), 0.25f);
    EXPECT_FLOAT_EQ(WrapTime(4.0f, 1.0f, WrapMode::Once), 1.0f);
    EXPECT_FLOAT_EQ(WrapTime(4.0f, 1.0f, WrapMode::ClampForever), 1.0f);
    EXPECT_FLOAT_EQ(WrapTime(3.0f, 0.0f, WrapMode::Loop), 0.0f) << "a clip of no length";
}

TEST(AnimationCurve_, KeysStaySortedAndUnique) {
    AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10), Keyframe(1, 11)});
    ASSERT_EQ(curve.length(), 3u) << "two keys at one time keep the later";
    EXPECT_EQ(curve[1].value, 11.0f);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 6.0f), -1) << "a key already sits at that time";
    // The result is the index after sorting: moving 0.5 to 3 leaves keys at 0, 1, 2 and 3.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(3, 30)), 3);
    // A refused move must leave the curve untouched: if the key at 0 were lost here, RemoveKey(0)
    // below would take the one at 1.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1) << "collides with the key at 2";
    EXPECT_EQ(curve.MoveKey(9, Keyframe(5, 0)), -1);
    curve.RemoveKey(0);
    curve.RemoveKey(42);
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.firstTime(), 1.0f);
    EXPECT_EQ(curve.lastTime(), 3.0f);
}

TEST(AnimationCurve_, SmoothTangentsFollowTheNeighbours) {
    AnimationCurve ramp({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
    ramp.SmoothAllTangents();
    for (float t : {0.25f, 0.5f, 1.5f}) EXPECT_NEAR(ramp.Evaluate(t), t, 1e-5f) << "a straight ramp stays straight";

    AnimationCurve peak({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0)});
    // The slopes on either side are 1 and -1, which average to 0.
    peak.SmoothTangents(1);
    EXPECT_FLOAT_EQ(peak[1].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(peak[1].outTangent, 0.0f);

    AnimationCurve half({Keyframe(0, 0), Keyframe(1, 2), Keyframe(2, 4)});
    // The weight pulls the averaged slope towards zero: both sides rise by 2, and 2 * (1 - 0.5) =
    // 1.
    half.SmoothTangents(1, 0.5f);
    EXPECT_FLOAT_EQ(half[1].outTangent, 1.0f);
    half.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(half[1].inTangent, 0.0f) << "weight 1 flattens";
    half.SmoothTangents(7);  // out of range: nothing
}

}  // namespace
