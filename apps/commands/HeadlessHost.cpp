/*
 * Drives the engine one frame at a time, turning queued input into the state the engine reads.
 * RunFrame makes sure a scene is loaded, applies the input, advances the engine, then reports the
 * links opened.
 */
#include "apps/commands/HeadlessHost.h"

#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"

namespace cmd {

namespace {
// Off every screen, so a tap never lands on a button.
const eng::Vec2 kNowhere{-1.f, -1.f};
}  // namespace

void DirectInput::ApplyTo(eng::Input& input) {
    input.pointerDown = down_ || tap_;
    // Read before held_ is updated below, so a release with nothing held is not reported.
    input.pointerUp = (up_ && held_) || tapEnds_;
    if (up_) held_ = false;
    if (down_) held_ = true;
    input.pointerHeld = held_ || tap_;
    input.pointerPosition = down_ || (held_ && !tap_) ? at_ : kNowhere;
    // A tap is pressed in one frame and released in the next; during a hold no release follows, so
    // the hold goes on.
    tapEnds_ = tap_ && !held_;
    input.acceleration.x = tilt_;
    input.keysUp |= keys_;
    down_ = up_ = tap_ = false;
    keys_ = 0;
}

void FillNothing(eng::AdSandbox& ads) {
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < 3; ++k) ads.SetFill(static_cast<eng::AdNetwork>(n), static_cast<eng::AdKind>(k), eng::AdFill::None);
}

void HeadlessHost::Start() {
    if (!engine_.hasScene()) engine_.LoadScene(0);
}

bool HeadlessHost::RunFrame() {
    Start();
    // Leaving before ApplyTo keeps queued input for the next frame that runs.
    if (ads_.suspended()) return false;
    input_.ApplyTo(engine_.input());
    engine_.Frame();
    ++frames_;
    auto& platform = engine_.platform();
    for (const auto& url : platform.openedLinks)
        if (onLink_) onLink_(url);
    // Clearing the list keeps a link from being reported again next frame.
    platform.openedLinks.clear();
    return true;
}

}  // namespace cmd
