// Frame cost of the gallery scene (every engine piece at once) at the phone's 1080x1920, beside a frame
// that only clears. Needs a display: xvfb-run -a -s "-screen 0 1080x1920x24" build/bench_gallery
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "scene/GalleryScene.h"

namespace {

// Opens the window once for the whole process and shares it between the benchmarks. Only success
// is remembered, so after a failure the next call tries again.
bool OpenWindow() {
    static bool open = false;
    if (open) return true;
    const char* display = std::getenv("DISPLAY");
    // An unset or empty DISPLAY returns before any window is attempted, and the callers then
    // report a skip.
    if (!display || !*display) return false;
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    engine::AppOptions o;
    o.width = 1080;
    o.height = 1920;
    // With vsync on, the frame time would be held to the display's refresh instead of showing the
    // cost of the work.
    o.vsync = false;
    engine::App::Get().Open(o);
    open = engine::Renderer::Install();
    return open;
}

void Frames(benchmark::State& state) {
    for (int i = 0; i < 30; ++i) engine::App::Get().Step(1.0f / 60.0f);  // glyphs and uploads settle
    for (auto _ : state) engine::App::Get().Step(1.0f / 60.0f);
    // Read once after the loop and not averaged over the iterations.
    state.counters["draws"] = engine::Renderer::stats().drawCalls;
    state.counters["triangles"] = engine::Renderer::stats().triangles;
}

// The baseline: a lone camera goes through the same window, warm-up and Step as the gallery, so
// the difference between the two times is what the scene's content adds.
void BM_ClearOnly_1080x1920(benchmark::State& state) {
    if (!OpenWindow()) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    engine::World::Get().Reset();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    Frames(state);
    engine::World::Get().Reset();
}
BENCHMARK(BM_ClearOnly_1080x1920)->Unit(benchmark::kMillisecond);

void BM_Gallery_1080x1920(benchmark::State& state) {
    if (!OpenWindow()) return state.SkipWithError("no display with GL ES 3 (run under xvfb-run)");
    // The window outlives each benchmark, so the world is emptied first to keep earlier objects
    // out of the measurement.
    engine::World::Get().Reset();
    game::BuildGalleryScene();
    Frames(state);
    engine::World::Get().Reset();
}
BENCHMARK(BM_Gallery_1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
