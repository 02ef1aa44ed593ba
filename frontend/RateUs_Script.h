#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The rating prompt: shown on every third enabling of its object after the first three, within one run.
class RateUs_Script : public eng::Component, public RateUs_ScriptState {
public:
    eng::SceneObject* gos_RateUs = nullptr;  // the prompt panel

    void Enabled() override;
    // Buttons: rate the game on its store page, or put the prompt away.
    void RateMe();
    void Later();
};
