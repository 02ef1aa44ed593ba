/*
 * Turns one frame's scripted input, the standing tap rate and the tilt into engine input, runs the
 * frame, then passes on the links and the quit request it left. held_ and upNext_ carry the
 * pointer's state between frames, so a plain press goes up on the next one.
 */
#include "apps/sim/SimDriver.h"

#include <cmath>

#include "platform/adnet/AdSandbox.h"

namespace sim {

void FillNothing(cadence::GameSetup& game) {
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < 3; ++k)
            game.ads().SetFill(static_cast<eng::AdNetwork>(n), static_cast<eng::AdKind>(k), eng::AdFill::None);
}

void SimDriver::SetTapping(double perSecond) {
    tapRate_ = perSecond;
    tapFrames_ = 0;
}

// The k-th frame since tapping began taps when the count of taps due by its end, k * rate / 30, passes a whole number.
bool SimDriver::TapDue() {
    if (tapRate_ <= 0) return false;
    ++tapFrames_;
    const double perFrame = tapRate_ / 30.0;
    const double before = std::floor(static_cast<double>(tapFrames_ - 1) * perFrame + 1e-9);
    // At 10 taps a second perFrame is 1/3, so frames 3, 6 and 9 tap; the 1e-9 keeps a product
    // rounded just under a whole number from tapping a frame late.
    const double after = std::floor(static_cast<double>(tapFrames_) * perFrame + 1e-9);
    return after > before;
}

void SimDriver::EnsureStarted() {
    if (started_) return;
    started_ = true;
    game_.engine().LoadScene(0);
}

bool SimDriver::RunFrame(const FrameInput& in) {
    EnsureStarted();
    if (game_.ads().suspended()) return false;
    eng::Engine& e = game_.engine();
    eng::Input& input = e.input();
    const bool tap = TapDue();
    // Worked out before held_ and upNext_ change below, as both still describe the frame before.
    input.pointerUp = upNext_ || (in.release && held_);
    if (in.release) held_ = false;
    input.pointerDown = in.press || tap;
    if (in.press && in.hold) {
        held_ = true;
        heldAt_ = in.at;
    }
    upNext_ = input.pointerDown && !held_;
    input.pointerHeld = held_ || input.pointerDown;
    input.pointerPosition = in.press || in.release ? in.at : held_ ? heldAt_ : eng::Vec2(-1.f, -1.f);
    input.acceleration.x = tilt_;
    if (in.escape) input.ReleaseKey(eng::Key::Escape);
    e.Frame();
    ++frames_;
    auto& app = e.platform();
    for (const auto& url : app.openedLinks)
        if (onUrl_) onUrl_(url);
    app.openedLinks.clear();
    if (app.quitRequested) quit_ = true;
    return true;
}

}  // namespace sim
