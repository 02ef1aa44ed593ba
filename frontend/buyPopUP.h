#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in buyPopUPState; the component's behaviour is added by its subsystem.
class buyPopUP : public eng::Component, public buyPopUPState {
public:
};
