// The browser page: the game on WebGL 2 with touch, the device's tilt, the back action, the saved keys in the
// browser's storage and links in new tabs. The page shell (web/index.html) gives the canvas, the notices, the
// "game closed" page, the history entry the back action lands on, and calls cadence_back(); opened with
// "?record" it also offers what the player did as a script to download (cadence_recording()).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/commands/Recorder.h"
#include "apps/game/GameSetup.h"
#include "apps/web/BrowserStore.h"
#include "apps/web/TestHook.h"
#include "apps/window/FrameLoop.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kStandardGravity = 9.80665;

// ---- the page shell's side (web/index.html defines the functions; a page without them still plays) ----

EM_JS(void, page_notice, (const char* text), {
    var t = UTF8ToString(text);
    console.warn('cadence: ' + t);
    if (window.cadencePage) window.cadencePage.notice(t);
});
EM_JS(void, page_closed, (), {
    if (window.cadencePage) window.cadencePage.closed();
});
EM_JS(void, page_first_frame, (), {
    if (window.cadencePage) window.cadencePage.firstFrame();
});
EM_JS(void, page_keep_awake, (int on), {
    if (window.cadencePage) window.cadencePage.keepAwake(!!on);
});
EM_JS(int, page_record_wanted, (), {
    return new URLSearchParams(location.search).has('record') ? 1 : 0;
});
EM_JS(void, page_recording, (), {
    if (window.cadencePage) window.cadencePage.recording();
});
EM_JS(void, page_first_tap, (), {
    if (window.cadencePage) window.cadencePage.firstTap();
});
EM_JS(void, page_open_link, (const char* url), {
    // A new tab that cannot reach back into the game's page.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// Screen rotation in degrees counter-clockwise from the device's natural orientation.
EM_JS(int, page_orientation_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
});
// A pointer that hovers and no touch screen: a desktop browser, where the hints name keys.
EM_JS(int, page_has_keyboard, (), {
    var fine = window.matchMedia && window.matchMedia('(any-hover: hover)').matches;
    return fine && !('ontouchstart' in window) && !(navigator.maxTouchPoints > 0) ? 1 : 0;
});
// Where the browser asks before it sends motion events: ask now (inside the tap), report a refusal.
EM_JS(void, page_ask_motion, (), {
    if (typeof DeviceMotionEvent === 'undefined' || typeof DeviceMotionEvent.requestPermission !== 'function') return;
    var refused = function() { Module._cadence_motion_refused(); };
    DeviceMotionEvent.requestPermission().then(function(state) { if (state !== 'granted') refused(); }, refused);
});

bool IsTiltChoice(const eng::Button& b) {
    for (const auto& binding : b.onClick)
        if (binding.component == "ControllSelection" && binding.method == "tilt") return true;
    return false;
}

struct Page {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    render::Renderer renderer;
    audio::AudioOutput sound;
    std::unique_ptr<cadence::GameSetup> game;
    std::unique_ptr<window::FrameLoop> loop;
    int width = 0, height = 0;
    double pixelRatio = 1.0;
    long primaryTouch = -1;  // the touch that is the primary pointer, while it is down
    bool mouseDown = false;
    const eng::Button* downOn = nullptr;  // the button the primary pointer went down on
    bool tapped = false;
    bool motionRefused = false;
    bool drawn = false;
    int sleepTimeout = -2;
    bool closed = false;
    // With "?record": the script so far, and once the game closed, all of it.
    std::unique_ptr<cmd::Recorder> recorder;
    std::string recorded;

    eng::Vec2 ToFramebuffer(long x, long y) const {
        return {static_cast<float>(x * pixelRatio), static_cast<float>(y * pixelRatio)};
    }
    void Down(eng::Vec2 p);
    void Up(eng::Vec2 p);
    void Resize();
    void Close();
};

Page* page = nullptr;

void Page::Down(eng::Vec2 p) {
    downOn = nullptr;
    if (game && game->engine().hasScene()) downOn = eng::UiSystem::ButtonAt(game->engine().scene(), p);
    loop->Press(p);
}

// Runs inside the browser's event handler, where the page may ask for fullscreen and motion access.
void Page::Up(eng::Vec2 p) {
    loop->Release();
    if (!tapped) {
        tapped = true;
        page_first_tap();
    }
    if (downOn && game->engine().hasScene() && eng::UiSystem::ButtonAt(game->engine().scene(), p) == downOn &&
        IsTiltChoice(*downOn))
        page_ask_motion();
    downOn = nullptr;
}

void Page::Resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    pixelRatio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio)));
    if (w == width && h == height) return;
    width = w;
    height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    eng::Engine& e = game->engine();
    e.SetScreenSize(w, h);
    e.screen().orientation = w >= h ? eng::Screen::Orientation::Landscape : eng::Screen::Orientation::Portrait;
}

