// Headless frames per second of the whole game, as the level lab runs it: the app's frame (input
// from the bot, physics, every component, routines, the end of frame) while the bot plays a level
// of 140 platforms, the longest the game ships. The lab's wall time is its frames divided by this,
// per process.
#include <benchmark/benchmark.h>

#include "bot/Bot.h"
#include "lab/LevelPlay.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/storage/settings.h"
#include "profile/Profile.h"
#include "run/mc.h"
#include "run/startGameWithAnimation.h"
#include "tower/Base.h"

namespace {

// From level 700 on every level builds 140 platforms: row 300's grades plus the largest extras, 50, 30
// and 20.
constexpr int kLevel = 700;

// A fresh profile on the long level, the run started through the menu's start control.
void StartLongLevel() {
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    game::BaseProfile::ResetFields();
    game::mc::stat = game::WAITTING;
    game::mc::NextProcess = game::mc::go2Next = false;
    engine::Settings::SetInt("currentLevel", kLevel - 1);
    engine::Settings::SetInt("inifiteSpirite", 1);
    engine::Settings::SetInt("currentSpirit", 99);
    engine::Settings::SetInt("isFirstPlay", 1);
    engine::Random::InitState(11);
    engine::SceneManager::LoadSceneNow("game");
    engine::App::Get().Step(1.0f / 60.0f);
    if (engine::GameObject* start = engine::Find("mainstart"))
        if (auto* control = start->GetComponent<game::startGameWithAnimation>()) control->StartAnimation(0);
    for (int i = 0; i < 600 && game::mc::stat != game::PLAYING; ++i) engine::App::Get().Step(1.0f / 60.0f);
}

void BM_HeadlessFramesOnALongLevel(benchmark::State& state) {
    static const bool opened = lab::OpenLabGame("bench_lab");
    if (!opened) {
        state.SkipWithError("the game did not open");
        return;
    }
    bot::Bot player(bot::Bot::Mode::Play);
    player.SetTapsRunControls(false);
    StartLongLevel();
    state.counters["platforms"] = double(game::Base::Instance() ? game::Base::Instance()->platforms.size() : 0);
    for (auto _ : state) {
        engine::App::Get().Step(1.0f / 60.0f);
        if (game::mc::stat != game::PLAYING) {
            // The level is over (won or lost): start it again, off the clock.
            state.PauseTiming();
            StartLongLevel();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFramesOnALongLevel)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// A headless frame of the menu over the tower, where the game waits for the start control: the
// screens' layout and the idle scene.
void BM_HeadlessMenuFrame(benchmark::State& state) {
    static const bool opened = lab::OpenLabGame("bench_lab");
    if (!opened) {
        state.SkipWithError("the game did not open");
        return;
    }
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    game::BaseProfile::ResetFields();
    game::mc::stat = game::WAITTING;
    engine::Settings::SetInt("currentLevel", kLevel - 1);
    engine::Random::InitState(11);
    engine::SceneManager::LoadSceneNow("game");
    for (int i = 0; i < 120; ++i) engine::App::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::App::Get().Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
