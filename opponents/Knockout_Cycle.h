#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in Knockout_CycleState; the component's behaviour is added by its subsystem.
class Knockout_Cycle : public eng::Component, public Knockout_CycleState {
public:
};
