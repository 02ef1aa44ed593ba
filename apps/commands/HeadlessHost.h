#pragma once
// A host for drivers with no device of their own (the simulator, the balance runner, the browser build's test
// hook): the player's input goes straight into the engine, one logic frame at a time.
#include <functional>
#include <string>

#include "apps/commands/Host.h"

namespace cmd {

// The pointer, keys and tilt of the next frame, as a player would give them. A tap's pointer goes up on the
// frame after its press; a pointer put down stays held until PointerUp.
class DirectInput {
public:
    void PointerDown(eng::Vec2 at) {
        down_ = true;
        at_ = at;
    }
    void PointerUp() { up_ = true; }
    void Tap() { tap_ = true; }
    void ReleaseKey(eng::Key k) { keys_ |= 1u << static_cast<int>(k); }
    void SetTilt(float x) { tilt_ = x; }
    // Fills the engine's input for the next frame and forgets that frame's events.
    void ApplyTo(eng::Input& input);

private:
    bool down_ = false, up_ = false, tap_ = false;
    bool held_ = false, tapEnds_ = false;
    eng::Vec2 at_{-1.f, -1.f};
    uint32_t keys_ = 0;
    float tilt_ = 0.f;
};

// Sets every network and kind of the ad sandbox to fill nothing (the simulator's start, the balance runs).
void FillNothing(eng::AdSandbox& ads);

class HeadlessHost : public Host {
public:
    HeadlessHost(eng::Engine& engine, eng::AdSandbox& ads) : engine_(engine), ads_(ads) {}

    eng::Engine& engine() override { return engine_; }
    eng::AdSandbox& ads() override { return ads_; }
    // Loads the first scene of the build unless one is loaded.
    void Start() override;
    void PointerDown(eng::Vec2 at) override { input_.PointerDown(at); }
    void PointerUp() override { input_.PointerUp(); }
    void Tap() override { input_.Tap(); }
    void ReleaseKey(eng::Key key) override { input_.ReleaseKey(key); }
    void SetTilt(float x) override { input_.SetTilt(x); }
    bool RunFrame() override;
    bool Can(Needs needs) const override { return needs == Needs::Game || needs == Needs::Headless; }

    // Called with each link the game asks to open; none is opened.
    void OnOpenLink(std::function<void(const std::string&)> f) { onLink_ = std::move(f); }
    long framesRun() const { return frames_; }

private:
    eng::Engine& engine_;
    eng::AdSandbox& ads_;
    DirectInput input_;
    std::function<void(const std::string&)> onLink_;
    long frames_ = 0;
};

}  // namespace cmd
