// What the screens cost per frame: the stamina timer's step (it reads its anchor and the stamina from
// the settings store every frame while it is shown), on the memory store and on the SQLite store in
// a scratch folder, both below the cap (a countdown) and at the cap ("MAX"); and the screen
// controller's per-frame step on the real game scene (progress bar, skin tip, restart timer).
// A release build on the development machine: about 0.3 us a step on the memory store, 4.3 us on
// SQLite (two reads a frame), 0.1 us for the controller's step.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "config/Config.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/storage/resources.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "profile/Profile.h"
#include "scene/GameSetup.h"
#include "screens/TiliUpdate.h"
#include "screens/UI.h"

namespace {

namespace fs = std::filesystem;

struct Store {
    explicit Store(bool sqlite) {
        engine::Log::SetConsoleEnabled(false);
        if (!sqlite) {
            engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "ringfall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::Settings::SetBackend(engine::Settings::OpenSqliteSettings(dir));
    }
    ~Store() {
        engine::Settings::SetBackend(nullptr);
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string dir;
};

void TiliStep(benchmark::State& state) {
    const bool sqlite = state.range(0) != 0;
    const bool atCap = state.range(1) != 0;
    Store store(sqlite);
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    game::Config::Reset();
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 9, 12, 0, 0));
    engine::World::Get().Reset();
    game::BaseProfile::setPrefs("spirit", atCap ? game::Config::Instance().value(game::Config::SpiritMax) : 5);
    engine::GameObject* g = engine::GameObject::Create("tili");
    auto* tili = g->AddComponent<game::TiliUpdate>();
    tili->timeText = engine::GameObject::Create("time", g)->AddComponent<engine::Text>();
    tili->countText = engine::GameObject::Create("count", g)->AddComponent<engine::Text>();
    tili->Start();
    for (auto _ : state) {
        engine::Clock::Advance(1);
        tili->Update();
        benchmark::DoNotOptimize(tili->timeText->text.data());
    }
    engine::World::Get().Reset();
    engine::Clock::UseSystem();
}
BENCHMARK(TiliStep)->ArgNames({"sqlite", "atCap"})->ArgsProduct({{0, 1}, {0, 1}});

void UiStep(benchmark::State& state) {
    Store store(false);
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    game::Config::Reset();
    engine::World::Get().Reset();
    engine::Physics::Reset();
    engine::Physics::Install();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow("game");
    engine::Time::BeginFrame(1.0f / 60.0f, 1.0 / 60.0);
    engine::World::Get().Frame();
    game::UI* ui = game::UI::Instance();
    for (auto _ : state) ui->Update();
    engine::World::Get().Reset();
    engine::Physics::Reset();
}
BENCHMARK(UiStep);

}  // namespace

BENCHMARK_MAIN();
