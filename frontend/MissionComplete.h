#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The race reward: each time the race-won screen enables it, pays the level's bonus and a time bonus into the
// coin balance and moves the player on to the next level.
class MissionComplete : public eng::Component, public MissionCompleteState {
public:
    void Enabled() override;
};
