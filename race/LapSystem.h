#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in LapSystemState; the component's behaviour is added by its subsystem.
class LapSystem : public eng::Component, public LapSystemState {
public:
};
