#pragma once
// A game of one small scene for the command language's tests: a canvas with buttons (one shown, one hidden, one
// locked, one under a cover), a plain element, and a probe that writes down the input each frame saw, counts
// clicks into a saved key, shows an interstitial when asked and quits on the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/commands/HeadlessHost.h"
#include "apps/commands/Session.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace commands_test {

// What game code could see of one frame's input.
struct Seen {
    long frame = 0;
    bool down = false, up = false, escape = false;
    float tilt = 0.f;
    int clicks = 0;  // clicks so far
    bool operator==(const Seen&) const = default;
};

class Probe : public eng::Component {
public:
    std::vector<Seen>* seen = nullptr;
    int clicks = 0;
    void Tick() override {
        const eng::Input& in = engine().input();
        if (in.keyReleased(eng::Key::Escape)) engine().platform().Quit();
        seen->push_back({engine().time().frameCount(), in.pointerDown, in.pointerUp, in.keyReleased(eng::Key::Escape),
                         in.acceleration.x, clicks});
    }
    void Clicked() {
        ++clicks;
        engine().store().SetInt("clicks", clicks);
        Log("clicked " + std::to_string(clicks));
    }
    void ShowAd() {
        eng::AdSandbox::Current().PushOverlay({eng::AdNetwork::Velto, eng::AdKind::Interstitial, "video"},
                                              [](eng::AdOutcome) {}, [] {});
    }
};

struct TinyGame {
    eng::Engine engine;
    eng::Store store;
    eng::AdSandbox ads;
    std::vector<Seen> seen;
    eng::SceneObject* cover = nullptr;

    TinyGame() {
        eng::RegisterUiComponents();
        eng::TypeRegistry::Global().Add<Probe>("Probe").Method("Clicked", &Probe::Clicked).Method("ShowAd", &Probe::ShowAd);
        engine.SetStore(&store);
        ads.Attach(engine);
        eng::UiSystem::Install(engine);
        engine.RegisterScene("Menu", [this](eng::Scene& s) { Build(s); });
        engine.SetBuildList({"Menu"});
    }

    static eng::SceneObject& Element(eng::Scene& s, eng::SceneObject& parent, const char* name, eng::Vec2 at) {
        auto& o = s.CreateObject(name, &parent);
        auto& r = o.Attach<eng::UIRect>();
        r.anchorMin = r.anchorMax = {0.f, 0.f};
        r.offsetMin = at - eng::Vec2(50.f);
        r.offsetMax = at + eng::Vec2(50.f);
        o.Attach<eng::Image>();
        return o;
    }

    void Build(eng::Scene& s) {
        auto& probe = s.CreateObject("Probe");
        probe.Attach<Probe>().seen = &seen;
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<eng::Canvas>();
        auto button = [&](const char* name, eng::Vec2 at, const char* method) -> eng::Button& {
            auto& b = Element(s, canvas, name, at).Attach<eng::Button>();
            b.onClick = {{&probe, "Probe", method, std::nullopt}};
            return b;
        };
        button("Play", {200.f, 200.f}, "Clicked");
        button("Advert", {400.f, 200.f}, "ShowAd");
        button("Hidden", {600.f, 200.f}, "Clicked").object().SetShown(false);
        button("Locked", {800.f, 200.f}, "Clicked").interactable = false;
        button("Under", {1000.f, 200.f}, "Clicked");
        cover = &Element(s, canvas, "Cover", {1000.f, 200.f});
        Element(s, canvas, "Pedal", {200.f, 500.f});
    }
};

// The tiny game driven by a session, as the simulator drives the real one.
class SessionFixture : public ::testing::Test {
protected:
    TinyGame game;
    cmd::HeadlessHost host{game.engine, game.ads};
    cmd::Session session{host};

    // One line, checked and run; its reply as a hook sees it.
    std::string Run(const std::string& line) { return session.Run(line, 1).Text(); }
    const Seen& Last() const { return game.seen.back(); }
};

}  // namespace commands_test
