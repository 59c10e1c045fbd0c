// Costs of the infrastructure the game leans on every frame or every screen: a text lookup, reading
// the whole localization table, a logged line with the LogUI label present, and one queue pump.
#include <benchmark/benchmark.h>

#include "infra/Debug.h"
#include "infra/LanguageLocalizationManager.h"
#include "infra/SyncHandler.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/resources.h"
#include "platform/ui/text.h"

namespace {

game::LanguageLocalizationManager* LoadedManager() {
    engine::Log::SetConsoleEnabled(false);
    engine::World::Get().Reset();
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    auto* m = engine::GameObject::Create("loc")->AddComponent<game::LanguageLocalizationManager>();
    m->LoadLocalization();
    return m;
}

void BM_GetStringWithPlaceholder(benchmark::State& state) {
    auto* m = LoadedManager();
    for (auto _ : state) benchmark::DoNotOptimize(m->GetString("LEFTBYLEVEL", 12));
}
BENCHMARK(BM_GetStringWithPlaceholder);

void BM_LoadLocalizationTable(benchmark::State& state) {
    auto* m = LoadedManager();
    for (auto _ : state) m->LoadLocalization();
}
BENCHMARK(BM_LoadLocalizationTable);

void BM_DebugLogWithLabel(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::World::Get().Reset();
    for (int i = 0; i < 200; ++i) engine::GameObject::Create("object");
    engine::GameObject::Create("LogUI")->AddComponent<engine::Text>();
    for (auto _ : state) game::Debug::Log("[Thread Sync Call] : add handler : OnRewardedAdLoaded");
    engine::World::Get().Reset();
}
BENCHMARK(BM_DebugLogWithLabel);

// Queue one entry and pump twice (run, then remove): the per-entry cost on the main thread.
void BM_QueueRunAndRemove(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    game::SyncHandlerManager manager;
    int ran = 0;
    game::SyncEventHandler<game::SyncEventArgs> h("count", [&](void*, const game::SyncEventArgs&) { ++ran; });
    for (auto _ : state) {
        manager.SyncCallHandler(std::make_shared<game::SyncHandler>(h, game::SyncEventArgs{}, 0));
        manager.onUpdate();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_QueueRunAndRemove);

}  // namespace

BENCHMARK_MAIN();
