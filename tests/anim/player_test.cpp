// The clip player (Animation) and the state machine (Animator) driven by real frames: normalized
// time, end of a clip, looping, speeds, state switches, transitions, copies.
#include <memory>

#include "anim_fixture.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

using namespace engine;

namespace {

// One second moving localPosition.x from 0 to 8.
std::shared_ptr<AnimationClip> Slide(const std::string& name, WrapMode mode = WrapMode::Default, float to = 8) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The line makes x a readout of the clip's time: with the default end of 8, each frame of an
    // eighth of a second moves it by 1. Other ends, such as -8, let a test tell from x which clip
    // is posing the object.
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, to));
    clip->wrapMode = mode;
    return clip;
}

// Fixture for the clip player. A test calls Player() or sets object itself before it reads x(),
// which follows that pointer without a check.
class Animation_ : public AnimWorld {
protected:
    Animation* Player(const std::string& clipName = "pop", WrapMode mode = WrapMode::Default) {
        object = GameObject::Create("icon");
        Animation* a = object->AddComponent<Animation>();
        // Switched off before the first frame, so that time starts to run at the test's own Play
        // call and the frame counts below come out exactly.
        a->playAutomatically = false;
        a->AddClip(Slide(clipName, mode));
        return a;
    }
    float x() const { return object->transform().localPosition().x; }
    GameObject* object = nullptr;
};

TEST_F(Animation_, AClipThatPlaysOnceRewindsToZeroAndStopsAtItsEnd) {
    Animation* a = Player();
    EXPECT_EQ(a->GetState("pop")->normalizedTime(), 0.0f);
    ASSERT_TRUE(a->Play("pop"));
    EXPECT_EQ(x(), 0.0f) << "the first pose shows at once";
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        seen.push_back(a->GetState("pop")->normalizedTime());
    }
    // Eighths are exact in binary floating point, so the values can be compared without a
    // tolerance. The eighth frame lands on the end and already reads 0: a watcher never sees 1.
    // The ninth shows that the clip stays stopped.
    EXPECT_EQ(seen, std::vector<float>({0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0.0f, 0.0f}));
    EXPECT_FALSE(a->IsPlaying("pop"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(x(), 8.0f) << "the last pose stays";
    ASSERT_TRUE(a->Play("pop")) << "a finished clip starts over";
    Frames(1);
    EXPECT_EQ(x(), 1.0f);
}

TEST_F(Animation_, ClampForeverHoldsTheEndAndKeepsCounting) {
    Animation* a = Player("hold", WrapMode::ClampForever);
    a->Play("hold");
    // Twelve frames are 1.5 s. The time is not cut at the clip's length, but the pose is, so the
    // state still counts as playing.
    Frames(12);
    EXPECT_TRUE(a->IsPlaying("hold"));
    EXPECT_FLOAT_EQ(a->GetState("hold")->normalizedTime(), 1.5f);
    EXPECT_EQ(x(), 8.0f);
}

TEST_F(Animation_, LoopingReportsRoundsAndWrapsThePose) {
    Animation* a = Player("spin", WrapMode::Loop);
    a->Play("spin");
    Frames(20);  // 2.5 s
    EXPECT_FLOAT_EQ(a->GetState("spin")->normalizedTime(), 2.5f);
    // Only the fraction of a round sets the pose: 2.5 rounds give 0.5, and 0.5 * 8 = 4.
    EXPECT_FLOAT_EQ(x(), 4.0f);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(Animation_, WrapModeComesFromTheStateThenThePlayerThenTheClip) {
    Animation* a = Player("pop", WrapMode::Loop);
    a->wrapMode = WrapMode::Once;
    a->Play("pop");
    Frames(9);
    EXPECT_FALSE(a->isPlaying()) << "the player's once wins over the clip's loop";
    // The state's own mode outranks the player's Once, which is still set. Under Once the clip
    // would have stopped with x at 8; going back, 1.5 s maps to 0.5 and x to 4.
    a->GetState("pop")->wrapMode = WrapMode::PingPong;
    a->Play("pop");
    Frames(12);  // 1.5 s: on the way back
    EXPECT_FLOAT_EQ(x(), 4.0f);
}

TEST_F(Animation_, SpeedAndUnscaledTime) {
    Animation* a = Player();
    // Two frames are 0.25 s, doubled by the speed to 0.5. The speed applies to unscaled time as
    // well, so the single frame at the end adds 0.25.
    a->GetState("pop")->speed = 2.0f;
    a->Play("pop");
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetState("pop")->normalizedTime(), 0.5f);

    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetState("pop")->normalizedTime(), 0.5f) << "paused with the game";
    a->useUnscaledTime = true;
    Frames(1);
    EXPECT_FLOAT_EQ(a->GetState("pop")->normalizedTime(), 0.75f) << "menus move while paused";
}

