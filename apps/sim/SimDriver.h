#pragma once
// Runs the game's frames headless on the fixed clock, with the player's input a script describes: presses,
// a steady tapping rate, the back key, the device's tilt. Shared by `cadence sim` and `cadence balance`.
#include <functional>
#include <string>

#include "apps/game/GameSetup.h"
#include "platform/engine/Math.h"

namespace sim {

// Input of one frame beyond the steady tapping and tilt. A press without `hold` goes up on the next frame.
struct FrameInput {
    bool press = false;                // the primary pointer goes down this frame
    eng::Vec2 at{-1.f, -1.f};          // where; off screen by default, so a plain tap reaches no button
    bool escape = false;               // the back key is released this frame
    bool hold = false;                 // with press: the pointer stays down until a frame with release
    bool release = false;              // the held pointer goes up this frame, at `at`
};

// Sets every network and kind of the ad sandbox to fill nothing (the simulator's start, the balance runs).
void FillNothing(cadence::GameSetup& game);

class SimDriver {
public:
    explicit SimDriver(cadence::GameSetup& game) : game_(game) {}

    // Runs one frame, loading the first scene of the build first if none is loaded yet. Runs nothing and
    // returns false while a full-screen ad is on show: the game is suspended behind it.
    bool RunFrame(const FrameInput& input = {});
    // Taps `perSecond` times a second, evenly spaced over the frames run from now on; 0 stops.
    void SetTapping(double perSecond);
    void SetTilt(float x) { tilt_ = x; }
    // Called with each link the game asks to open; the simulator opens none.
    void OnOpenLink(std::function<void(const std::string&)> f) { onUrl_ = std::move(f); }
    bool quit() const { return quit_; }
    bool pointerHeld() const { return held_; }
    long framesRun() const { return frames_; }
    bool started() const { return started_; }
    // Loads the first scene now if no frame has run yet (queries need a scene).
    void EnsureStarted();
    // Runs frames in whatever scene the caller has loaded, instead of the first scene of the build.
    void KeepLoadedScene() { started_ = true; }

private:
    bool TapDue();
    cadence::GameSetup& game_;
    std::function<void(const std::string&)> onUrl_;
    double tapRate_ = 0;
    long tapFrames_ = 0;
    float tilt_ = 0.f;
    bool held_ = false;      // a press with hold, until its release
    eng::Vec2 heldAt_{-1.f, -1.f};
    bool upNext_ = false;    // a press without hold goes up on the next frame
    bool started_ = false;
    bool quit_ = false;
    long frames_ = 0;
};

}  // namespace sim
