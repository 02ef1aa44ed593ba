/*
 * Paces the game against the driver's clock and passes input, sound and pictures between the
 * engine and the window. Press offers a pointer press to a full-screen ad first and otherwise
 * queues it in the input mapper; RunLogicFrame moves queued input into the engine, steps it and
 * plays the sounds it left. RunDue runs as many such frames as the clock calls for, and the time
 * left in acc_ tells Draw how far to blend toward the next one. Draw also notes when an ad first
 * appeared, which PressOnAd needs to judge whether it was watched. Negative times mean "not
 * started yet".
 */
#include "apps/window/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "apps/commands/Recorder.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace window {

namespace {
constexpr double kLogicStep = 1.0 / cmd::kFramesPerSecond;
// After a stall (a slow load, a dragged window, a tab in the background) the game catches up at most this
// much, then lets time go.
constexpr double kMaxCatchUp = 0.25;
// How long a button that was tapped keeps looking pressed.
constexpr double kPressedLook = 0.15;
}  // namespace

FrameLoop::FrameLoop(eng::Engine& engine, render::Renderer& renderer, audio::AudioOutput& sound,
                     std::function<double()> now)
    : engine_(engine), renderer_(renderer), sound_(sound), now_(std::move(now)) {}

// A press while a full-screen ad is up belongs to the ad, as on a phone.
bool FrameLoop::PressOnAd(eng::Vec2 p) {
    eng::AdSandbox& ads = eng::AdSandbox::Current();
    const eng::ShownAd* ad = ads.onShow();
    if (!ad) return false;
    const eng::Screen& s = engine_.screen();
    const render::AdOverlayLayout l = render::LayoutAdOverlay(s.width, s.height);
    // Watching is timed from the first Draw that saw the ad; before that draw adShownAt_ is
    // negative and the ad counts as unwatched.
    const bool watched = adShownAt_ >= 0.0 && now_() - adShownAt_ >= render::kRewardedSeconds;
    std::optional<cmd::AdChoice> choice;
    if (ad->kind == eng::AdKind::Rewarded) {
        // The skip area answers at once, while the close area works only after the full time. Once
        // that time is reached, either one finishes the ad instead of skipping it.
        if (l.skip.Contains(p) || (watched && l.close.Contains(p))) choice = watched ? cmd::AdChoice::Finish : cmd::AdChoice::Skip;
        else if (l.card.Contains(p)) choice = cmd::AdChoice::Click;
    } else if (l.close.Contains(p)) {
        choice = cmd::AdChoice::Close;
    } else if (l.card.Contains(p)) {
        choice = cmd::AdChoice::Click;
    }
    // Only a choice that ActOnAd accepted is recorded.
    if (choice && cmd::ActOnAd(ads, *choice) && recorder_) recorder_->AdEnded(*choice, ads);
    // A press that hits no part of the ad is used up too, so it cannot reach a button behind it.
    return true;
}

void FrameLoop::Press(eng::Vec2 p) {
    if (PressOnAd(p)) return;
    if (engine_.hasScene())
        if (const eng::Button* b = eng::UiSystem::ButtonAt(engine_.scene(), p); b && b->interactable) {
            // This affects only how the button is drawn; the game gets the press through the input
            // mapper below.
            pressed_ = b;
            pressedUntil_ = now_() + kPressedLook;
        }
    input_.PointerPressed(p);
}

void FrameLoop::OnSceneChanged() {
    renderer_.OnSceneChanged();
    sound_.OnSceneChanged();
    // The button belongs to the scene that is gone, so the pointer must not reach the next Draw.
    pressed_ = nullptr;
}

void FrameLoop::RunLogicFrame() {
    if (eng::AdSandbox::Current().suspended()) return;  // the phone's app waits behind the ad
    // Input is applied before the recorder looks, so it sees exactly what the coming frame will
    // use.
    input_.ApplyTo(engine_.input());
    if (recorder_) recorder_->BeforeFrame(engine_);
    renderer_.BeforeLogicFrame(engine_);
    // Only the engine's own step is timed, not the sound or the recording around it.
    const auto t0 = std::chrono::steady_clock::now();
    engine_.Frame();
    logicMsSum_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++logicFrames_;
    sound_.PlayPending(engine_);
    auto& links = engine_.platform().openedLinks;
    for (const auto& url : links)
        if (onLink_) onLink_(url);
    // Emptied after each frame so that a link is reported once.
    links.clear();
}

