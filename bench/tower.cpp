// The tower: building a 120-platform level (the whole build happens in one frame of the game, so it
// must fit well inside a frame's budget), with and without a theme (the theme adds the tint, the
// dressing's removals and the pole), and one frame of dragging over the built tower.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

namespace fs = std::filesystem;

// A data folder whose every level has 20 platforms in each of grades 1 to 6: 120 in all.
const fs::path& DataFolder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ringfall_bench_tower_" + std::to_string(::getpid()));
        fs::create_directories(d);
        for (const char* file : {"variable.csv", "GradeSetHell.csv", "skin.csv", "pumpin.csv"})
            fs::copy_file(fs::path(RINGFALL_SOURCE_DATA) / file, d / file, fs::copy_options::overwrite_existing);
        std::ofstream out(d / "GradeSet.csv", std::ios::binary);
        out << "id,type,color,degree1,degree2,degree3,degree4,degree5,degree6,degree7,degree8,degree9,degree10,"
               "manual,boost,flash,coin,diamond,crown,pumpin,name,desc,note\n";
        for (int id = 1; id <= 300; ++id)
            out << id << ",0,0,20,20,20,20,20,20,0,0,0,0,,0#0#3,0#0#0,0#0#0,0#0#0,0#0#0,0#0#0,,,\n";
        return d;
    }();
    return dir;
}

void Setup() {
    engine::World::Get().Reset();
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    engine::Settings::SetInt("currentSpirit", 10);
    engine::Settings::SetInt("currentLevel", 20);
    engine::Resources::SetDataDir(DataFolder().string());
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

void BM_Build120PlatformLevel(benchmark::State& state) {
    const bool themed = state.range(0) != 0;
    Setup();
    size_t platforms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Get().Reset();
        game::Base* base = Scene(themed);
        state.ResumeTiming();
        base->StartGame();
        platforms = base->platforms.size();
    }
    state.counters["platforms"] = double(platforms);
    engine::World::Get().Reset();
}
BENCHMARK(BM_Build120PlatformLevel)->Arg(0)->Arg(1)->ArgName("themed")->Unit(benchmark::kMillisecond);

void BM_DragFrameOver120Platforms(benchmark::State& state) {
    Setup();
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

BENCHMARK_MAIN();
