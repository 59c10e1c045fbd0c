// Themes: building every theme template (done once per run of the game, on the first scene load,
// so it adds to the start-up time on a phone), the colour scheme's part of every later scene load,
// applying a theme (background and effect copies, palette copies) and the per-frame HuiseOff.
#include <benchmark/benchmark.h>

#include <string>

#include "config/Config.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "run/mc.h"
#include "scene/ThemesScene.h"
#include "screens/ChangeThemes.h"
#include "screens/colorManager.h"
#include "tower/Base.h"

namespace {

void Setup() {
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    game::Config::Reset();
    game::BaseProfile::ResetFields();
}

game::colorManager* Scene() {
    engine::World::Get().BeginBatch();
    game::BuildThemes();
    engine::GameObject* ball = engine::GameObject::Create("mc");
    ball->AddComponent<game::mc>();
    game::WireThemes();
    engine::World::Get().EndBatch();
    return engine::FindObjectOfType<game::colorManager>();
}

void BM_AllThemeTemplatesBuilt(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        engine::Resources::ClearTemplates();
        game::RegisterThemeTemplates();
        for (int i = 0; i < game::ChangeThemes::kThemeCount; ++i)
            benchmark::DoNotOptimize(engine::Resources::LoadTemplate("Theme" + std::to_string(i)));
        benchmark::DoNotOptimize(engine::Resources::LoadTemplate("ThemeBoss"));
    }
    engine::Resources::ClearTemplates();
}
BENCHMARK(BM_AllThemeTemplatesBuilt)->Unit(benchmark::kMillisecond);

void BM_ThemesPartOfASceneLoad(benchmark::State& state) {
    Setup();
    engine::Resources::ClearTemplates();
    game::RegisterThemeTemplates();
    Scene();  // the templates are built by the first load
    for (auto _ : state) {
        engine::World::Get().Reset();
        benchmark::DoNotOptimize(Scene());
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_ThemesPartOfASceneLoad)->Unit(benchmark::kMicrosecond);

// One application with its copies (the theme changes every level: levels 0..14 are themes 1..15).
void BM_ChangeThemes(benchmark::State& state) {
    Setup();
    engine::Resources::ClearTemplates();
    game::RegisterThemeTemplates();
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Reset();
        game::colorManager* colors = Scene();
        engine::Settings::SetInt("currentLevel", level++ % 15);
        state.ResumeTiming();
        colors->ChangeThemes();
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_ChangeThemes)->Unit(benchmark::kMicrosecond);

void BM_HuiseOff(benchmark::State& state) {
    Setup();
    game::colorManager* colors = Scene();
    colors->ChangeThemes();
    for (auto _ : state) colors->HuiseOff();
    engine::World::Get().Reset();
}
BENCHMARK(BM_HuiseOff);

}  // namespace

BENCHMARK_MAIN();
