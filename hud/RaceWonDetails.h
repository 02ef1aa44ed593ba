#pragma once
#include <cstdint>

#include "hud/RaceStanding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

// What the race-won panel adds to the reward's own texts: the place and the race time, how the time bonus was
// made ("138 s × 10 = 1380"), and the balance counting up to its new value to the coin sound.
class RaceWonDetails : public eng::Component {
public:
    RaceStanding* standing = nullptr;
    eng::Text* resultText = nullptr;     // "1st of 6  ·  1:37.2"
    eng::Text* timeBonusLine = nullptr;  // "138 s × 10 = 1380"
    eng::Text* balanceText = nullptr;    // counts up
    eng::AudioSource* sound = nullptr;
    eng::AudioClip coinSound;
    int coinsPerSecondLeft = 10;  // the reward's rate for the clock left, as the reward pays it
    float countSeconds = 1.2f;

    void Enabled() override;
    void Tick() override;

private:
    void Describe();
    bool described_ = false;
    int32_t from_ = 0, to_ = 0;
    float age_ = 0.f, sinceCoin_ = 0.f;
};
