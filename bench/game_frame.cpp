// A frame of the real game scene at the phone's portrait size (the menu over the tower, the theme's
// backdrop and the interface) against a frame that only clears, in the same run, with and without
// 4x multisampling. Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench_game_frame
// On Mesa's software renderer the ratio of the two is what the drawing of the scene costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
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

void Frames(benchmark::State& state) {
    for (int i = 0; i < 30; ++i) engine::App::Get().Step(1.0f / 60.0f);  // past the scene's first moments
    for (auto _ : state) engine::App::Get().Step(1.0f / 60.0f);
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
