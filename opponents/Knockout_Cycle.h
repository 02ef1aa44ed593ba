#pragma once
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// Hides the riders already knocked out of the tournament, starts the race's count of opponent crossings at 0,
// and shows a short effect when its object passes a boost pad.
class Knockout_Cycle : public eng::Component, public Knockout_CycleState {
public:
    eng::GameObject* Dalmatian = nullptr;  // hidden once "Cycle 2" is knocked out
    eng::GameObject* dog1 = nullptr;       // "Cycle 4"
    eng::GameObject* Chart = nullptr;      // "Cycle 3"
    eng::GameObject* Dobermann = nullptr;  // "Cycle 5"
    eng::GameObject* P_One = nullptr;      // effect after the pad "Boost"
    eng::GameObject* P_two = nullptr;      // "Boosttwo"
    eng::GameObject* P_three = nullptr;    // "Boostthree"

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    // Hides all three pad effects, whichever pad scheduled it.
    void off();
};
