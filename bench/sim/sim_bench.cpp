// How much faster than real time the simulator plays a whole race of the shipped content: the counter
// "game_s_per_s" is game seconds per second of wall time (the target is at least 1000).
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/balance/BalanceRun.h"
#include "apps/commands/HeadlessHost.h"

namespace {

cadence::GameSetup& Game() {
    static const auto game = [] {
        cadence::GameOptions o;
        o.dataDir.clear();  // saved keys in memory only
        return std::make_unique<cadence::GameSetup>(o);
    }();
    return *game;
}

void Race(benchmark::State& state, const balance::RaceSetup& race) {
    cadence::GameSetup& game = Game();
    cmd::FillNothing(game.ads());
    const double rate = static_cast<double>(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        const balance::RaceResult r = balance::RunRace(game, race, rate);
        gameSeconds += r.raceSeconds + 4.0;  // the countdown runs before the race time starts
        benchmark::DoNotOptimize(r.won);
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

void BM_QuickRace(benchmark::State& state) { Race(state, {"GamePlay", "QuickRace", 0, 1, 0}); }
void BM_TwoLapQuickRace(benchmark::State& state) { Race(state, {"GamePlay1", "QuickRace", 0, 2, 0}); }
void BM_TournamentFinal(benchmark::State& state) { Race(state, {"GamePlay", "Tournament", 5, 1, 4}); }

BENCHMARK(BM_QuickRace)->Arg(0)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoLapQuickRace)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TournamentFinal)->Arg(18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
