// Reads and writes are called many times a frame, so they must stay in memory and never allocate; the
// "allocs" counter (per iteration) proves the second. Commit is the once-a-frame cost of the SQLite file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/Store.h"
#include "tests/support/CountedNew.h"

namespace {

// The keys a race scene touches, so lookups meet a realistically filled table.
eng::Store& FilledStore() {
    static eng::Store store;
    static const bool filled = [] {
        for (const char* key : {"TotalCoins", "tilt", "SelectLevel", "round", "gesture", "title", "SelectDog",
                                "missionComplete", "Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"})
            store.SetInt(key, 1);
        for (int i = 1; i <= 9; ++i) store.SetInt("Level" + std::to_string(i), 1);
        for (int i = 1; i <= 5; ++i) store.SetInt("GO" + std::to_string(i), 0);
        for (int i = 1; i <= 4; ++i) {
            store.SetInt("isCycle" + std::to_string(i) + "Purchased", 1);
            store.SetInt("isBIKE" + std::to_string(i) + "Purchased", 0);
        }
        store.Commit();
        return true;
    }();
    (void)filled;
    return store;
}

void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counted_new::Allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_StoreRead(benchmark::State& state) {
    const eng::Store& store = FilledStore();
    const long before = counted_new::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("isCycle3Purchased"));
    CountAllocations(state, before);
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    eng::Store& store = FilledStore();
    int32_t coins = 0;
    const long before = counted_new::Allocations();
    for (auto _ : state) store.SetInt("TotalCoins", ++coins);
    CountAllocations(state, before);
    store.Commit();
}
BENCHMARK(BM_StoreWrite);

// A frame's worth of changed keys committed to a real file in one transaction.
void BM_StoreCommit(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cadence-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        eng::Store store(eng::OpenSqliteBackend(pattern, {}));
        const char* keys[] = {"TotalCoins", "round", "Cycle 2", "SelectLevel",
                              "gesture",    "GO1",   "GO2",     "GO3"};
        const auto n = static_cast<std::size_t>(state.range(0));
        int32_t v = 0;
        for (auto _ : state) {
            ++v;
            for (std::size_t k = 0; k < n; ++k) store.SetInt(keys[k], v);
            store.Commit();
        }
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_StoreCommit)->Arg(1)->Arg(4)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