TEST_F(Animation_, PlayGoesOnWhenPlayingAndStopsTheOthers) {
    Animation* a = Player("first", WrapMode::Loop);
    a->AddClip(Slide("second", WrapMode::Loop, -8));
    a->Play("first");
    Frames(2);
    a->Play("first");
    EXPECT_FLOAT_EQ(a->GetState("first")->normalizedTime(), 0.25f) << "Play does not rewind a running clip";
    // StopAll clears the first clip at once, with no frame in between. The second runs to -8, so
    // an x of -2 after two frames shows that the first no longer writes the pose.
    a->Play("second", PlayMode::StopAll);
    EXPECT_FALSE(a->IsPlaying("first"));
    EXPECT_EQ(a->GetState("first")->time, 0.0f) << "stopping rewinds";
    EXPECT_EQ(a->currentState()->name(), "second");
    Frames(2);
    EXPECT_FLOAT_EQ(x(), -2.0f);
    a->Rewind("second");
    EXPECT_EQ(a->GetState("second")->time, 0.0f);
    a->Stop();
    EXPECT_EQ(a->currentState(), nullptr);
    EXPECT_FALSE(a->Play("nothing"));
    EXPECT_TRUE(Logged("no clip \"nothing\""));
}

TEST_F(Animation_, TheDefaultClipPlaysWhenTheComponentStarts) {
    object = GameObject::Create("title");
    Animation* a = object->AddComponent<Animation>();
    // No AddClip or Play here: the default clip is registered and started by the component itself,
    // which is why the clip count below is 1.
    a->clip = Slide("MainCameraTap");
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("MainCameraTap"));
    EXPECT_EQ(a->GetClipCount(), 1);
    // A watcher written like the game's: seen running, then back at 0 means finished.
    bool seenRunning = false, finished = false;
    for (int i = 0; i < 20 && !finished; ++i) {
        Frames(1);
        float t = a->GetState("MainCameraTap")->normalizedTime();
        // A time of 0 is ambiguous, as it is read both before the clip has moved and after it has
        // rewound. Having seen another value first tells the two apart.
        if (t != 0) seenRunning = true;
        // The test for 1 covers clips that hold or count past their end; this one rewinds, so it
        // finishes through the second condition.
        finished = t >= 1 || (seenRunning && t == 0);
    }
    EXPECT_TRUE(finished);
}

TEST_F(Animation_, EventsFireOnceAtTheirFrameAndMayStopThePlayer) {
    auto clip = Slide("ping");
    int hits = 0;
    clip->AddEvent(0.0f, "start", [&](GameObject&, const AnimationEvent&) { ++hits; });
    clip->AddEvent(0.5f, "half", [&](GameObject& g, const AnimationEvent&) {
        hits += 10;
        // The callback removes the clip whose event is being fired, so the player must not touch
        // that state after the callback returns. The fourth frame reaches 0.5 and brings hits to 1
        // + 10 = 11, where it stays.
        g.GetComponent<Animation>()->RemoveClip("ping");
    });
    object = GameObject::Create("icon");
    Animation* a = object->AddComponent<Animation>();
    a->playAutomatically = false;
    a->AddClip(clip);
    a->Play("ping");
    Frames(1);
    EXPECT_EQ(hits, 1);
    Frames(3);
    EXPECT_EQ(hits, 11);
    EXPECT_EQ(a->GetClipCount(), 0);
    Frames(2);
    EXPECT_EQ(hits, 11);
}

TEST_F(Animation_, ACopyAnimatesItselfNotTheOriginal) {
    Animation* a = Player("spin", WrapMode::Loop);
    a->Play("spin");
    Frames(2);
    // The copy is taken at 0.25 and both then run two more frames to 0.5. Each must write its own
    // transform: once the copy stops at 4, the original goes on alone to 6.
    GameObject* copy = Instantiate(*object);
    Frames(2);
    EXPECT_FLOAT_EQ(copy->transform().localPosition().x, 4.0f) << "the copy keeps the time it was copied with";
    EXPECT_FLOAT_EQ(x(), 4.0f);
    copy->GetComponent<Animation>()->Stop();
    Frames(2);
    EXPECT_FLOAT_EQ(x(), 6.0f);
    EXPECT_FLOAT_EQ(copy->transform().localPosition().x, 4.0f);
}

