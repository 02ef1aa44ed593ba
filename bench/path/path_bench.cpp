#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/path/Path.h"

using namespace eng;

namespace {

// A wobbly closed lap with the given number of unevenly spaced nodes.
Path MakeLap(int nodeCount) {
    std::vector<PathNode> nodes;
    nodes.reserve(static_cast<std::size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i) {
        const float a = 6.2831853f * (i + 0.3f * std::sin(i * 1.7f)) / nodeCount;
        const float radius = 100.f + 15.f * std::sin(a * 5.f);
        nodes.push_back({{radius * std::cos(a), 2.f * std::sin(a * 3.f), radius * std::sin(a)}, std::sin(a * 7.f)});
    }
    return Path(std::move(nodes), true);
}

// What a path follower asks every step: position, orientation and sideways offset at one parameter.
void BM_PlaceOnPath(benchmark::State& state) {
    const Path path = MakeLap(static_cast<int>(state.range(0)));
    float t = 0.f;
    for (auto _ : state) {
        t += 0.000731f;
        if (t > 1.f) t -= 1.f;
        benchmark::DoNotOptimize(path.PositionAt(t));
        benchmark::DoNotOptimize(path.OrientationAt(t));
        benchmark::DoNotOptimize(path.CustomAt(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceOnPath)->Arg(8)->Arg(64)->Arg(512);

// The same from one lookup, as an opponent asks when it faces where it stands.
void BM_PoseAt(benchmark::State& state) {
    const Path path = MakeLap(static_cast<int>(state.range(0)));
    float t = 0.f;
    for (auto _ : state) {
        t += 0.000731f;
        if (t > 1.f) t -= 1.f;
        benchmark::DoNotOptimize(path.PoseAt(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoseAt)->Arg(8)->Arg(64);

// Facing one parameter, standing at another, as the player's rider asks: two lookups.
void BM_FacingAheadOfThePlace(benchmark::State& state) {
    const Path path = MakeLap(static_cast<int>(state.range(0)));
    float t = 0.f;
    for (auto _ : state) {
        t += 0.000731f;
        if (t > 1.f) t -= 1.f;
        benchmark::DoNotOptimize(path.OrientationAt(std::min(t + 0.002f, 1.f)));
        benchmark::DoNotOptimize(path.PointAt(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FacingAheadOfThePlace)->Arg(8)->Arg(64);

// Building the arc-length table, done once when a scene loads.
void BM_BuildPath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MakeLap(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildPath)->Arg(8)->Arg(64)->Arg(512);

}  // namespace

BENCHMARK_MAIN();
