#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in ActiveObjectsState; the component's behaviour is added by its subsystem.
class ActiveObjects : public eng::Component, public ActiveObjectsState {
public:
};