void Page::Close() {
    closed = true;
    emscripten_cancel_main_loop();
    web::RemoveTestHook();
    if (recorder) {
        recorder->Finish(game->engine());
        loop->Record(nullptr);
        recorder.reset();
    }
    loop.reset();
    game.reset();  // commits what is still pending
    page_keep_awake(0);
    page_closed();
}

// ---- events ----

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (page->closed) return EM_FALSE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const eng::Vec2 p = page->ToFramebuffer(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger down is the primary pointer until it lifts; other fingers are not taps.
            if (page->primaryTouch < 0 && !page->mouseDown) {
                page->primaryTouch = t.identifier;
                page->Down(p);
            }
        } else if (t.identifier == page->primaryTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                page->loop->input().PointerMoved(p);
            } else {
                page->primaryTouch = -1;
                page->Up(p);
            }
        }
    }
    // Handled here: no emulated mouse press follows, so one touch is one press.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (page->closed || e->button != 0) return EM_FALSE;
    const eng::Vec2 p = page->ToFramebuffer(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (page->primaryTouch >= 0) return EM_TRUE;
        page->mouseDown = true;
        page->Down(p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (!page->mouseDown) return EM_FALSE;
        page->mouseDown = false;
        page->Up(p);
    } else {
        page->loop->input().PointerMoved(p);
    }
    return EM_TRUE;
}

struct KeyRow {
    const char* code;
    eng::Key key;
};
constexpr KeyRow kArrows[] = {
    {"ArrowLeft", eng::Key::Left}, {"ArrowRight", eng::Key::Right}, {"ArrowUp", eng::Key::Up}, {"ArrowDown", eng::Key::Down}};

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (page->closed) return EM_FALSE;
    window::InputMapper& in = page->loop->input();
    const std::string code = e->code;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (code == "Space") {
        if (down && !e->repeat) in.Tap();
        if (!down) in.KeyReleased(eng::Key::Space);
        return EM_TRUE;
    }
    if (code == "Escape") {
        if (!down) in.KeyReleased(eng::Key::Escape);
        return EM_TRUE;
    }
    for (const auto& row : kArrows)
        if (code == row.code) {
            if (!e->repeat) in.ArrowHeld(row.key, down);
            return EM_TRUE;
        }
    return EM_FALSE;
}

// The device reports the force holding it up (lying flat: +1 g out of the screen) along its own axes; the
// engine wants the pull of gravity in g along the screen's axes as the player holds it.
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    if (page->closed || page->motionRefused) return EM_FALSE;
    const double a = page_orientation_angle() * 3.14159265358979323846 / 180.0;
    const double dx = e->accelerationIncludingGravityX, dy = e->accelerationIncludingGravityY;
    const double sx = dx * std::cos(a) - dy * std::sin(a);
    const double sy = dx * std::sin(a) + dy * std::cos(a);
    page->loop->input().SetDeviceAcceleration(
        eng::Vec3(static_cast<float>(-sx / kStandardGravity), static_cast<float>(-sy / kStandardGravity),
                  static_cast<float>(-e->accelerationIncludingGravityZ / kStandardGravity)));
    return EM_FALSE;
}

void Frame() {
    if (page->closed) return;
    page->Resize();
    eng::Engine& e = page->game->engine();
    try {
        page->loop->RunDue();
    } catch (const std::exception& ex) {
        // As the window ends on such a fault, the page closes the game and offers to start again.
        std::fprintf(stderr, "cadence: %s\n", ex.what());
        page_notice(ex.what());
        page->Close();
        return;
    }
    if (page->loop->quitRequested()) {
        page->Close();
        return;
    }
    if (e.screen().sleepTimeout != page->sleepTimeout) {
        page->sleepTimeout = e.screen().sleepTimeout;
        page_keep_awake(page->sleepTimeout == -1);
    }
    page->loop->Draw(page->width, page->height);
    page->loop->CountFrame();
    if (!page->drawn) {
        page->drawn = true;
        page_first_frame();
    }
}

