// The peer scene (PeerScene.h) under Google Benchmark: one steady frame, with the allocations it makes counted
// through a replaced operator new, and the whole run of 30,000 frames as `cadence bench peer` plays it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/peer/PeerScene.h"

namespace {
std::atomic<long> g_allocs{0};
}

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_PeerFrame(benchmark::State& state) {
    eng::Engine engine;
    engine.RegisterScene("Peer", peer::BuildPeerScene);
    engine.LoadScene("Peer");
    for (int i = 0; i < 300; ++i) engine.Frame();  // every buffer at its working size
    long frames = 0;
    const long before = g_allocs.load();
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerFrame)->Unit(benchmark::kMicrosecond);

void BM_PeerRun(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        const peer::Run run = peer::RunPeerScene();
        frames += run.frames;
        benchmark::DoNotOptimize(run.counts.finishEntries);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