// ---- animator -------------------------------------------------------------------------------------

class Animator_ : public AnimWorld {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the objects made below live in its world.
        AnimWorld::SetUp();
        auto c = std::make_shared<AnimatorController>();
        // No call names a default state; the tests below find the animator in this one, the first
        // added.
        c->AddState("stand", Slide("stand", WrapMode::Loop, 1));
        c->AddState("appear", Slide("appear", WrapMode::Once, 8));
        c->AddState("die", Slide("die", WrapMode::Once, -8));
        c->AddState("dash", Slide("dash", WrapMode::Loop, 2));
        // Leaves appear when its normalized time reaches 1, with no trigger needed.
        EXPECT_TRUE(c->AddTransition("appear", "stand", 1.0f));
        // The negative exit time rules out leaving by time, so stand runs on until the trigger go
        // is set.
        EXPECT_TRUE(c->AddTransition("stand", "dash", -1.0f, "Base Layer", "go"));
        EXPECT_FALSE(c->AddTransition("stand", "nowhere"));
        controller = c;
        object = GameObject::Create("skin");
        animator = object->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
    }
    // Returns a snapshot by value for layer 0, so it has to be asked again after each Play or
    // Frames.
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }
    float x() const { return object->transform().localPosition().x; }
    // Shared with the animator, so states and transitions that a test adds later reach the one
    // already set up.
    std::shared_ptr<AnimatorController> controller;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animator_, StartsInTheDefaultStateAndPlaysStatesByShortOrFullName) {
    EXPECT_TRUE(Info().IsName("stand")) << "before the first step too";
    Frames(1);
    EXPECT_TRUE(Info().IsName("Base Layer.stand"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.125f);

    // The switch shows at once, without a frame. A name may be short or carry its layer, but a
    // wrong layer in front must not match.
    animator->Play("Base Layer.appear");
    EXPECT_TRUE(Info().IsName("appear"));
    EXPECT_TRUE(Info().IsName("Base Layer.appear"));
    EXPECT_FALSE(Info().IsName("stand"));
    EXPECT_FALSE(Info().IsName("Other Layer.appear"));
    EXPECT_EQ(Info().normalizedTime, 0.0f);
    EXPECT_FALSE(Info().loop);
    Frames(4);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(x(), 4.0f);

    animator->Play("die", 0);
    EXPECT_TRUE(Info().IsName("die"));
    EXPECT_EQ(Info().shortNameHash, Animator::StringToHash("die"));
    EXPECT_EQ(Info().fullPathHash, Animator::StringToHash("Base Layer.die"));
}

TEST_F(Animator_, PlayingTheCurrentStateKeepsItsTimeUnlessATimeIsGiven) {
    animator->Play("dash");
    Frames(3);
    animator->Play("dash");
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.375f);
    // An explicit time, even 0, forces a jump, while Play without one leaves a running state
    // alone.
    animator->Play("dash", 0, 0.0f);
    EXPECT_EQ(Info().normalizedTime, 0.0f);
    animator->Play("dash", 0, 0.5f);
    EXPECT_FLOAT_EQ(x(), 1.0f) << "a jump applies its pose at once";
    animator->Play(Animator::StringToHash("Base Layer.die"), 0, 0.25f);
    EXPECT_TRUE(Info().IsName("die"));
    EXPECT_FLOAT_EQ(x(), -2.0f);
}

TEST_F(Animator_, NormalizedTimeCountsRoundsAndAStateThatEndsHoldsItsPose) {
    animator->Play("die");
    Frames(12);
    // Unlike the clip player, the animator does not rewind a state that has ended: time goes on to
    // 1.5 while the pose stays at the last value.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.5f) << "counts on past the end";
    EXPECT_EQ(x(), -8.0f);
    animator->Play("dash");
    Frames(18);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 2.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_TRUE(Info().loop);
}

