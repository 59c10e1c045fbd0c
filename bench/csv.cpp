// Cost of the design tables: lookups by row and column name (which must not allocate: the counter
// "allocs/lookup" counts operator new calls inside the timed loop) and loading the shipped tables.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "config/CSV.h"
#include "config/Config.h"
#include "config/CsvLine.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"

namespace {
std::atomic<long> g_news{0};
// Out of line so that the compiler does not see malloc and free meet new and delete.
[[gnu::noinline]] void* Take(std::size_t size) { return std::malloc(size ? size : 1); }
[[gnu::noinline]] void Give(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = Take(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }

namespace {

std::string ReadTable(const char* name) {
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    return engine::Resources::LoadText(name).value_or("");
}

const game::CSV& Levels() {
    static game::CSV csv = [] {
        game::CSV t;
        t.loadDataPublic(ReadTable("GradeSet.csv"), "GradeSet.csv");
        return t;
    }();
    return csv;
}

// Reports operator new calls per iteration; a lookup that allocates fails its benchmark.
void CountAllocations(benchmark::State& state, long before, bool mustBeZero = true) {
    long news = g_news.load() - before;
    long iterations = static_cast<long>(state.iterations());
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(news) / static_cast<double>(iterations ? iterations : 1));
    if (mustBeZero && news != 0) state.SkipWithError("a lookup allocated");
}

// What level construction does: a row's ten grade counts by column name.
void BM_LookupIntByName(benchmark::State& state) {
    const game::CSV& t = Levels();
    static const char* const columns[] = {"degree1", "degree2", "degree3", "degree4", "degree5",
                                          "degree6", "degree7", "degree8", "degree9", "degree10"};
    int row = 1;
    int col = 0;
    long before = g_news.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.getInt(row, columns[col]));
        if (++col == 10) {
            col = 0;
            row = row % 300 + 1;
        }
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_LookupIntByName);

void BM_LookupStringByName(benchmark::State& state) {
    const game::CSV& t = Levels();
    int row = 1;
    long before = g_news.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.getString(row, "manual"));
        row = row % 300 + 1;
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_LookupStringByName);

// A constant through Config, as the game reads them ("NULL" is column 1).
void BM_ConfigConstant(benchmark::State& state) {
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    game::Config& c = game::Config::Instance();
    c.vardata();  // first use loads the table; the loop measures the lookups after it
    long before = g_news.load();
    for (auto _ : state) benchmark::DoNotOptimize(c.value(game::Config::SpiritMax));
    CountAllocations(state, before);
}
BENCHMARK(BM_ConfigConstant);

void BM_LookupMissingColumn(benchmark::State& state) {
    const game::CSV& t = Levels();
    long before = g_news.load();
    for (auto _ : state) benchmark::DoNotOptimize(t.getInt(7, "no such column"));
    CountAllocations(state, before);
}
BENCHMARK(BM_LookupMissingColumn);

// The localization table's line splitter: the vector-of-strings form allocates (which shows that the
// counter sees allocations), the form that fills a reused vector of views does not.
const std::string kLocalizationLine =
    "GETMETIP,\"Only XXX more pieces, keep going!\",Noch XXX Teile,Ancora XXX pezzi,Faltan XXX piezas,"
    "Faltam XXX pe\xC3\xA7" "as,XXX \xE5\x80\x8B,XXX \xE5\x9D\x97,Encore XXX pi\xC3\xA8" "ces,"
    "\xD0\x95\xD1\x89\xD1\x91 XXX";

void BM_SplitCsvLineStrings(benchmark::State& state) {
    long before = g_news.load();
    for (auto _ : state) benchmark::DoNotOptimize(game::SplitCsvLine(kLocalizationLine));
    CountAllocations(state, before, false);
}
BENCHMARK(BM_SplitCsvLineStrings);

void BM_SplitCsvLineViews(benchmark::State& state) {
    std::vector<std::string_view> fields;
    fields.reserve(16);
    long before = g_news.load();
    for (auto _ : state) {
        fields.clear();
        game::SplitCsvLine(kLocalizationLine, fields);
        benchmark::DoNotOptimize(fields.data());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_SplitCsvLineViews);

// Splitting and indexing the biggest table from bytes already in memory.
void BM_ParseLevelTable(benchmark::State& state) {
    std::string bytes = ReadTable("GradeSet.csv");
    for (auto _ : state) {
        game::CSV t;
        benchmark::DoNotOptimize(t.loadDataPublic(bytes, "GradeSet.csv"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseLevelTable)->Unit(benchmark::kMicrosecond);

// Everything Config loads on first use, from the data folder on disk.
void BM_LoadAllTables(benchmark::State& state) {
    engine::Resources::SetDataDir(RINGFALL_SOURCE_DATA);
    for (auto _ : state) {
        game::Config::Reset();
        game::Config& c = game::Config::Instance();
        benchmark::DoNotOptimize(&c.vardata());
        benchmark::DoNotOptimize(&c.basedata());
        benchmark::DoNotOptimize(&c.helldata());
        benchmark::DoNotOptimize(&c.skindata());
        benchmark::DoNotOptimize(&c.pumpindata());
        benchmark::DoNotOptimize(&c.loginrewardsdata());
    }
    game::Config::Reset();
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
