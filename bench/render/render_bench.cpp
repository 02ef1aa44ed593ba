// Frames of the race scene at 1280x720 in a real GL ES 3 window (run it under a display, e.g.
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" bench_render
// on Mesa's llvmpipe). The engine's logic frame and the renderer's CPU time are measured apart; the full frame
// (draw, finish, swap) gives the frames per second.
// `bench_render --frames=N [--demo]` draws N frames of the game's race (or the stand-in's) and stops, for counting
// instructions where wall time is noisy: run it under `valgrind --tool=callgrind --separate-threads=yes
// --smc-check=all-non-file` (the driver compiles its shaders to code in memory) for two
// values of N; the difference over the difference in N is a frame's count, per thread (every N starts alike, past
// the draws that merge the still scenery). `--shot=FILE.png` keeps the last of those frames as a picture, to set
// a change to the renderer beside the picture before it; `--scene=GamePlay1` races the second track instead. `--swap` shows each of those frames, for counters that
// Mesa gathers per shown frame (GALLIUM_HUD=ps-invocations with GALLIUM_HUD_DUMP_DIR: the fragments a frame).
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "apps/game/GameSetup.h"
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "tests/render/DemoGame.h"

namespace {

// The game's own quick race on its first track, with the saved keys in memory.
class GameRace : public window::WindowGame {
public:
    GameRace() : setup_(Options()) {}
    eng::Engine& engine() override { return setup_.engine(); }

private:
    static cadence::GameOptions Options() {
        cadence::GameOptions o;
        o.dataDir.clear();
        return o;
    }
    cadence::GameSetup setup_;
};

enum class Scene { StandIn, Game };
// The game's race scene the fixture loads ("GamePlay", or "GamePlay1" with --scene= in the --frames mode).
std::string gRaceScene = "GamePlay";

struct Fixture {
    GLFWwindow* window = nullptr;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<window::WindowGame> game;
    bool ok = false;

    explicit Fixture(Scene which) {
        if (!glfwInit()) return;
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        window = glfwCreateWindow(1280, 720, "bench", nullptr, nullptr);
        if (!window) return;
        glfwMakeContextCurrent(window);
        glfwSwapInterval(0);
        renderer = std::make_unique<render::Renderer>();
        std::string error;
        if (!renderer->Init(error)) return;
        try {
            if (which == Scene::Game) {
                game = std::make_unique<GameRace>();
                LevelSelection_ScriptState::modeSelection = "QuickRace";
            } else {
                game = demo::MakeDemoGame({});
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_render: %s\n", e.what());
            return;
        }
        eng::Engine& e = game->engine();
        e.SetScreenSize(1280, 720);
        e.LoadScene(which == Scene::Game ? gRaceScene : "Race");
        // Past the countdown, with the field under way.
        for (int i = 0; i < 200; ++i) {
            e.input().pointerDown = i % 3 == 0;
            e.Frame();
        }
        ok = true;
    }
    ~Fixture() {
        game.reset();
        renderer.reset();
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }
    void Draw() {
        render::FrameInputs in;
        in.dt = 1.f / 60.f;
        renderer->Draw(game->engine(), 1280, 720, in);
    }
};

Fixture& F(Scene which = Scene::StandIn) {
    static Fixture standIn(Scene::StandIn);
    if (which == Scene::StandIn) return standIn;
    static Fixture game(Scene::Game);
    return game;
}

void BM_EngineFrame(benchmark::State& state) {
    Fixture& f = F(static_cast<Scene>(state.range(0)));
    if (!f.ok) return state.SkipWithError("no GL ES 3 window (run under xvfb-run)");
    eng::Engine& e = f.game->engine();
    long n = 0;
    for (auto _ : state) {
        e.input().pointerDown = (++n % 3) == 0;
        e.Frame();
    }
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1);

// The renderer's own CPU time: walking the scene and issuing the 3D and 2D passes, without waiting for the GPU.
void BM_RendererCpu(benchmark::State& state) {
    Fixture& f = F(static_cast<Scene>(state.range(0)));
    if (!f.ok) return state.SkipWithError("no GL ES 3 window (run under xvfb-run)");
    for (auto _ : state) {
        f.Draw();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draws"] = f.renderer->sceneStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(f.renderer->sceneStats().triangles);
}
BENCHMARK(BM_RendererCpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole displayed frame: one logic frame every other frame (30 logic frames a second at 60 drawn), the draw,
// and the swap; items per second is the frame rate.
void BM_RaceFrame1280x720(benchmark::State& state) {
    Fixture& f = F(static_cast<Scene>(state.range(0)));
    if (!f.ok) return state.SkipWithError("no GL ES 3 window (run under xvfb-run)");
    long n = 0;
    for (auto _ : state) {
        if (++n % 2 == 0) f.game->engine().Frame();
        f.Draw();
        glfwSwapBuffers(f.window);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 0: the stand-in race behind the chase camera; 1: the game's "GamePlay" as its scene sets its cameras.
BENCHMARK(BM_RaceFrame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same frame drawn and finished but not shown: the difference to the one above is the cost of presenting
// the picture (under Xvfb, a copy into the X server).
void BM_RaceFrameNotShown(benchmark::State& state) {
    Fixture& f = F(static_cast<Scene>(state.range(0)));
    if (!f.ok) return state.SkipWithError("no GL ES 3 window (run under xvfb-run)");
    for (auto _ : state) {
        f.Draw();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceFrameNotShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.rfind("--frames=", 0) != 0) continue;
        const int frames = std::stoi(std::string(a.substr(9)));
        bool demo = false, swap = false;
        std::string shot;
        for (int k = 1; k < argc; ++k) {
            const std::string_view b = argv[k];
            demo = demo || b == "--demo";
            swap = swap || b == "--swap";
            if (b.rfind("--shot=", 0) == 0) shot = std::string(b.substr(7));
            if (b.rfind("--scene=", 0) == 0) gRaceScene = std::string(b.substr(8));
        }
        Fixture& f = F(demo ? Scene::StandIn : Scene::Game);
        if (!f.ok) return 1;
        // The same start for every N: past the draws after which still things are merged.
        for (int n = 0; n < 16; ++n) {
            f.Draw();
            glFinish();
        }
        for (int n = 0; n < frames; ++n) {
            if (n % 2 == 0) f.game->engine().Frame();
            f.Draw();
            if (swap) glfwSwapBuffers(f.window);
            glFinish();
        }
        if (!shot.empty()) {
            render::PictureStats stats;
            std::string error;
            if (!f.renderer->Screenshot(shot, 1280, 720, stats, error)) {
                std::fprintf(stderr, "bench_render: %s\n", error.c_str());
                return 1;
            }
        }
        const render::SceneStats& s = f.renderer->sceneStats();
        std::printf("draws=%d triangles=%ld\n", s.drawCalls, s.triangles);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
