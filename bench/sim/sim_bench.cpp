// How much faster than real time the simulator plays a whole race of the shipped content: the counter
// "game_s_per_s" is game seconds per second of wall time (the target is at least 1000). BM_GamePlayFrame is one
// frame of the shipped race scene, its allocations counted through a replaced operator new.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Frames of the shipped "GamePlay" scene in a quick race, the player tapping 12 times a second, from past "GO"
// (the first 7 s are outside the measure, as is the start of a new race when one ends).
class RaceFrames {
public:
    RaceFrames() : game_(Game()), e_(game_.engine()), host_(e_, game_.ads()) {
        cmd::FillNothing(game_.ads());
        StartRace();
    }
    // One measured frame; true when it ended the race (the next race is then set up, outside the measure).
    [[gnu::noinline]] bool Frame() {
        RunFrame();
        return GuiControllerState::missionComplete || GuiControllerState::gameOver;
    }
    void StartRace() {
        game_state::ResetSharedState();
        LevelSelection_ScriptState::modeSelection = "QuickRace";
        LevelSelection_ScriptState::loadedLevelName = "GamePlay";
        game_.store().SetInt("gesture", 3);
        game_.store().SetInt("tilt", 1);
        e_.LoadScene("GamePlay");
        tapping_.Set(12);
        for (int i = 0; i < 7 * 30; ++i) RunFrame();
    }

private:
    void RunFrame() {
        if (tapping_.Due()) host_.Tap();
        host_.RunFrame();
    }
    cadence::GameSetup& game_;
    eng::Engine& e_;
    cmd::HeadlessHost host_;
    cmd::TapSchedule tapping_;
};

void BM_GamePlayFrame(benchmark::State& state) {
    RaceFrames race;
    long frames = 0, allocs = 0, races = 1;
    for (auto _ : state) {
        const long before = counted_new::Allocations();
        const bool ended = race.Frame();
        allocs += counted_new::Allocations() - before;
        ++frames;
        if (ended) {
            state.PauseTiming();
            race.StartRace();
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

// `bench_sim --frames=N` runs N measured race frames and stops, for instruction counts:
// valgrind --tool=callgrind --toggle-collect='*RaceFrames::Frame*' bench_sim --frames=N
// counts only the measured frames (the race set-up and start-up left out); divide by N.
int RunFrames(long n) {
    RaceFrames race;
    long allocs = 0;
    for (long i = 0; i < n; ++i) {
        const long before = counted_new::Allocations();
        const bool ended = race.Frame();
        allocs += counted_new::Allocations() - before;
        if (ended) race.StartRace();
    }
    std::printf("%ld race frames, %ld allocations\n", n, allocs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) return RunFrames(std::atol(argv[i] + 9));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
