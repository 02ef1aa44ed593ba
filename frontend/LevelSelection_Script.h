#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in LevelSelection_ScriptState; the component's behaviour is added by its subsystem.
class LevelSelection_Script : public eng::Component, public LevelSelection_ScriptState {
public:
};
