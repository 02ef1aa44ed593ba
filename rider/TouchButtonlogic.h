#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in TouchButtonlogicState; the component's behaviour is added by its subsystem.
class TouchButtonlogic : public eng::Component, public TouchButtonlogicState {
public:
};
