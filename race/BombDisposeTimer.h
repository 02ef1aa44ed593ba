#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in BombDisposeTimerState; the component's behaviour is added by its subsystem.
class BombDisposeTimer : public eng::Component, public BombDisposeTimerState {
public:
};
