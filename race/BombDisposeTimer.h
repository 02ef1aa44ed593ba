#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The race's time limit: counts the shared time left down, ticks in the last seconds, and ends the race as lost
// with "Time Over!" when it runs out.
class BombDisposeTimer : public eng::Component, public BombDisposeTimerState {
public:
    eng::Text* countdownTotalText = nullptr;
    eng::AudioClip sound;         // tick, about once a second in the last seconds
    eng::AudioClip hurryUpSound;  // once, as the last seconds begin
    eng::AudioClip timeUpSound;   // once, when the time has run out
    bool soundController = false;       // a tick is playing out
    bool hurryUpAudioPlayOnce = false;  // the warning has been played
    bool timeUpAudioPlayOnce = false;   // the time-up sequence has started

    void Begin() override;
    void Tick() override;

private:
    eng::Sequence TickSound();
    eng::Sequence TimeUp();
    void ShowSeconds(float t);
    void PlayOnce(const eng::AudioClip& clip);
};
