/*
 * Counts the time left down each frame, updates the label and starts the sounds. Two timed
 * sequences do the waiting, and their flags keep Tick from starting them again. The race ends when
 * the second sets the shared gameOver, which also stops the countdown.
 */
#include "race/BombDisposeTimer.h"

#include <algorithm>
#include <charconv>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kLastSeconds = 6.f;
}

void BombDisposeTimer::Begin() {
    soundController = false;
    noOfDetections = 0;
}

void BombDisposeTimer::Tick() {
    // A finished race keeps the time left (a win pays for it) and the label as it was.
    if (GuiControllerState::gameOver || GuiControllerState::missionComplete) return;
    float& t = activationTime;
    // The label rests at "1s" through the last second, then shows "0s" at the end.
    if (t > 1.f) {
        ShowSeconds(t);
        if (t <= kLastSeconds) {
            if (!soundController) RunSequence(TickSound());
            if (!hurryUpAudioPlayOnce) {
                hurryUpAudioPlayOnce = true;
                PlayOnce(hurryUpSound);
            }
        }
    }
    t -= engine().time().frameStep();
    if (t <= 0.f) {
        ShowSeconds(t);
        GuiControllerState::strGameOverReason = "Time Over!";
        t = 0.f;
        // Time stays at zero until TimeUp ends the race, so later frames come here again.
        if (!timeUpAudioPlayOnce) RunSequence(TimeUp());
    }
}

eng::Sequence BombDisposeTimer::TickSound() {
    soundController = true;
    PlayOnce(sound);
    co_await eng::Wait{1.f};
    soundController = false;
}

eng::Sequence BombDisposeTimer::TimeUp() {
    timeUpAudioPlayOnce = true;
    PlayOnce(timeUpSound);
    co_await eng::Wait{0.75f};
    GuiControllerState::gameOver = true;
}

void BombDisposeTimer::ShowSeconds(float t) {
    if (!countdownTotalText) return;
    // Whole seconds, toward zero; the bound only keeps an absurd scene value from overflowing the conversion.
    const int seconds = static_cast<int>(std::clamp(t, -1e9f, 1e9f));
    // The longest text, "-1000000000s", takes 12 characters; one place is held back for the 's'.
    char buf[16];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, seconds).ptr;
    *end++ = 's';
    countdownTotalText->text.assign(buf, end);
}

void BombDisposeTimer::PlayOnce(const eng::AudioClip& clip) {
    if (auto* source = object().Find<eng::AudioSource>()) source->PlayOnce(clip);
}
