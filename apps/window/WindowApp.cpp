#include "apps/window/WindowApp.h"

#include <GLFW/glfw3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

#include "apps/window/Automation.h"
#include "apps/window/InputMapper.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace window {

namespace {

constexpr double kLogicStep = 1.0 / 30.0;
// After a stall (a slow load, a dragged window) the game catches up at most this much, then lets time go.
constexpr double kMaxCatchUp = 0.25;

const char* kNoDisplay =
    "cadence: cannot open a window: %s.\n"
    "  To play without a display, run the game headless: `cadence sim` (see `cadence sim --help`),\n"
    "  or give it a virtual display: `xvfb-run -a -s \"-screen 0 1280x720x24\" cadence`.\n";

struct KeyRow {
    int glfw;
    eng::Key key;
};
constexpr KeyRow kArrows[] = {{GLFW_KEY_LEFT, eng::Key::Left},
                              {GLFW_KEY_RIGHT, eng::Key::Right},
                              {GLFW_KEY_UP, eng::Key::Up},
                              {GLFW_KEY_DOWN, eng::Key::Down}};

std::string lastGlfwError;
void OnGlfwError(int, const char* text) { lastGlfwError = text ? text : "unknown error"; }

// Everything one run of the window holds; GLFW's callbacks reach it through the window's user pointer.
struct App {
    WindowOptions options;
    GLFWwindow* window = nullptr;
    InputMapper input;
    std::unique_ptr<render::Renderer> renderer = std::make_unique<render::Renderer>();  // needs the GL context
    audio::AudioOutput sound;
    std::unique_ptr<WindowGame> game;  // after the renderer and sound: destroyed before them
    std::unique_ptr<Automation> automation;
    const eng::Button* pressed = nullptr;
    double pressedUntil = 0.0;
    double adShownAt = -1.0;
    bool frozen = false;
    double frozenAt = 0.0;
    // Frame statistics over the last second.
    double statsSince = 0.0;
    int statsFrames = 0;
    double fps = 0.0, logicMs = 0.0, logicMsSum = 0.0, sceneMsSum = 0.0, uiMsSum = 0.0;
    double sceneMs = 0.0, uiMs = 0.0;
    int logicFrames = 0;
    long totalFrames = 0;

    eng::Engine& engine() { return game->engine(); }
    eng::Vec2 CursorToFramebuffer(double x, double y) const {
        int ww = 1, wh = 1, fw = 1, fh = 1;
        glfwGetWindowSize(window, &ww, &wh);
        glfwGetFramebufferSize(window, &fw, &fh);
        return {static_cast<float>(x * fw / std::max(ww, 1)), static_cast<float>(y * fh / std::max(wh, 1))};
    }
    eng::Vec2 FramebufferToWindow(eng::Vec2 p) const {
        int ww = 1, wh = 1, fw = 1, fh = 1;
        glfwGetWindowSize(window, &ww, &wh);
        glfwGetFramebufferSize(window, &fw, &fh);
        return {p.x * static_cast<float>(ww) / static_cast<float>(std::max(fw, 1)),
                p.y * static_cast<float>(wh) / static_cast<float>(std::max(fh, 1))};
    }
    void Press(eng::Vec2 p);
    void RunLogicFrame();
};

App& AppOf(GLFWwindow* w) { return *static_cast<App*>(glfwGetWindowUserPointer(w)); }

// A press while a full-screen ad is up belongs to the ad, as on a phone.
bool PressOnAd(App& app, eng::Vec2 p) {
    eng::AdSandbox& ads = eng::AdSandbox::Current();
    const eng::ShownAd* ad = ads.onShow();
    if (!ad) return false;
    const eng::Screen& s = app.engine().screen();
    const render::AdOverlayLayout l = render::LayoutAdOverlay(s.width, s.height);
    const bool watched = app.adShownAt >= 0.0 && glfwGetTime() - app.adShownAt >= render::kRewardedSeconds;
    if (ad->kind == eng::AdKind::Rewarded) {
        if (l.skip.Contains(p) || (watched && l.close.Contains(p))) watched ? ads.Finish() : ads.Skip();
        else if (l.card.Contains(p)) ads.Click();
    } else if (l.close.Contains(p)) {
        ads.Close();
    } else if (l.card.Contains(p)) {
        ads.Click();
    }
    return true;
}

void App::Press(eng::Vec2 p) {
    if (PressOnAd(*this, p)) return;
    if (engine().hasScene())
        if (const eng::Button* b = eng::UiSystem::ButtonAt(engine().scene(), p); b && b->interactable) {
            pressed = b;
            pressedUntil = glfwGetTime() + 0.15;
        }
    input.PointerPressed(p);
}

void App::RunLogicFrame() {
    eng::Engine& e = engine();
    if (eng::AdSandbox::Current().suspended()) return;  // the phone's app waits behind the ad
    input.ApplyTo(e.input());
    if (renderer) renderer->BeforeLogicFrame(e);
    const auto t0 = std::chrono::steady_clock::now();
    e.Frame();
    logicMsSum += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++logicFrames;
    sound.PlayPending(e);
    if (e.platform().quitRequested) glfwSetWindowShouldClose(window, 1);
    // Links are checked by whoever asks; the desktop build only reports them.
    for (const auto& url : e.platform().openedLinks) std::fprintf(stderr, "cadence: open %s\n", url.c_str());
    e.platform().openedLinks.clear();
}

void InstallCallbacks(App& app) {
    glfwSetWindowUserPointer(app.window, &app);
    glfwSetCursorPosCallback(app.window, [](GLFWwindow* w, double x, double y) {
        App& a = AppOf(w);
        a.input.PointerMoved(a.CursorToFramebuffer(x, y));
    });
    glfwSetMouseButtonCallback(app.window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        App& a = AppOf(w);
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        if (action == GLFW_PRESS) a.Press(a.CursorToFramebuffer(x, y));
        else if (action == GLFW_RELEASE) a.input.PointerReleased();
    });
    glfwSetKeyCallback(app.window, [](GLFWwindow* w, int key, int, int action, int) {
        App& a = AppOf(w);
        if (key == GLFW_KEY_SPACE && action == GLFW_PRESS) a.input.Tap();
        if (key == GLFW_KEY_SPACE && action == GLFW_RELEASE) a.input.KeyReleased(eng::Key::Space);
        if (key == GLFW_KEY_ESCAPE && action == GLFW_RELEASE) a.input.KeyReleased(eng::Key::Escape);
        for (const auto& row : kArrows)
            if (row.glfw == key && action != GLFW_REPEAT) a.input.ArrowHeld(row.key, action == GLFW_PRESS);
    });
    glfwSetFramebufferSizeCallback(app.window, [](GLFWwindow* w, int width, int height) {
        if (width > 0 && height > 0) AppOf(w).engine().SetScreenSize(width, height);
    });
}

