#include "race/BombDisposeTimer.h"

#include <algorithm>
#include <charconv>

#include "race/GuiController.h"

namespace {
constexpr float kLastSeconds = 6.f;
}

void BombDisposeTimer::Start() {
    soundController = false;
    noOfDetections = 0;
}

void BombDisposeTimer::Update() {
    // A finished race keeps the time left (a win pays for it) and the label as it was.
    if (GuiController::gameOver || GuiController::missionComplete) return;
    float& t = activationTime;
    if (t > 1.f) {
        ShowSeconds(t);
        if (t <= kLastSeconds) {
            if (!soundController) StartCoroutine(Tick());
            if (!hurryUpAudioPlayOnce) {
                hurryUpAudioPlayOnce = true;
                PlayOnce(hurryUpSound);
            }
        }
    }
    t -= engine().time().deltaTime();
    if (t <= 0.f) {
        ShowSeconds(t);
        GuiController::strGameOverReason = "Time Over!";
        t = 0.f;
        if (!timeUpAudioPlayOnce) StartCoroutine(TimeUp());
    }
}

eng::Routine BombDisposeTimer::Tick() {
    soundController = true;
    PlayOnce(sound);
    co_await eng::WaitForSeconds{1.f};
    soundController = false;
}

eng::Routine BombDisposeTimer::TimeUp() {
    timeUpAudioPlayOnce = true;
    PlayOnce(timeUpSound);
    co_await eng::WaitForSeconds{0.75f};
    GuiController::gameOver = true;
}

void BombDisposeTimer::ShowSeconds(float t) {
    if (!countdownTotalText) return;
    // Whole seconds, toward zero; the bound only keeps an absurd scene value from overflowing the conversion.
    const int seconds = static_cast<int>(std::clamp(t, -1e9f, 1e9f));
    char buf[16];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, seconds).ptr;
    *end++ = 's';
    countdownTotalText->text.assign(buf, end);
}

void BombDisposeTimer::PlayOnce(const eng::AudioClip& clip) {
    if (auto* source = gameObject().GetComponent<eng::AudioSource>()) source->PlayOneShot(clip);
}
