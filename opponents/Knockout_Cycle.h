#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// Hides the riders already knocked out of the tournament, starts the race's count of opponent crossings at 0,
// and shows a short effect when its object passes a boost pad.
class Knockout_Cycle : public eng::Component, public Knockout_CycleState {
public:
    eng::SceneObject* Dalmatian = nullptr;  // hidden once "Cycle 2" is knocked out
    eng::SceneObject* dog1 = nullptr;       // "Cycle 4"
    eng::SceneObject* Chart = nullptr;      // "Cycle 3"
    eng::SceneObject* Dobermann = nullptr;  // "Cycle 5"
    eng::SceneObject* P_One = nullptr;      // effect after the pad "Boost"
    eng::SceneObject* P_two = nullptr;      // "Boosttwo"
    eng::SceneObject* P_three = nullptr;    // "Boostthree"

    void Begin() override;
    void Tick() override;
    void TriggerEntered(eng::Collider& other) override;
    // Hides all three pad effects, whichever pad scheduled it.
    void off();
};
