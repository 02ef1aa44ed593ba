#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The finish trigger: draws the number of laps, shows the lap counter and decides the race's result.
class LapSystem : public eng::Component, public LapSystemState {
public:
    int Lap = 1;  // the lap the player is on
    eng::Text* Lapcounter = nullptr;

    void Begin() override;
    void Tick() override;
    void TriggerEntered(eng::Collider& other) override;

private:
    void ShowLapCounter(bool withCompleted);
    void Lose();
    int rand = 0;  // laps of this race: 1 or 2 in a quick race, 1 in a tournament, 0 with no mode
};
