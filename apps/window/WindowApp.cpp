/*
 * Runs the desktop game from command line to exit status. RunWindowWith parses the options, starts
 * GLFW, has the factory build the game, opens the window while a second thread loads the font and
 * the sound, then wires everything together in App and loads the first scene. Play repeats one
 * round: poll events, run logic frames, draw, swap. GLFW's callbacks feed the FrameLoop through
 * the App pointer stored in the window, so the loop must exist before they are installed.
 * Automation and recording are optional and attach to that same loop.
 */
#include "apps/window/WindowApp.h"

#include <GLFW/glfw3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include "apps/commands/Recorder.h"
#include "apps/commands/Values.h"
#include "apps/window/Automation.h"
#include "apps/window/FrameLoop.h"
#include "apps/window/InputMapper.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace window {

namespace {

// The commands work as typed from the project's folder.
const char* kNoDisplay =
    "cadence: cannot open a window: %s.\n"
    "  To play without a display, run the game headless from a script:\n"
    "    scripts/play.sh sim --script tests/scenarios/quick_race_win.sim   (scripts/play.sh sim --help)\n"
    "  or give it a virtual display:\n"
    "    xvfb-run -a -s \"-screen 0 1280x720x24\" scripts/play.sh\n";

struct KeyRow {
    int glfw;
    eng::Key key;
};
constexpr KeyRow kArrows[] = {{GLFW_KEY_LEFT, eng::Key::Left},
                              {GLFW_KEY_RIGHT, eng::Key::Right},
                              {GLFW_KEY_UP, eng::Key::Up},
                              {GLFW_KEY_DOWN, eng::Key::Down}};

// GLFW hands its reasons to a callback and not to the failing call, so the latest text is kept for
// the messages printed later.
std::string lastGlfwError;
void OnGlfwError(int, const char* text) { lastGlfwError = text ? text : "unknown error"; }

// GLFW from glfwInit to glfwTerminate.
struct GlfwLibrary {
    bool ok = false;
    // Before any other thread starts, as it sets the environment.
    GlfwLibrary() {
        // Set before glfwInit, so that a failed start leaves its reason in lastGlfwError.
        glfwSetErrorCallback(OnGlfwError);
        // The game reads keys, never typed text, so the X input method needs no compose table: parsing the
        // locale's one costs about 50M instructions at each start. A table the player chose is left alone.
        setenv("XCOMPOSEFILE", "/dev/null", 0);
        ok = glfwInit() == GLFW_TRUE;
    }
    ~GlfwLibrary() {
        if (ok) glfwTerminate();
    }
    // A copy would call glfwTerminate a second time.
    GlfwLibrary(const GlfwLibrary&) = delete;
    GlfwLibrary& operator=(const GlfwLibrary&) = delete;
};

// The window and its OpenGL ES 3.0 context, destroyed with the object whatever way the run ends.
class GlfwWindow {
public:
    GlfwWindow() = default;
    // Makes the window and its context current; false (with GLFW's error reported) when it cannot.
    bool Open(int width, int height, bool fullscreen) {
        // Hints apply to windows created after them, so they come before glfwCreateWindow.
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        // A null monitor means an ordinary window, so full screen falls back to one of the
        // requested size when there is no primary monitor.
        GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
        if (monitor)
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                // Taking the monitor's current mode keeps its resolution instead of switching it
                // to the requested size.
                width = mode->width;
                height = mode->height;
            }
        window_ = glfwCreateWindow(width, height, "Cadence", monitor, nullptr);
        // The renderer's Init and glfwSwapInterval need a current context on the calling thread.
        if (window_) glfwMakeContextCurrent(window_);
        return window_ != nullptr;
    }
    ~GlfwWindow() {
        if (window_) glfwDestroyWindow(window_);
    }
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    GLFWwindow* get() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    eng::Vec2 framebufferSize() const {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    eng::Vec2 windowSize() const {
        int w = 0, h = 0;
        glfwGetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window pixels (the cursor's) to framebuffer pixels, and back.
    eng::Vec2 ToFramebuffer(eng::Vec2 p) const { return p * framebufferSize() / glm::max(windowSize(), eng::Vec2(1.f)); }
    // The lower bound of 1 avoids dividing by zero when a size is reported as 0. With a
    // framebuffer 2560 wide over a window 1280 wide, x 600 becomes 300.
    eng::Vec2 ToWindow(eng::Vec2 p) const { return p * windowSize() / glm::max(framebufferSize(), eng::Vec2(1.f)); }

private:
    GLFWwindow* window_ = nullptr;
};

// Everything one run of the window holds, in the order it is built; members are destroyed in reverse, so the
// game goes before the renderer and the sound, and the window (with its GL context) last of all.
struct App {
    // The callbacks, the automation's functions and the loading thread all keep this object's
    // address, so it must stay where it was built.
    explicit App(const WindowOptions& o) : options(o) {}
    WindowOptions options;
    GlfwWindow window;
    render::Renderer renderer;
    audio::AudioOutput sound;
    std::unique_ptr<WindowGame> game;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<Automation> automation;
    // Declared before the recorder, whose writer appends to it, so the stream outlives the
    // recorder.
    std::ofstream recordFile;
    std::unique_ptr<cmd::Recorder> recorder;
};

// Valid only after InstallCallbacks has stored the pointer.
App& AppOf(GLFWwindow* w) { return *static_cast<App*>(glfwGetWindowUserPointer(w)); }

// The cursor is reported in window coordinates, while FrameLoop and the layouts work in
// framebuffer pixels.
eng::Vec2 CursorOf(const App& a) {
    double x = 0, y = 0;
    glfwGetCursorPos(a.window.get(), &x, &y);
    return a.window.ToFramebuffer({static_cast<float>(x), static_cast<float>(y)});
}

// Needs app.loop, which every callback below uses. GLFW takes plain function pointers, so the
// lambdas capture nothing and find the App through the window's user pointer.
void InstallCallbacks(App& app) {
    GLFWwindow* w = app.window.get();
    glfwSetWindowUserPointer(w, &app);
    glfwSetCursorPosCallback(w, [](GLFWwindow* w, double, double) {
        App& a = AppOf(w);
        a.loop->input().PointerMoved(CursorOf(a));
    });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        App& a = AppOf(w);
        if (action == GLFW_PRESS) a.loop->Press(CursorOf(a));
        else if (action == GLFW_RELEASE) a.loop->Release();
    });
    glfwSetKeyCallback(w, [](GLFWwindow* w, int key, int, int action, int) {
        InputMapper& in = AppOf(w).loop->input();
        // Key repeats match neither action, so holding Space down gives one tap.
        if (key == GLFW_KEY_SPACE && action == GLFW_PRESS) in.Tap();
        if (key == GLFW_KEY_SPACE && action == GLFW_RELEASE) in.KeyReleased(eng::Key::Space);
        if (key == GLFW_KEY_ESCAPE && action == GLFW_RELEASE) in.KeyReleased(eng::Key::Escape);
        for (const auto& row : kArrows)
            if (row.glfw == key && action != GLFW_REPEAT) in.ArrowHeld(row.key, action == GLFW_PRESS);
    });
    glfwSetFramebufferSizeCallback(w, [](GLFWwindow* w, int width, int height) {
        // A minimised window can report a size of 0 by 0; the engine then keeps its last usable
        // size.
        if (width > 0 && height > 0) AppOf(w).loop->engine().SetScreenSize(width, height);
    });
}

// Needs app.loop. The sizes are passed as functions and read at each call, so commands follow a
// window that was resized.
void StartAutomation(App& app) {
    AutomationHost host;
    host.engine = &app.loop->engine();
    host.input = &app.loop->input();
    host.renderer = &app.renderer;
    host.audio = &app.sound;
    host.toWindow = [&app](eng::Vec2 p) { return app.window.ToWindow(p); };
    // Goes through the same Press as the mouse, so an ad on show takes scripted presses as well.
    host.press = [&app](eng::Vec2 p) { app.loop->Press(p); };
    host.release = [&app] { app.loop->Release(); };
    host.runFrame = [&app] { app.loop->RunLogicFrame(); };
    host.stats = [&app] { return app.loop->StatsLine(); };
    host.freeze = [&app](bool on) { app.loop->Freeze(on); };
    host.framebufferWidth = [&app] { return static_cast<int>(app.window.framebufferSize().x); };
    host.framebufferHeight = [&app] { return static_cast<int>(app.window.framebufferSize().y); };
    app.automation = std::make_unique<Automation>(app.options.automation, std::move(host));
}

// Before the first scene loads, so the script starts from the same saved keys and settings.
bool StartRecording(App& app) {
    app.recordFile.open(app.options.record, std::ios::binary | std::ios::trunc);
    if (!app.recordFile) {
        std::fprintf(stderr, "cadence: cannot write the recording %s\n", cmd::EscapeControls(app.options.record).c_str());
        return false;
    }
    // Flushed after every piece, so a run that ends abruptly still leaves on file what was
    // recorded up to then.
    app.recorder = std::make_unique<cmd::Recorder>([&app](const std::string& text) { app.recordFile << text << std::flush; });
    // Begin comes before Record, so the script's opening is written before any logic frame reports
    // to the recorder.
    app.recorder->Begin(app.loop->engine(), eng::AdSandbox::Current(), app.options.seed,
                        app.options.settings.empty() ? "" : "recorded with --settings " + app.options.settings);
    app.loop->Record(app.recorder.get());
    return true;
}

// The loop until the game quits, the window closes or the automation ends; returns the exit code.
int Play(App& app) {
    bool announced = false;
    while (!glfwWindowShouldClose(app.window.get())) {
        // The callbacks run inside this call, on this thread, so input that has arrived is queued
        // before the round's logic frames.
        glfwPollEvents();
        try {
            if (app.automation) {
                // The commands set the pace: as many logic frames as they ask for, drawn as they go.
                const int n = app.automation->FramesWanted();
                // The count is fixed for the round; a command that completes on the way does not
                // pull in the next one. A quit ends the batch early.
                for (int i = 0; i < n && !app.loop->quitRequested(); ++i) {
                    app.automation->BeforeLogicFrame();
                    app.loop->RunLogicFrame();
                    app.automation->AfterLogicFrame();
                }
                // Leaves before drawing, so the frames that finished the automation are not shown.
                if (app.automation->finished()) break;
            } else {
                app.loop->RunDue();
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cadence: %s\n", e.what());
            return 1;
        }
        if (app.loop->quitRequested()) break;
        const eng::Vec2 fb = app.window.framebufferSize();
        // Under automation the last logic frame is drawn without blending, so a picture does not
        // depend on the clock.
        app.loop->Draw(static_cast<int>(fb.x), static_cast<int>(fb.y), app.automation != nullptr);
        // Comes before the swap because the back buffer's contents are undefined after it.
        if (app.automation) app.automation->AfterDraw();
        glfwSwapBuffers(app.window.get());
        app.loop->CountFrame();
        // Printed once, after the first picture is on show, so a driver can wait for it and learn
        // the window's size. Commands already waiting are started earlier in the round, so their
        // replies may come first.
        if (!announced && app.automation) {
            const eng::Vec2 ws = app.window.windowSize();
            std::printf("ready %dx%d\n", static_cast<int>(ws.x), static_cast<int>(ws.y));
            std::fflush(stdout);
            announced = true;
        }
    }
    return app.automation ? app.automation->exitCode() : 0;
}

// False means the program should end with `exitCode`. That covers --help too, for which CLI11
// prints the text and gives status 0.
int Parse(int argc, char** argv, WindowOptions& o, int& exitCode) {
    CLI::App cli{"Cadence: a tap-to-pedal bicycle race. Tap (click or Space) to pedal; Escape is back; arrow keys tilt.\n"
                 "Sub-commands: `cadence sim` (headless, from a script), `cadence balance` (the race-balance table)."};
    cli.name("cadence");
    std::string size;
    cli.add_option("--data-dir", o.dataDir, "Where the saved keys are kept (a fresh directory is a fresh install)");
    cli.add_flag("--no-save", o.noSave,
                 "Read the saved keys but write none (also beside another game that owns the data directory)");
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers");
    cli.add_option("--settings", o.settings, "The settings file (default: the assets' settings.json)")->check(CLI::ExistingFile);
    cli.add_option("--size", size, "Window size in pixels, WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the primary monitor");
    // The leading ! makes the flag store false, so giving --no-vsync turns o.vsync off.
    cli.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible instead of at the display's rate");
    cli.add_option("--automation", o.automation,
                   "Drive the window from a script of commands, or - for standard input (`cadence sim --help`)");
    cli.add_option("--record", o.record,
                   "Write what the player does to FILE.sim, a script `cadence sim --script FILE.sim` replays");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return false;
    }
    // Taken from the count and not from the text, so the factory knows whether to look for the
    // default directory.
    o.dataDirGiven = cli.count("--data-dir") > 0;
    if (!size.empty()) {
        std::smatch m;
        // The whole text must match, with two to five digits on each side, so std::stoi cannot
        // overflow: the largest value is 99999. "1280x720" gives 1280 and 720, while "5x720" is
        // refused.
        if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "cadence: --size wants WxH, e.g. 1280x720, not %s\n", size.c_str());
            exitCode = 2;
            return false;
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    return true;
}

}  // namespace

