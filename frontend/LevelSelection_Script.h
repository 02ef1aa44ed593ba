#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The mode screen: a quick race goes straight to the loading screen, a tournament on to the round screen.
class LevelSelection_Script : public eng::Component, public LevelSelection_ScriptState {
public:
    eng::SceneObject* loading = nullptr;
    eng::SceneObject* Tourni = nullptr;  // the round screen
    eng::SceneObject* DogSelection = nullptr;  // the shop screen to go back to
    eng::SceneObject* SelectMode = nullptr;    // the panel with the mode buttons
    eng::SceneObject* selectionbikes = nullptr;

    void Tick() override;
    void QuickRace();
    void Tournament();
    void Back();
};
