// Cost of the drawn and synthesized art at start-up: painting each icon (the menu paints the ones it
// shows before its first frame), painting all of them, synthesizing every sound, and each music loop
// (made one a frame once the game is on the screen).
#include <benchmark/benchmark.h>

#include "art/IconArt.h"
#include "art/MusicArt.h"
#include "art/SoundArt.h"

namespace {

void BM_PaintIcon(benchmark::State& state, const game::IconArt* art) {
    for (auto _ : state) benchmark::DoNotOptimize(game::PaintIcon(*art));
}

void BM_PaintEveryIcon(benchmark::State& state) {
    for (auto _ : state)
        for (const game::IconArt& art : game::IconCatalogue()) benchmark::DoNotOptimize(game::PaintIcon(art));
}
BENCHMARK(BM_PaintEveryIcon)->Unit(benchmark::kMillisecond);

void BM_SynthesizeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (const game::SoundArt& s : game::SoundCatalogue()) benchmark::DoNotOptimize(s.make());
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusic(benchmark::State& state) {
    const auto recipe = game::MusicRecipe(game::MusicClipName(game::MusicGroup(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(recipe());
}
BENCHMARK(BM_SynthesizeMusic)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    for (const game::IconArt& art : game::IconCatalogue())
        benchmark::RegisterBenchmark((std::string("BM_PaintIcon/") + art.name).c_str(), BM_PaintIcon, &art)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