TEST_F(Animator_, ExitTimeAndTriggerTransitions) {
    animator->Play("appear");
    // Seven frames reach 0.875, short of the exit; the eighth lands on exactly 1, so stand begins
    // with nothing left over.
    Frames(7);
    EXPECT_TRUE(Info().IsName("appear"));
    Frames(1);
    EXPECT_TRUE(Info().IsName("stand"));
    EXPECT_EQ(Info().normalizedTime, 0.0f);
    // From 0.9 a frame of 0.125 reaches 1.025, and the 0.025 beyond the exit goes to stand. As 0.9
    // is not exact in binary, the check allows a tolerance.
    animator->Play("appear", 0, 0.9f);
    Frames(1);
    EXPECT_TRUE(Info().IsName("stand"));
    EXPECT_NEAR(Info().normalizedTime, 0.025f, 1e-5f) << "the time past the exit carries over";

    animator->SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(Info().IsName("dash"));
    animator->Play("stand");
    Frames(2);
    EXPECT_TRUE(Info().IsName("stand")) << "the trigger was used up";
    animator->SetTrigger("go");
    animator->ResetTrigger("go");
    Frames(1);
    EXPECT_TRUE(Info().IsName("stand"));
}

TEST_F(Animator_, LoopingExitTimesBelowOneFireEveryRound) {
    controller->AddState("blink", Slide("blink", WrapMode::Loop, 1));
    // An exit time below 1 is met once per round of a loop. Starting at 1.25, the next one is at
    // 1.5, so the first frame, at 1.375, must stay in dash; comparing the total time with 0.5
    // would leave at once.
    controller->AddTransition("dash", "blink", 0.5f);
    animator->Play("dash", 0, 1.25f);  // already past this round's half
    Frames(1);
    EXPECT_TRUE(Info().IsName("dash"));
    Frames(2);  // 1.5 reached
    EXPECT_TRUE(Info().IsName("blink"));
}

TEST_F(Animator_, UnknownStatesAreReportedAndIgnored) {
    animator->Play("appear");
    animator->Play("fly");
    EXPECT_TRUE(Info().IsName("appear"));
    EXPECT_TRUE(Logged("no state \"fly\""));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("fly")));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.dash")));
    EXPECT_FALSE(animator->HasState(3, Animator::StringToHash("dash")));

    // An animator without a controller must put up with Play, state queries and frames; its state
    // info matches no name.
    Animator* empty = GameObject::Create("bare")->AddComponent<Animator>();
    empty->Play("stand");
    EXPECT_FALSE(empty->GetCurrentAnimatorStateInfo(0).IsName("stand"));
    Frames(1);  // no controller: nothing to step
}

TEST_F(Animator_, LayersPlayOnTheirOwnAndFullNamesPickTheLayer) {
    auto clip = std::make_shared<AnimationClip>("glow");
    // This clip drives the scale and not the position, so the two layers do not write the same
    // property.
    clip->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3));
    controller->AddState("appear", clip, "Glow Layer");
    // The new state brings a new layer, and the animator picks it up on Rebind. Its short name
    // exists in both layers, so the full name below decides which one plays.
    animator->Rebind();
    EXPECT_EQ(animator->layerCount(), 2);
    animator->Play("Glow Layer.appear");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Glow Layer.appear"));
    EXPECT_TRUE(Info().IsName("stand")) << "the base layer is untouched";
    Frames(4);
    EXPECT_FLOAT_EQ(object->transform().localScale().y, 2.0f);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(5).IsName("stand"));
}

TEST_F(Animator_, DeactivationForgetsTheStateAndDisablingStopsTheClock) {
    animator->Play("die");
    Frames(2);
    animator->set_enabled(false);
    Frames(2);
    EXPECT_TRUE(Info().IsName("stand")) << "a disabled animator starts over";
    animator->set_enabled(true);
    // Has to be set before the object goes inactive; otherwise the state would be dropped as it
    // was above. The two inactive frames add nothing to the 0.25 reached before.
    animator->keepAnimatorStateOnDisable = true;
    animator->Play("die");
    Frames(2);
    object->SetActive(false);
    Frames(2);
    object->SetActive(true);
    EXPECT_TRUE(Info().IsName("die"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f) << "no time passes while inactive";
}

TEST_F(Animator_, EventsOfAStateFireUpToItsExit) {
    auto appear = std::make_shared<AnimationClip>(*Slide("appear", WrapMode::Once, 8));
    std::vector<std::string> fired;
    appear->AddEvent(1.0f, "done", [&](GameObject& g, const AnimationEvent& e) { fired.push_back(g.name + ":" + e.functionName); });
    // Adding a state under an existing name swaps its clip but keeps its transitions, so appear
    // still leaves for stand at 1.
    controller->AddState("appear", appear);
    animator->Play("appear");
    // The event sits exactly on the exit time, so the eighth frame has to fire it before changing
    // state. The ninth shows that it does not fire twice.
    Frames(9);
    EXPECT_EQ(fired, std::vector<std::string>({"skin:done"}));
    EXPECT_TRUE(Info().IsName("stand"));
}

}  // namespace
