#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in RateUs_ScriptState; the component's behaviour is added by its subsystem.
class RateUs_Script : public eng::Component, public RateUs_ScriptState {
public:
};