void Report(const std::string& message) {
    std::fprintf(stderr, "saved keys: %s\n", message.c_str());
    page_notice(("Saved progress: " + message).c_str());
}

window::AutomationHost HookHost() {
    window::AutomationHost host;
    host.engine = &page->game->engine();
    host.input = &page->loop->input();
    host.renderer = &page->renderer;
    host.audio = &page->sound;
    // The page's pixels (CSS), which is what a test taps in.
    host.toWindow = [](eng::Vec2 p) { return p / static_cast<float>(page->pixelRatio); };
    host.press = [](eng::Vec2) {};
    host.stats = [] { return page->loop->StatsLine(); };
    host.freeze = [](bool) {};
    host.framebufferWidth = [] { return page->width; };
    host.framebufferHeight = [] { return page->height; };
    return host;
}

int Start() {
    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;
    attr.minorVersion = 0;
    attr.alpha = EM_FALSE;
    attr.antialias = EM_FALSE;
    attr.depth = EM_TRUE;
    page->gl = emscripten_webgl_create_context(kCanvas, &attr);
    if (page->gl <= 0) {
        page_notice("This browser cannot show the game: it offers no WebGL 2.");
        return 1;
    }
    emscripten_webgl_make_context_current(page->gl);

    std::string error;
    if (!page->renderer.Init(error, "/fonts/regular.ttf", "/fonts/bold.ttf")) {
        page_notice(error.c_str());
        return 1;
    }
    if (!page->sound.Open(error)) std::fprintf(stderr, "cadence: %s\n", error.c_str());

    for (const auto& problem : web::BrowserStoreProblems()) Report(problem);
    cadence::GameOptions options;
    options.assetsDir = "/assets";
    options.seed = static_cast<uint64_t>(emscripten_get_now());
    if (web::BrowserStoreOpened()) {
        options.dataDir = "/browser-storage";  // a name only: the records live in IndexedDB
        options.openStore = [](const std::filesystem::path&) { return web::OpenBrowserStore(Report); };
    } else {
        options.dataDir.clear();
    }
    try {
        page->game = std::make_unique<cadence::GameSetup>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        page_notice(e.what());
        return 1;
    }
    eng::Engine& engine = page->game->engine();
    engine.platform().keyboard = page_has_keyboard() != 0;
    page->loop = std::make_unique<window::FrameLoop>(engine, page->renderer, page->sound,
                                                     [] { return emscripten_get_now() / 1000.0; });
    page->loop->OnLink([](const std::string& url) {
        if (eng::IsWebAddress(url)) page_open_link(url.c_str());  // the platform queues no other; checked again here
    });
    engine.OnSceneLoaded([](eng::Scene&) { page->loop->OnSceneChanged(); });
    page->Resize();
    // Before the first scene, so the script starts from the same saved keys and screen.
    if (page_record_wanted()) {
        page->recorder = std::make_unique<cmd::Recorder>([](const std::string& text) { page->recorded += text; });
        page->recorder->Begin(engine, eng::AdSandbox::Current(), options.seed, "recorded in the browser page");
        page->loop->Record(page->recorder.get());
        page_recording();
    }

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, OnMotion);

    try {
        engine.LoadScene(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadence: %s\n", e.what());
        page_notice(e.what());
        return 1;
    }
    web::InstallTestHook(HookHost());
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}

}  // namespace

// The phone's back action, from the page's history entry.
extern "C" EMSCRIPTEN_KEEPALIVE void cadence_back() {
    if (page && !page->closed) page->loop->input().KeyReleased(eng::Key::Escape);
}

// Motion access refused: tilt control pays nothing, and the player is told once.
extern "C" EMSCRIPTEN_KEEPALIVE void cadence_motion_refused() {
    if (!page || page->motionRefused) return;
    page->motionRefused = true;
    if (!page->closed) page->loop->input().SetDeviceAcceleration(eng::Vec3(0.f));
    page_notice("Tilt control needs the phone's motion sensor, and the browser was refused it: tilting pays no "
                "coins. Choose swipe control, or allow motion access and reload.");
}

// The recording as a whole script: the script so far closed with where the game stands now, or after the game
// closed, all of it. Empty without "?record". Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cadence_recording() {
    static std::string script;
    script.clear();
    if (page) {
        script = page->recorded;
        if (page->recorder && page->game) script += page->recorder->EndingNow(page->game->engine());
    }
    return script.c_str();
}

int main() {
    // Lives as long as the page.
    page = new Page;
    return Start();
}
