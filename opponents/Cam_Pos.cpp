/*
 * Runs two independent timed effects from Begin: audioPlaying waits and plays the sound, while a
 * delayed call to CameraDepth starts the sequence that changes the camera's depth and changes it
 * again.
 */
#include "opponents/Cam_Pos.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {
constexpr float kSoundAfter = 3.f;
constexpr float kDepthChangeAfter = 15.f;
constexpr float kDepthChangeFor = 2.f;
}  // namespace

void Cam_Pos::Begin() {
    // The method is named by string, so renaming CameraDepth means changing this too.
    CallLater("CameraDepth", kDepthChangeAfter);
    RunSequence(audioPlaying());
}

void Cam_Pos::CameraDepth() { RunSequence(CameraDepths()); }

eng::Sequence Cam_Pos::audioPlaying() {
    co_await eng::Wait{kSoundAfter};
    if (auto* sound = object().Find<eng::AudioSource>()) sound->Play();
    else Log("Cam_Pos on \"" + object().Path() + "\": no audio source to play");
}

eng::Sequence Cam_Pos::CameraDepths() {
    SetDepth(0.f);
    co_await eng::Wait{kDepthChangeFor};
    SetDepth(-1.f);
}

void Cam_Pos::SetDepth(float depth) {
    if (Initialcamera) Initialcamera->depth = depth;
}
