#include "opponents/Cam_Pos.h"

namespace {
constexpr float kSoundAfter = 3.f;
constexpr float kDepthChangeAfter = 15.f;
constexpr float kDepthChangeFor = 2.f;
}  // namespace

void Cam_Pos::Start() {
    Invoke("CameraDepth", kDepthChangeAfter);
    StartCoroutine(audioPlaying());
}

void Cam_Pos::CameraDepth() { StartCoroutine(CameraDepths()); }

eng::Routine Cam_Pos::audioPlaying() {
    co_await eng::WaitForSeconds{kSoundAfter};
    if (auto* sound = gameObject().GetComponent<eng::AudioSource>()) sound->Play();
    else DebugLog("Cam_Pos on \"" + gameObject().Path() + "\": no audio source to play");
}

eng::Routine Cam_Pos::CameraDepths() {
    SetDepth(0.f);
    co_await eng::WaitForSeconds{kDepthChangeFor};
    SetDepth(-1.f);
}

void Cam_Pos::SetDepth(float depth) {
    if (Initialcamera) Initialcamera->depth = depth;
}
