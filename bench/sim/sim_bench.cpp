// How much faster than real time the simulator plays a whole race of the shipped content: the counter
// "game_s_per_s" is game seconds per second of wall time (the target is at least 1000). BM_GamePlayFrame is one
// frame of the shipped race scene, its allocations counted through a replaced operator new.
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/balance/BalanceRun.h"
#include "apps/commands/HeadlessHost.h"
#include "apps/commands/Tapping.h"
#include "game_state/SharedState.h"
#include "platform/store/Store.h"
#include "tests/support/CountedNew.h"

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

// A frame of the shipped "GamePlay" scene in a quick race, the player tapping 12 times a second, from past "GO"
// (the first 7 s are outside the timing, as is the start of a new race when one ends).
void BM_GamePlayFrame(benchmark::State& state) {
    cadence::GameSetup& game = Game();
    cmd::FillNothing(game.ads());
    eng::Engine& e = game.engine();
    cmd::HeadlessHost host(e, game.ads());
    cmd::TapSchedule tapping;
    auto frame = [&] {
        if (tapping.Due()) host.Tap();
        host.RunFrame();
    };
    auto startRace = [&] {
        game_state::ResetSharedState();
        LevelSelection_ScriptState::modeSelection = "QuickRace";
        LevelSelection_ScriptState::loadedLevelName = "GamePlay";
        game.store().SetInt("gesture", 3);
        game.store().SetInt("tilt", 1);
        e.LoadScene("GamePlay");
        tapping.Set(12);
        for (int i = 0; i < 7 * 30; ++i) frame();
    };
    startRace();
    long frames = 0, allocs = 0, races = 1;
    for (auto _ : state) {
        const long before = counted_new::Allocations();
        frame();
        allocs += counted_new::Allocations() - before;
        ++frames;
        if (GuiControllerState::missionComplete || GuiControllerState::gameOver) {
            state.PauseTiming();
            startRace();
            ++races;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["races"] = static_cast<double>(races);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_QuickRace)->Arg(0)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoLapQuickRace)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TournamentFinal)->Arg(18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
