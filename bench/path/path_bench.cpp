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

// Steps along a lap of range(0) nodes by 0.000731 of it, asking `ask(path, t)` at every step: a fifth of a
// table interval on the 8-node lap, one and a half on the 64-node one, a dozen on the 512-node one.
template <class Ask>
void Follow(benchmark::State& state, Ask ask) {
    const Path path = MakeLap(static_cast<int>(state.range(0)));
    float t = 0.f;
    for (auto _ : state) {
        t += 0.000731f;
        if (t > 1.f) t -= 1.f;
        ask(path, t);
    }
    state.SetItemsProcessed(state.iterations());
}

// What a path follower asks every step: position, orientation and sideways offset at one parameter.
void BM_PlaceOnPath(benchmark::State& state) {
    Follow(state, [](const Path& path, float t) {
        benchmark::DoNotOptimize(path.PositionAt(t));
        benchmark::DoNotOptimize(path.OrientationAt(t));
        benchmark::DoNotOptimize(path.CustomAt(t));
    });
}
BENCHMARK(BM_PlaceOnPath)->Arg(8)->Arg(64)->Arg(512);

// The same from one lookup, as an opponent asks when it faces where it stands.
void BM_PoseAt(benchmark::State& state) {
    Follow(state, [](const Path& path, float t) { benchmark::DoNotOptimize(path.PoseAt(t)); });
}
BENCHMARK(BM_PoseAt)->Arg(8)->Arg(64);

// The same from a follower that keeps its cursor, as every rider of the game does: no search while its steps
// stay within a table interval or two (not on the 512-node lap, where a step crosses a dozen).
void BM_PoseAtFollowing(benchmark::State& state) {
    Path::Cursor cursor;
    Follow(state, [&](const Path& path, float t) { benchmark::DoNotOptimize(path.PoseAt(t, cursor)); });
}
BENCHMARK(BM_PoseAtFollowing)->Arg(8)->Arg(64)->Arg(512);

// Facing one parameter, standing at another, as the player's rider asks: two lookups.
void BM_FacingAheadOfThePlace(benchmark::State& state) {
    Follow(state, [](const Path& path, float t) {
        benchmark::DoNotOptimize(path.OrientationAt(std::min(t + 0.002f, 1.f)));
        benchmark::DoNotOptimize(path.PointAt(t));
    });
}
BENCHMARK(BM_FacingAheadOfThePlace)->Arg(8)->Arg(64);

// The same with one cursor for both; on the 64-node lap the two lie four table intervals apart, so each
// lookup searches again, where the game's player looks one step ahead.
void BM_FacingAheadOfThePlaceFollowing(benchmark::State& state) {
    Path::Cursor cursor;
    Follow(state, [&](const Path& path, float t) {
        benchmark::DoNotOptimize(path.OrientationAt(std::min(t + 0.002f, 1.f), cursor));
        benchmark::DoNotOptimize(path.PointAt(t, cursor));
    });
}
BENCHMARK(BM_FacingAheadOfThePlaceFollowing)->Arg(8)->Arg(64);

// Building the arc-length table, done once when a scene loads.
void BM_BuildPath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MakeLap(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildPath)->Arg(8)->Arg(64)->Arg(512);

}  // namespace

BENCHMARK_MAIN();
