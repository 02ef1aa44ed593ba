#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in ExampleState; the component's behaviour is added by its subsystem.
class Example : public eng::Component, public ExampleState {
public:
};