std::string StatsLine(const App& a) {
    const render::SceneStats& s = a.renderer->sceneStats();
    char buf[256];
    std::snprintf(buf, sizeof buf, "fps=%.1f frames=%ld logic_ms=%.3f scene_ms=%.3f ui_ms=%.3f draws=%d triangles=%ld", a.fps,
                  a.totalFrames, a.logicMs, a.sceneMs, a.uiMs, s.drawCalls, s.triangles);
    return buf;
}

void UpdateStats(App& a, double now) {
    ++a.statsFrames;
    ++a.totalFrames;
    a.sceneMsSum += a.renderer->timings().sceneMs;
    a.uiMsSum += a.renderer->timings().uiMs;
    if (now - a.statsSince < 1.0) return;
    a.fps = a.statsFrames / (now - a.statsSince);
    a.logicMs = a.logicFrames ? a.logicMsSum / a.logicFrames : 0.0;
    a.sceneMs = a.sceneMsSum / a.statsFrames;
    a.uiMs = a.uiMsSum / a.statsFrames;
    a.statsSince = now;
    a.statsFrames = a.logicFrames = 0;
    a.logicMsSum = a.sceneMsSum = a.uiMsSum = 0.0;
}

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
    cli.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible instead of at the display's rate");
    cli.add_option("--automation", o.automation,
                   "Drive the window from a command file, or - for standard input (see apps/window/Automation.h)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return false;
    }
    o.dataDirGiven = cli.count("--data-dir") > 0;
    if (!size.empty()) {
        std::smatch m;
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

int RunWindowWith(int argc, char** argv, const GameFactory& factory) {
    App app;
    int exitCode = 0;
    if (!Parse(argc, argv, app.options, exitCode)) return exitCode;

    glfwSetErrorCallback(OnGlfwError);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, kNoDisplay, "no display (DISPLAY is not set)");
        return 1;
    }
    if (!glfwInit()) {
        std::fprintf(stderr, kNoDisplay, lastGlfwError.c_str());
        return 1;
    }
    struct GlfwEnd {
        ~GlfwEnd() { glfwTerminate(); }
    } glfwEnd;

    try {
        app.game = factory(app.options);
    } catch (const CannotStart& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        return e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        return 1;
    }

    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWmonitor* monitor = app.options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int w = app.options.width, h = app.options.height;
    if (monitor)
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            w = mode->width;
            h = mode->height;
        }
    app.window = glfwCreateWindow(w, h, "Cadence", monitor, nullptr);
    if (!app.window) {
        std::fprintf(stderr, kNoDisplay, ("no OpenGL ES 3.0 window: " + lastGlfwError).c_str());
        return 1;
    }
    glfwMakeContextCurrent(app.window);
    glfwSwapInterval(app.options.vsync ? 1 : 0);

    std::string error;
    if (!app.renderer->Init(error)) {
        std::fprintf(stderr, "cadence: %s\n", error.c_str());
        app.renderer.reset();
        glfwDestroyWindow(app.window);
        return 1;
    }
    if (!app.sound.Open(error)) std::fprintf(stderr, "cadence: %s\n", error.c_str());

    eng::Engine& engine = app.engine();
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(app.window, &fw, &fh);
    engine.SetScreenSize(fw, fh);
    engine.OnSceneLoaded([&app](eng::Scene&) {
        if (app.renderer) app.renderer->OnSceneChanged();
        app.sound.OnSceneChanged();
        app.pressed = nullptr;
    });
    InstallCallbacks(app);

    if (!app.options.automation.empty()) {
        AutomationHost host;
        host.engine = &engine;
        host.input = &app.input;
        host.renderer = app.renderer.get();
        host.audio = &app.sound;
        host.toWindow = [&app](eng::Vec2 p) { return app.FramebufferToWindow(p); };
        host.press = [&app](eng::Vec2 p) {
            app.Press(p);
            app.input.PointerReleased();
        };
        host.stats = [&app] { return StatsLine(app); };
        host.freeze = [&app](bool on) {
            app.frozen = on;
            app.frozenAt = glfwGetTime();
        };
        host.framebufferWidth = [&app] {
            int x = 0, y = 0;
            glfwGetFramebufferSize(app.window, &x, &y);
            return x;
        };
        host.framebufferHeight = [&app] {
            int x = 0, y = 0;
            glfwGetFramebufferSize(app.window, &x, &y);
            return y;
        };
        app.automation = std::make_unique<Automation>(app.options.automation, std::move(host));
    }

    try {
        engine.LoadScene(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        app.game.reset();
        app.renderer.reset();
        glfwDestroyWindow(app.window);
        return 1;
    }

    double last = glfwGetTime(), acc = 0.0, lastDraw = last;
    app.statsSince = last;
    bool announced = false;
    while (!glfwWindowShouldClose(app.window)) {
        glfwPollEvents();
        const double now = glfwGetTime();
        try {
            if (app.automation) {
                // The commands set the pace: as many logic frames as they ask for, drawn as they go.
                const int n = app.automation->FramesWanted();
                for (int i = 0; i < n; ++i) {
                    app.RunLogicFrame();
                    app.automation->AfterLogicFrame();
                }
                if (app.automation->finished()) break;
            } else {
                acc += std::min(now - last, kMaxCatchUp);
                while (acc >= kLogicStep) {
                    app.RunLogicFrame();
                    acc -= kLogicStep;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cadence: %s\n", e.what());
            exitCode = 1;
            break;
        }
        last = now;

        eng::AdSandbox& ads = eng::AdSandbox::Current();
        if (ads.onShow() && app.adShownAt < 0.0) app.adShownAt = now;
        if (!ads.onShow()) app.adShownAt = -1.0;
        if (app.pressed && !app.input.held() && now > app.pressedUntil) app.pressed = nullptr;

        render::FrameInputs in;
        in.pointer = {app.input.pointer(), app.input.held(), app.pressed};
        in.overlay = {&ads, app.adShownAt < 0.0 ? 0.f : static_cast<float>(now - app.adShownAt)};
        in.dt = app.frozen ? 0.f : static_cast<float>(now - lastDraw);
        in.seconds = static_cast<float>(app.frozen ? app.frozenAt : now);
        // Drawn between the last two logic frames by how far the clock is toward the next one; the automation
        // shows each logic frame as it is.
        in.blend = app.automation ? 1.f : static_cast<float>(std::clamp(acc / kLogicStep, 0.0, 1.0));
        lastDraw = now;
        glfwGetFramebufferSize(app.window, &fw, &fh);
        app.renderer->Draw(engine, fw, fh, in);
        if (app.automation) app.automation->AfterDraw();
        glfwSwapBuffers(app.window);
        UpdateStats(app, glfwGetTime());
        if (!announced && app.automation) {
            int ww = 0, wh = 0;
            glfwGetWindowSize(app.window, &ww, &wh);
            std::printf("ready %dx%d\n", ww, wh);
            std::fflush(stdout);
            announced = true;
        }
        if (app.engine().platform().quitRequested) break;
    }
    if (app.automation && exitCode == 0) exitCode = app.automation->exitCode();
    app.automation.reset();
    const int finished = app.game->Finish();
    if (exitCode == 0) exitCode = finished;
    app.game.reset();
    app.renderer.reset();
    glfwDestroyWindow(app.window);
    return exitCode;
}

}  // namespace window
