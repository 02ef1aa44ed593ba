// Engine frame and scene-load costs. Allocations are counted with a replaced operator new, so a steady-state
// frame that allocates shows up in the "allocs/frame" counter.
#include <benchmark/benchmark.h>

#include "game_state/SharedState.h"
#include "opponents/Register.h"
#include "platform/engine/Engine.h"
#include "race/Register.h"
#include "rider/Register.h"
#include "tests/race/RaceField.h"
#include "tests/support/CountedNew.h"

namespace {
using namespace eng;

struct Spinner : Component {
    float angle = 0;
    void Tick() override {
        angle += engine().time().frameStep() * 90.f;
        transform().setLocalRotation(AngleAxis(angle, {0, 1, 0}));
    }
};
struct Mover : Component {
    float z = 0;
    void FixedTick() override {
        z += engine().time().frameStep() * 5.f;
        if (z > 50) z = -50;
        transform().setLocalPosition({transform().localPosition().x, transform().localPosition().y, z});
    }
};

void BuildField(Scene& s) {
    // 200 objects: 100 with an updating component, 20 trigger colliders (10 gates, 10 movers), the rest idle.
    for (int i = 0; i < 100; ++i) s.CreateObject("spin" + std::to_string(i)).Attach<Spinner>();
    for (int i = 0; i < 10; ++i) {
        auto& gate = s.CreateObject("gate" + std::to_string(i));
        gate.transform.setLocalPosition({i * 3.f, 0, 0});
        auto& box = gate.Attach<BoxCollider>();
        box.setTrigger(true);
        box.setSize({2, 2, 0.5f});
        auto& mover = s.CreateObject("mover" + std::to_string(i));
        mover.transform.setLocalPosition({i * 3.f, 0, -50 + i * 7.f});
        mover.Attach<SphereCollider>();
        mover.Attach<Mover>().z = mover.transform.localPosition().z;
    }
    for (int i = 0; i < 80; ++i) s.CreateObject("idle" + std::to_string(i));
}

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    engine.RegisterScene("Field", BuildField);
    engine.LoadScene("Field");
    for (int i = 0; i < 300; ++i) engine.Frame();  // warm: every buffer at its working size
    long frames = 0;
    const long before = counted_new::Allocations();
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(counted_new::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The cost of calling a hook, with next to no work in it: 200 components of one type (called through its loop)
// or of two types taking turns (each called in place).
struct CountOne : Component {
    long n = 0;
    void Tick() override { n += 1; }
};
struct CountTwo : Component {
    long n = 0;
    void Tick() override { n += 2; }
};
void BM_TickPass(benchmark::State& state) {
    const bool mixed = state.range(0) == 1;
    Engine engine;
    engine.RegisterScene("Ticks", [mixed](Scene& s) {
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = s.CreateObject("t" + std::to_string(i));
            if (mixed && i % 2 == 1) o.Attach<CountTwo>();
            else o.Attach<CountOne>();
        }
    });
    engine.LoadScene("Ticks");
    engine.Frame();
    for (auto _ : state) engine.Frame();
    state.SetLabel(mixed ? "two types taking turns" : "one type");
}
BENCHMARK(BM_TickPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Idle objects cost nothing per frame: the field above with its 80 idle objects made `range(0)` times as many,
// now with components that never tick (as most of a scene's are), children and hidden objects among them. The
// target: 10x the idle objects costs less than 1.2x per frame.
struct Marker : Component {};

void BuildIdle(Scene& s, int times) {
    BuildField(s);
    for (int n = 0; n < times; ++n) {
        for (int i = 0; i < 20; ++i) {
            auto& prop = s.CreateObject("prop");
            prop.Attach<Marker>();
            s.CreateObject("part", &prop).Attach<Marker>();
            s.CreateObject("part", &prop);
        }
        for (int i = 0; i < 20; ++i) s.CreateObject("hidden").SetShown(false);
    }
}

// Static trigger boxes away from everything that moves: the trigger step leaves them alone while nothing
// changes them, so 10 times as many should cost about the same; `range(0)` times 10 of them.
void BuildStaticTriggers(Scene& s, int times) {
    BuildField(s);
    for (int i = 0; i < 10 * times; ++i) {
        auto& zone = s.CreateObject("zone");
        zone.transform.setLocalPosition({200.f + static_cast<float>(i) * 4.f, 0, 0});
        auto& box = zone.Attach<BoxCollider>();
        box.setTrigger(true);
        box.setSize({2, 2, 2});
    }
}

void FrameOf(benchmark::State& state, SceneBuilder build) {
    Engine engine;
    engine.RegisterScene("Field", std::move(build));
    engine.LoadScene("Field");
    for (int i = 0; i < 300; ++i) engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["objects"] = static_cast<double>(engine.scene().liveObjectCount());
}

void BM_IdleObjects(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    FrameOf(state, [times](Scene& s) { BuildIdle(s, times); });
}
BENCHMARK(BM_IdleObjects)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_StaticTriggers(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    FrameOf(state, [times](Scene& s) { BuildStaticTriggers(s, times); });
}
BENCHMARK(BM_StaticTriggers)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad1000(benchmark::State& state) {
    Engine engine;
    engine.RegisterScene("Big", [](Scene& s) {
        for (int i = 0; i < 250; ++i) {
            auto& root = s.CreateObject("root" + std::to_string(i));
            for (int j = 0; j < 3; ++j) {
                auto& c = s.CreateObject("child" + std::to_string(j), &root);
                if (j == 0) c.Attach<Spinner>();
                if (j == 1) c.Attach<BoxCollider>().setTrigger(true);
            }
        }
    });
    engine.RegisterScene("Empty", [](Scene& s) { s.CreateObject("x"); });
    for (auto _ : state) {
        engine.LoadScene("Big");
        benchmark::DoNotOptimize(engine.scene().liveObjectCount());
        state.PauseTiming();
        engine.LoadScene("Empty");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoad1000)->Unit(benchmark::kMicrosecond);

// A frame of the full race field: five opponents and the player's rider on their paths, the countdown, the
// finish trigger, the lap marker, boost pads, spinning coins and the time limit, the player tapping on two
// frames of three. A race that ends is started again outside the timing. The allocation count covers whole
// races, so it includes what happens now and then (crossings, pads, the crowd-sound sequence every 10 s).
void BM_RaceFrame(benchmark::State& state) {
    game_state::RegisterSharedState();
    RegisterOpponentsComponents();
    RegisterRiderComponents();
    RegisterRaceComponents();
    Engine engine;
    race_test::RaceField field;
    engine.RegisterScene("Race", [&](Scene& s) { race_test::BuildRaceField(s, field); });
    auto startRace = [&] {
        game_state::ResetSharedState();
        LevelSelection_ScriptState::modeSelection = "QuickRace";
        engine.LoadScene("Race");
        for (int i = 0; i < 7 * 30; ++i) engine.Frame();  // past "GO" and the first crowd-sound choice
    };
    startRace();
    long frames = 0, allocs = 0, races = 1;
    for (auto _ : state) {
        if (frames % 3 != 2) engine.input().pointerDown = true;
        const long before = counted_new::Allocations();
        engine.Frame();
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
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
