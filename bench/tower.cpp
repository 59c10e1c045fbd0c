// The tower: building a level of 120 and of 140 platforms, the longest shipped (the whole build
// happens in one frame of the game, so it must fit well inside a frame's budget), with and without a
// theme (the theme adds the tint, the dressing's removals and the pole), and one frame of dragging
// over the built tower. Physics steps after each build as in the game, so the colliders of the last
// tower leave the simulation before the next one is built.
#include <benchmark/benchmark.h>

#include "level_data.h"
#include "config/Config.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/TowerScene.h"
#include "screens/ChangeThemes.h"
#include "tower/Base.h"

namespace {

void Setup(int platforms) {
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::Settings::SetInt("currentSpirit", 10);
    engine::Settings::SetInt("currentLevel", 20);
    engine::Resources::SetDataDir(bench::LevelData(platforms));
    game::Config::Reset();
    game::BaseProfile::ResetFields();
    engine::Random::InitState(11);
}

// The tower and a ball, then (optionally) a chosen theme, as the game scene has them.
game::Base* Scene(bool themed) {
    engine::World::Get().BeginBatch();
    game::BuildTower();
    engine::GameObject* ball = engine::GameObject::Create("mc");
    ball->tag = "mc";
    ball->AddComponent<game::mc>()->isGameStarted = true;
    if (themed) {
        engine::GameObject* scheme = engine::GameObject::Create("colorScheme");
        auto* changer = scheme->AddComponent<game::ChangeThemes>();
        auto* theme = engine::GameObject::Create("theme", scheme)->AddComponent<game::Theme>();
        theme->m_ThemeType = game::Cake;
        theme->m_Panzi = engine::Material::Create("panzi");
        theme->m_DiePanzi = engine::Material::Create("die");
        theme->m_ClinderMat = engine::Material::Create("cylinder");
        changer->m_chooseThemeInstance = theme;
    }
    engine::World::Get().EndBatch();
    return game::Base::Instance();
}

void BM_BuildLevel(benchmark::State& state) {
    const bool themed = state.range(1) != 0;
    Setup(int(state.range(0)));
    engine::Physics::Reset();
    size_t platforms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Reset();
        engine::Physics::Step(1.0f / 60.0f);
        game::Base* base = Scene(themed);
        state.ResumeTiming();
        base->StartGame();
        platforms = base->platforms.size();
        state.PauseTiming();
        engine::Physics::Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["platforms"] = double(platforms);
    engine::World::Get().Reset();
    engine::Physics::Step(1.0f / 60.0f);
}
BENCHMARK(BM_BuildLevel)
    ->ArgNames({"platforms", "themed"})
    ->ArgsProduct({{120, 140}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_DragFrameOver120Platforms(benchmark::State& state) {
    Setup(120);
    engine::Physics::Install();
    game::Base* base = Scene(true);
    base->StartGame();
    double real = 0;
    float x = 0;
    for (auto _ : state) {
        engine::Input::FrameState s;
        s.pointerDown = true;
        s.pointer = {x = x > 500 ? 0 : x + 7, 300};
        engine::Input::BeginFrame(s);
        real += 1.0 / 60.0;
        engine::Time::BeginFrame(1.0f / 60.0f, real);
        engine::World::Get().Frame();
    }
    engine::Physics::Uninstall();
    engine::World::Get().Reset();
}
BENCHMARK(BM_DragFrameOver120Platforms)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RemoveLevelData();
}
