/*
 * Begin stops the pedalling clip, and once the shared start flag is up, Tick enables the player
 * and sets speed 1 again each frame.
 */
#include "rider/play_anim.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {
constexpr const char* kPedallingClip = "Bicycle_Racing_Animation-003";
}

void play_anim::Begin() {
    cycleAnim = object().Find<eng::Animation>();
    if (!cycleAnim) Log("play_anim on \"" + object().Path() + "\": no animation player");
    SetPedallingSpeed(0.f);
}

void play_anim::Tick() {
    if (!Start_timerState::padle_anim || !cycleAnim) return;
    cycleAnim->setEnabled(true);
    SetPedallingSpeed(1.f);
}

// A missing player or clip is passed over silently.
void play_anim::SetPedallingSpeed(float speed) {
    if (!cycleAnim) return;
    if (auto* clip = (*cycleAnim)[kPedallingClip]) clip->speed = speed;
}
