#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in Start_timerState; the component's behaviour is added by its subsystem.
class Start_timer : public eng::Component, public Start_timerState {
public:
};
