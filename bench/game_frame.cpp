// A frame of the real game scene at the phone's portrait size against a frame that only clears, in
// the same run, with and without 4x multisampling: the menu over the tower (the theme's backdrop and
// the interface), and a run under way with the bot playing (the ball falling, the far layers of the
// backdrop rising, the play screen's words). Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench_game_frame
// On Mesa's software renderer the ratio of the two is what the drawing of the scene costs. The
// software renderer draws on threads of its own, so "cpu" (the whole process's CPU time a frame)
// counts its work even when a loaded machine makes the wall time swing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings.h"
#include "bot/Bot.h"
#include "run/mc.h"
#include "scene/GameSetup.h"

namespace {

namespace fs = std::filesystem;

const std::string& ProfileDir() {
    static const std::string dir = [] {
        fs::path d = fs::temp_directory_path() / ("ringfall_bench_game_frame_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d.string();
    }();
    return dir;
}

// The game opened in a window with the given multisampling; reopened when that changes.
bool Open(int samples) {
    static int open = -1;
    if (open == samples) return true;
    if (open >= 0) {
        engine::World::Get().Reset();
        engine::Renderer::Uninstall();
        engine::App::Get().Close();
        open = -1;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions o;
    o.width = 1080;
    o.height = 1920;
    o.vsync = false;
    o.samples = samples;
    o.profileDir = ProfileDir();
    o.dataDir = RINGFALL_SOURCE_DATA;
    o.seed = 7;
    o.lang = "en";
    if (!game::OpenGame("bench_game_frame", o)) return false;
    open = samples;
    return true;
}

// CPU seconds of every thread of the process so far.
double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void Frames(benchmark::State& state, int warmup = 30) {
    for (int i = 0; i < warmup; ++i) engine::App::Get().Step(1.0f / 60.0f);  // past the scene's first moments
    const double cpu0 = ProcessSeconds();
    for (auto _ : state) engine::App::Get().Step(1.0f / 60.0f);
    state.counters["cpu_ms"] = benchmark::Counter((ProcessSeconds() - cpu0) * 1e3 / double(state.iterations()));
    state.counters["draws"] = engine::Renderer::stats().drawCalls;
}

void BM_ClearOnly_1080x1920(benchmark::State& state) {
    if (!Open(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    engine::World::Get().Reset();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    Frames(state);
}
BENCHMARK(BM_ClearOnly_1080x1920)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_GameScene_1080x1920(benchmark::State& state) {
    if (!Open(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    engine::World::Get().Reset();
    engine::SceneManager::LoadSceneNow("game");
    Frames(state);
}
BENCHMARK(BM_GameScene_1080x1920)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// A long level, so that the run is still under way when the frames have been counted.
void BM_GameFalling_1080x1920(benchmark::State& state) {
    if (!Open(int(state.range(0)))) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    engine::World::Get().Reset();
    engine::Settings::SetInt("currentLevel", 59);
    game::mc::stat = game::WAITTING;  // the run of the last benchmark is over
    engine::SceneManager::LoadSceneNow("game");
    bot::Bot player;
    int frames = 0;
    auto playing = [] {
        const game::mc* ball = game::mc::Instance();
        return ball && game::mc::stat == game::PLAYING && ball->currentPlayformId >= 3;
    };
    while (!playing() && frames++ < 60 * 30) engine::App::Get().Step(1.0f / 60.0f);
    if (!playing()) return state.SkipWithError("the bot never got a run under way");
    Frames(state, 0);
    if (!playing()) state.SkipWithError("the run ended while the frames were counted");
}
BENCHMARK(BM_GameFalling_1080x1920)
    ->ArgName("samples")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::World::Get().Reset();
    engine::Renderer::Uninstall();
    engine::App::Get().Close();
    std::error_code ec;
    fs::remove_all(ProfileDir(), ec);
    return 0;
}
