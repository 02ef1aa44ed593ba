#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The shared values are declared in GuiControllerState; the component's behaviour is added by its subsystem.
class GuiController : public eng::Component, public GuiControllerState {
public:
};
