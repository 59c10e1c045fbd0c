// What one profile write costs: SetInt through the SQLite store in a scratch folder, with the
// default synchronous=NORMAL and with FULL (an fsync per write) to show what durability past a
// power cut would cost, plus a read and the memory store for scale.
// The scratch folder is made in $RINGFALL_BENCH_DIR when set (to measure on a particular disk),
// else in the system's temporary folder.
#include "platform/storage/settings.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
    explicit ScratchStore(engine::Settings::SqliteOptions::Sync sync) {
        const char* base = getenv("RINGFALL_BENCH_DIR");
        std::string pattern =
            (((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "ringfall-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Settings::SqliteOptions options;
        options.sync = sync;
        engine::Settings::SetBackend(engine::Settings::OpenSqliteSettings(dir_, options));
    }
    ~ScratchStore() {
        engine::Settings::SetBackend(nullptr);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return !engine::Settings::Backend().Location().empty(); }

private:
    std::string dir_;
};

// About as many keys as the game's profile has; every write lands on one of them.
std::vector<std::string> ProfileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("profileKey" + std::to_string(i));
    return keys;
}

void SetIntOn(benchmark::State& state, engine::Settings::SqliteOptions::Sync sync) {
    engine::Log::SetConsoleEnabled(false);
    ScratchStore store(sync);
    if (!store.ok()) {
        state.SkipWithError("could not open the SQLite store");
        return;
    }
    auto keys = ProfileKeys();
    int n = 0;
    for (auto _ : state) {
        bool ok = engine::Settings::SetInt(keys[n % keys.size()], n);
        benchmark::DoNotOptimize(ok);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SetInt_SqliteNormal(benchmark::State& state) {
    SetIntOn(state, engine::Settings::SqliteOptions::Sync::Normal);
}
void BM_SetInt_SqliteFull(benchmark::State& state) {
    SetIntOn(state, engine::Settings::SqliteOptions::Sync::Full);
}

void BM_GetInt_Sqlite(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    ScratchStore store(engine::Settings::SqliteOptions::Sync::Normal);
    auto keys = ProfileKeys();
    for (size_t i = 0; i < keys.size(); ++i) engine::Settings::SetInt(keys[i], static_cast<int>(i));
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Settings::GetInt(keys[n++ % keys.size()]));
}

void BM_SetInt_Memory(benchmark::State& state) {
    engine::Settings::SetBackend(engine::Settings::MakeMemoryBackend());
    auto keys = ProfileKeys();
    int n = 0;
    for (auto _ : state) {
        engine::Settings::SetInt(keys[n % keys.size()], n);
        ++n;
    }
    engine::Settings::SetBackend(nullptr);
}

BENCHMARK(BM_SetInt_SqliteNormal);
BENCHMARK(BM_SetInt_SqliteFull);
BENCHMARK(BM_GetInt_Sqlite);
BENCHMARK(BM_SetInt_Memory);

}  // namespace

BENCHMARK_MAIN();