void FrameLoop::RunDue() {
    const double now = now_();
    if (last_ < 0.0) last_ = now;
    // At 30 frames a second, a gap of 0.08 s runs two frames and leaves about 0.013 s for the next
    // call. A gap of 2 s adds only 0.25 s, which is seven frames and about 0.017 s over.
    acc_ += std::min(now - last_, kMaxCatchUp);
    last_ = now;
    while (acc_ >= kLogicStep) {
        RunLogicFrame();
        acc_ -= kLogicStep;
        if (quitRequested()) break;
    }
}

void FrameLoop::Draw(int width, int height, bool eachFrameAsIs) {
    const double now = now_();
    if (lastDraw_ < 0.0) lastDraw_ = now;
    eng::AdSandbox& ads = eng::AdSandbox::Current();
    if (ads.onShow() && adShownAt_ < 0.0) adShownAt_ = now;
    if (!ads.onShow()) adShownAt_ = -1.0;
    // The pressed look ends only when the pointer is up and the minimum time is over, so a quick
    // tap still shows.
    if (pressed_ && !input_.held() && now > pressedUntil_) pressed_ = nullptr;

    render::FrameInputs in;
    in.pointer = {input_.pointer(), input_.held(), pressed_};
    in.overlay = {&ads, adShownAt_ < 0.0 ? 0.f : static_cast<float>(now - adShownAt_)};
    in.dt = frozen_ ? 0.f : static_cast<float>(now - lastDraw_);
    in.seconds = static_cast<float>(frozen_ ? frozenAt_ : now);
    // Drawn between the last two logic frames by how far the clock is toward the next one.
    in.blend = eachFrameAsIs ? 1.f : static_cast<float>(std::clamp(acc_ / kLogicStep, 0.0, 1.0));
    // Moves on even while frozen, so the first step after unfreezing covers one picture and not
    // the whole pause.
    lastDraw_ = now;
    renderer_.Draw(engine_, width, height, in);
}

void FrameLoop::CountFrame() {
    const double now = now_();
    if (statsSince_ < 0.0) statsSince_ = now;
    ++statsFrames_;
    ++totalFrames_;
    sceneMsSum_ += renderer_.timings().sceneMs;
    uiMsSum_ += renderer_.timings().uiMs;
    // Averages are renewed once at least a second has gathered; until then StatsLine keeps the
    // previous ones. Sixty pictures in 1.2 s give 50 fps.
    if (now - statsSince_ < 1.0) return;
    fps_ = statsFrames_ / (now - statsSince_);
    // A whole period can pass without a logic frame, for example behind an ad, hence the guard.
    // statsFrames_ was just incremented and needs none.
    logicMs_ = logicFrames_ ? logicMsSum_ / logicFrames_ : 0.0;
    sceneMs_ = sceneMsSum_ / statsFrames_;
    uiMs_ = uiMsSum_ / statsFrames_;
    statsSince_ = now;
    statsFrames_ = logicFrames_ = 0;
    logicMsSum_ = sceneMsSum_ = uiMsSum_ = 0.0;
}

void FrameLoop::Freeze(bool on) {
    frozen_ = on;
    frozenAt_ = now_();
}

bool FrameLoop::quitRequested() const { return engine_.platform().quitRequested; }

std::string FrameLoop::StatsLine() const {
    const render::SceneStats& s = renderer_.sceneStats();
    char buf[256];
    std::snprintf(buf, sizeof buf, "fps=%.1f frames=%ld logic_ms=%.3f scene_ms=%.3f ui_ms=%.3f draws=%d triangles=%ld", fps_,
                  totalFrames_, logicMs_, sceneMs_, uiMs_, s.drawCalls, s.triangles);
    return buf;
}

}  // namespace window