// The order of the locals matters, since early returns destroy them in reverse: App, with its
// window, goes before GLFW is terminated.
int RunWindowWith(int argc, char** argv, const GameFactory& factory) {
    WindowOptions options;
    int exitCode = 0;
    if (!Parse(argc, argv, options, exitCode)) return exitCode;

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either variable is enough, and an empty one counts as unset.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, kNoDisplay, "no display (DISPLAY is not set)");
        return 1;
    }
    GlfwLibrary glfw;
    if (!glfw.ok) {
        std::fprintf(stderr, kNoDisplay, lastGlfwError.c_str());
        return 1;
    }
    // Built before the window, so a game that refuses to start says so without one flashing up.
    std::unique_ptr<WindowGame> game;
    try {
        game = factory(options);
    } catch (const CannotStart& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        // The thrower chose this status; other exceptions end with 1.
        return e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        return 1;
    }
    App app(options);
    // The font's bake and the sound device's start need no window: they run beside the window's and the GL
    // context's start, which is most of the time to the first frame.
    std::string fontError, soundWhy;
    bool fontLoaded = false, soundOpen = false;
    // Declared after all that it writes to, so on an early return its destructor joins the thread
    // while those objects still exist.
    std::jthread beside([&app, &fontError, &soundWhy, &fontLoaded, &soundOpen] {
        fontLoaded = app.renderer.LoadFont(fontError);
        soundOpen = app.sound.Open(soundWhy);
    });
    if (!app.window.Open(options.width, options.height, options.fullscreen)) {
        std::fprintf(stderr, kNoDisplay, ("no OpenGL ES 3.0 window: " + lastGlfwError).c_str());
        return 1;
    }
    glfwSwapInterval(options.vsync ? 1 : 0);
    // The flags and error texts may be read only after this join.
    beside.join();
    if (!fontLoaded) {
        std::fprintf(stderr, "cadence: %s\n", fontError.c_str());
        return 1;
    }
    std::string error;
    // Runs on this thread, where the context is current, and after the font has loaded.
    if (!app.renderer.Init(error)) {
        std::fprintf(stderr, "cadence: %s\n", error.c_str());
        return 1;
    }
    // A missing sound device is only reported; the game goes on.
    if (!soundOpen) std::fprintf(stderr, "cadence: %s\n", soundWhy.c_str());

    app.game = std::move(game);
    eng::Engine& engine = app.game->engine();
    engine.platform().keyboard = true;
    app.loop = std::make_unique<FrameLoop>(engine, app.renderer, app.sound, [] { return glfwGetTime(); });
    // Links are checked by whoever asks; the desktop build only reports them.
    app.loop->OnLink(
        [](const std::string& url) { std::fprintf(stderr, "cadence: open %s\n", cmd::EscapeControls(url).c_str()); });
    const eng::Vec2 fb = app.window.framebufferSize();
    // The size callback reports changes only, so the first size is set by hand.
    engine.SetScreenSize(static_cast<int>(fb.x), static_cast<int>(fb.y));
    // Registered before LoadScene, so the first scene reaches the hook too.
    engine.OnSceneLoaded([&app](eng::Scene&) { app.loop->OnSceneChanged(); });
    InstallCallbacks(app);
    if (!options.automation.empty()) StartAutomation(app);
    if (!options.record.empty() && !StartRecording(app)) return 2;

    try {
        engine.LoadScene(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        return 1;
    }
    const int played = Play(app);
    // Done while the game and its engine are still alive, and before the game's own Finish.
    if (app.recorder) app.recorder->Finish(engine);
    // The last commit; a run that lost changes ends with the status that says so.
    const int finished = app.game->Finish();
    // The game is finished whatever Play returned, but a failure in Play takes precedence. If Play
    // gives 0 and the game reports lost progress, that status is returned.
    return played != 0 ? played : finished;
}

}  // namespace window
