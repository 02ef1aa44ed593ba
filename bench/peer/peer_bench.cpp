// The peer scene (PeerScene.h) under Google Benchmark: one steady frame, with the allocations it makes counted
// through a replaced operator new, and the whole run of 30,000 frames as `cadence bench peer` plays it.
#include <benchmark/benchmark.h>

#include "bench/peer/PeerScene.h"
#include "tests/support/CountedNew.h"

namespace {

void BM_PeerFrame(benchmark::State& state) {
    eng::Engine engine;
    engine.RegisterScene("Peer", peer::BuildPeerScene);
    engine.LoadScene("Peer");
    for (int i = 0; i < 300; ++i) engine.Frame();  // every buffer at its working size
    long frames = 0;
    const long before = counted_new::Allocations();
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(counted_new::Allocations() - before) / static_cast<double>(frames);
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
