#include "rider/play_anim.h"

#include "race/Start_timer.h"

namespace {
constexpr const char* kPedallingClip = "Bicycle_Racing_Animation-003";
}

void play_anim::Start() {
    cycleAnim = gameObject().GetComponent<eng::Animation>();
    if (!cycleAnim) DebugLog("play_anim on \"" + gameObject().Path() + "\": no animation player");
    SetPedallingSpeed(0.f);
}

void play_anim::Update() {
    if (!Start_timer::padle_anim || !cycleAnim) return;
    cycleAnim->setEnabled(true);
    SetPedallingSpeed(1.f);
}

void play_anim::SetPedallingSpeed(float speed) {
    if (!cycleAnim) return;
    if (auto* clip = (*cycleAnim)[kPedallingClip]) clip->speed = speed;
}
