#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The on-screen pedal button: holding it raises an effort, releasing lowers it, and the effort maps to a step.
class TouchButtonlogic : public eng::Component, public TouchButtonlogicState {
public:
    float timeGame = 0.f;    // the effort
    bool SpeedBool = false;  // the button is held

    void Begin() override;
    void Tick() override;
    void SpeedButtonDown() { SpeedBool = true; }
    void SpeedButtonUp() { SpeedBool = false; }
};
