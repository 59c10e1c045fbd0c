// Cost of animation: evaluating a many-keyed curve, and a frame in which many widgets each play a
// clip (the score texts and reward icons of a long chain, the skin animator).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace {

// The keys sit at 0 to n-1 with values that cycle through 0 to 6, and tangents are smoothed once,
// before timing, so the loop pays for evaluation alone.
void BM_CurveEvaluate(benchmark::State& state) {
    engine::AnimationCurve curve;
    for (int i = 0; i < state.range(0); ++i) curve.AddKey(float(i), float(i % 7));
    curve.SmoothAllTangents();
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += curve.Evaluate(t);
        t += 0.37f;
        // Wraps after n, one past the last key. With 4 keys the samples run 0, 0.37 and so on to
        // 3.70, then 4.07 wraps to 0, so 3.33 and 3.70 fall beyond the last key at 3.
        if (t > float(state.range(0))) t = 0;
    }
    // Uses the sum so that the compiler cannot drop the evaluations as dead code.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

// One curve is bound to "label", the name both frame benchmarks give the child, so renaming either
// side must be matched on the other. Looping matters because the curves last one second, about 60
// of the frames stepped below.
std::shared_ptr<engine::AnimationClip> RiseAndFade() {
    auto clip = std::make_shared<engine::AnimationClip>("rise");
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::EaseInOut(0, 0, 1, 60));
    clip->SetCurve("", "localScale.x", engine::AnimationCurve::Linear(0, 1, 1, 1.4f));
    clip->SetCurve("", "localScale.y", engine::AnimationCurve::Linear(0, 1, 1, 1.4f));
    clip->SetCurve("label", "localEulerAngles.z", engine::AnimationCurve::Linear(0, 0, 1, 30));
    clip->wrapMode = engine::WrapMode::Loop;
    return clip;
}

void BM_FrameWithPlayingClips(benchmark::State& state) {
    engine::World::Get().Reset();
    auto clip = RiseAndFade();
    // Every object shares the one clip, so its curves are built once and the count scales only the
    // players.
    for (int i = 0; i < state.range(0); ++i) {
        auto* g = engine::GameObject::Create("score");
        engine::GameObject::Create("label", g);
        auto* a = g->AddComponent<engine::Animation>();
        a->clip = clip;
    }
    double real = 0;
    for (auto _ : state) {
        real += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, real);
        engine::World::Get().Frame();
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_FrameWithPlayingClips)->Arg(10)->Arg(200);

void BM_FrameWithAnimators(benchmark::State& state) {
    engine::World::Get().Reset();
    // One controller with a single state serves all the animators, so the loop measures a steady
    // state without transitions between states.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("stand", RiseAndFade());
    for (int i = 0; i < state.range(0); ++i) {
        auto* g = engine::GameObject::Create("skin");
        engine::GameObject::Create("label", g);
        g->AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
    }
    double real = 0;
    for (auto _ : state) {
        real += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, real);
        engine::World::Get().Frame();
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_FrameWithAnimators)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
