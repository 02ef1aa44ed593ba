#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in BikeSelectionScriptState; the component's behaviour is added by its subsystem.
class BikeSelectionScript : public eng::Component, public BikeSelectionScriptState {
public:
};
