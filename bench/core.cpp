// Frame cost of the engine core: an empty scene, and a scene of a few hundred idle components.
#include <benchmark/benchmark.h>

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace {

struct Idle : engine::Component {
    ENGINE_COMPONENT(Idle)
    int n = 0;
    void Update() override { ++n; }
};

// Steps a fixed 1/60 s whatever the wall clock does, so each iteration simulates the same amount
// of time. BeginFrame comes before Frame, so that the components see the new time.
void RunFrames(benchmark::State& state) {
    double real = 0;
    for (auto _ : state) {
        real += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, real);
        engine::World::Get().Frame();
    }
}

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::World::Get().Reset();
    RunFrames(state);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::World::Get().Reset();
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
    RunFrames(state);
    engine::World::Get().Reset();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(100)->Arg(1000);

// Each iteration copies a parent with 12 children, each carrying an Idle, and destroys the copy at
// once. The figure therefore covers both creation and destruction.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::World::Get().Reset();
    // Held by this function's own pointer, so the template stays alive through every copy.
    auto tmpl = engine::GameObject::CreateDetached("platform");
    for (int i = 0; i < 12; ++i) engine::GameObject::Create("segment", tmpl.get())->AddComponent<Idle>();
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*tmpl);
        // No frame runs in this loop, so the copy is destroyed immediately rather than left to
        // pile up.
        engine::DestroyImmediate(copy);
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace

BENCHMARK_MAIN();
