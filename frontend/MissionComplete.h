#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in MissionCompleteState; the component's behaviour is added by its subsystem.
class MissionComplete : public eng::Component, public MissionCompleteState {
public:
};
