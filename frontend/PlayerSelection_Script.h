#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in PlayerSelection_ScriptState; the component's behaviour is added by its subsystem.
class PlayerSelection_Script : public eng::Component, public PlayerSelection_ScriptState {
public:
};
